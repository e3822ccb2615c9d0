// The profile sheet as a file: the series gathered from the database, computed, laid out, rendered.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "common/io_result.h"
#include "database/base_file.h"
#include "documents/document_backend.h"
#include "documents/profile_sheet.h"

// The subject's series as the database gathers it (surname whole and exact, file order),
// with the damaged records whose length byte passes its field but whose letters are the
// surname's, so that the sheet can name them.
IoResult GatherSheetSeries(BaseFile& base, int16_t last, std::string_view surname,
                           std::vector<SheetExamination>& series);
// The sheet in format, every page or one (page from 0); empty when it worked, else what
// failed. A backend is installed and has its fonts.
std::string MakeProfileSheet(const SheetContent& content, const SheetOptions& options,
                             DocumentFormat format, int dpi, int page, std::string& bytes);
// The sheet on the default printer, drawn by a backend that prints its pages itself
// (DocumentBackendPrints): 0, or the system's error code.
int PrintProfileSheet(const SheetContent& content, const SheetOptions& options, bool& noPrinter);
// The pages the sheet takes.
int ProfileSheetPages(const SheetContent& content, const SheetOptions& options);
