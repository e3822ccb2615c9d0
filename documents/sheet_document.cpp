// The profile sheet as a file: one pass over the database, the sheet drawn and rendered.
#include "documents/sheet_document.h"

#include "database/base_file.h"

// Collects the examinations stored under one surname in a single scan of the database, and
// separately draws such a series on a landscape A4 page and renders it to bytes.
IoResult GatherSeries(int16_t last, std::string_view surname,
                      std::vector<SheetExamination>& series) {
    return ScanBaseRecords(0, last, [&](int16_t n, std::span<const uint8_t, BaseRecordSize> bytes) {
        // Only matches are decoded. They are appended, so series keeps what it already held.
        if (StoredSurname(bytes) == surname)
            series.push_back({n, DecodeBaseRecord(bytes)});
        return true;
    });
}

std::string MakeProfileSheet(const std::vector<SheetExamination>& series,
                             const SheetOptions& options, DocumentFormat format, int dpi,
                             std::string& bytes) {
    CairoDocument document;
    OpenCairoDocument(document, A4LongPt, A4ShortPt, format);
    DrawProfileSheet(document.canvas, series, options);
    return RenderCairoDocument(document, format, dpi, bytes);
}
