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

// The one gathering of a series: visit(n, bytes) for every live record (0..last) of base whose
// surname is surname (CP866), whole and exact, character for character, in file order. The
// surname is compared in the stored bytes, so that the records of other subjects cost no
// decoding; bytes are valid during the visit only. A failed read stops with its code.
template <typename Visit>
IoResult ScanSubjectSeries(BaseFile& base, int16_t last, std::string_view surname, Visit visit) {
    const StoredSurnameKey key = MakeStoredSurnameKey(surname);
    return ScanBaseRecords(base, 0, last, [&](int16_t n, BaseRecordSpan bytes) {
        if (HasStoredSurname(bytes, key))
            visit(n, bytes);
        return true;
    });
}

// The same series decoded whole, for callers that keep the records.
IoResult ReadSubjectSeries(BaseFile& base, int16_t last, std::string_view surname,
                           std::vector<SeriesExamination>& series);
