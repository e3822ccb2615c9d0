// The profile sheet of one subject: every examination of the series as a chart, the formula.
#pragma once

#include <string>
#include <vector>

#include "common/base_record.h"
#include "database/subject_series.h"
#include "documents/canvas.h"

// One examination of the series, as the database gathers it.
using SheetExamination = SeriesExamination;

struct SheetOptions {
    // The comparative round drawn under each main one, with the second plan's signs.
    bool comparative = false;
    // The footer's date of printing, as it is to be read.
    std::string printedOn;
};

// Profiles a row; a page holds one row.
inline constexpr int SheetProfilesPerPage = 10;

int SheetPageCount(std::size_t examinations);
// Draws the pages of the series, in the order given (file order), on an A4 landscape canvas.
// The series is not empty.
void DrawProfileSheet(Canvas& canvas, const std::vector<SheetExamination>& series,
                      const SheetOptions& options);
