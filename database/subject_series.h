// One subject's series: the live records of a surname, gathered once for every caller.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "common/base_record.h"
#include "common/io_result.h"
#include "database/base_file.h"

// One examination of the series: its index in the file and the record.
struct SeriesExamination {
    int record = 0;
    BaseRecord data;
};

// Every live record (0..last) of base whose surname is surname (CP866), whole and exact,
// character for character, in file order. A failed read stops with its code.
IoResult ReadSubjectSeries(BaseFile& base, int16_t last, std::string_view surname,
                           std::vector<SeriesExamination>& series);
