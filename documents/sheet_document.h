// The profile sheet as a file: the series gathered from the database, drawn, rendered.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "common/io_result.h"
#include "documents/cairo_canvas.h"
#include "documents/profile_sheet.h"

// Every live record (0..last) of the open database whose surname is surname (CP866), whole
// and exact as the formula takes them, in file order.
IoResult GatherSeries(int16_t last, std::string_view surname,
                      std::vector<SheetExamination>& series);
// The sheet of a series that is not empty, in format; empty when it worked, else what failed.
// The fonts are there (MissingDocumentFont).
std::string MakeProfileSheet(const std::vector<SheetExamination>& series,
                             const SheetOptions& options, DocumentFormat format, int dpi,
                             std::string& bytes);
