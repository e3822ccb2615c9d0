// The profile sheet as a file: the sheet drawn and rendered.
#include "documents/sheet_document.h"

std::string MakeProfileSheet(const std::vector<SheetExamination>& series,
                             const SheetOptions& options, DocumentFormat format, int dpi,
                             std::string& bytes) {
    CairoDocument document;
    OpenCairoDocument(document, A4LongPt, A4ShortPt, format);
    DrawProfileSheet(document.canvas, series, options);
    return RenderCairoDocument(document, format, dpi, bytes);
}
