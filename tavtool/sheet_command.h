// tavtool sheet: one subject's profile sheet as PDF, PNG or SVG.
#pragma once

#include <string>

#include "tavtool/output.h"

inline constexpr int DefaultSheetDpi = 150;

struct SheetRequest {
    // The subject by surname (UTF-8), or by one of its records when record is 0 or more.
    std::string surname;
    int record = -1;
    std::string basePath;
    // Empty: standard output, as PDF.
    std::string outputPath;
    bool comparative = false;
    int dpi = DefaultSheetDpi;
    // Standard output is a terminal, where a document is not written.
    bool outputIsTerminal = false;
};
int MakeSheet(const SheetRequest& request, Output& out, Output& err);
