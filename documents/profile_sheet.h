// The profile sheet of one subject: every examination of the series as a chart, the formula.
#pragma once

#include <string>
#include <vector>

#include "documents/canvas.h"
#include "method/sheet_content.h"

struct SheetOptions {
    // The comparative round drawn under each main one, with the second plan's signs.
    bool comparative = false;
    // The footer's date of printing, as it is to be read.
    std::string printedOn;
};

// Profiles a row; a page holds one row.
inline constexpr int SheetProfilesPerPage = 10;

// Draws the pages of the sheet on an A4 landscape canvas: the profiles a row a page, then
// the formula, the legend and the records with errors where they fit.
void DrawProfileSheet(Canvas& canvas, const SheetContent& content, const SheetOptions& options);
