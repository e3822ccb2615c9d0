// The files of the documents: the format a name asks for, the whole-file write, today's date.
#pragma once

#include <string>
#include <string_view>

#include "common/io_result.h"
#include "documents/document_backend.h"

// .pdf, .png or .svg, in any letter case; false for any other name.
bool FormatOfName(std::string_view name, DocumentFormat& format);
// Replaces the file with bytes, or leaves its old content: written beside it and renamed.
IoResult WriteDocumentFile(const std::string& path, std::string_view bytes);
// Today as the footers show it: DD.MM.YYYY.
std::string TodayShown();
