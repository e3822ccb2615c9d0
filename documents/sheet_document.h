// The profile sheet as a file: a series drawn and rendered.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "common/io_result.h"
#include "documents/cairo_canvas.h"
#include "documents/profile_sheet.h"

// The sheet of a series that is not empty, in format; empty when it worked, else what failed.
// The fonts are there (MissingDocumentFont).
std::string MakeProfileSheet(const std::vector<SheetExamination>& series,
                             const SheetOptions& options, DocumentFormat format, int dpi,
                             std::string& bytes);
