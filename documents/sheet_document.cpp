// The profile sheet as a file: one pass over the database, the sheet drawn and rendered.
#include "documents/sheet_document.h"

#include "common/record_rules.h"
#include "database/base_file.h"

namespace {

// A length byte beyond the field: the letters up to the first zero are the stored surname.
bool DamagedSurnameIs(std::span<const uint8_t, BaseRecordSize> bytes, std::string_view surname) {
    if (bytes[BaseRecordOffset::Surname] <= SurnameWidth)
        return false;
    std::string_view stored = StoredSurname(bytes);
    return stored.substr(0, stored.find('\0')) == surname;
}

} // namespace

IoResult GatherSeries(int16_t last, std::string_view surname,
                      std::vector<SheetExamination>& series) {
    return ScanBaseRecords(0, last, [&](int16_t n, std::span<const uint8_t, BaseRecordSize> bytes) {
        if (StoredSurname(bytes) == surname || DamagedSurnameIs(bytes, surname))
            series.push_back({n, DecodeBaseRecord(bytes), bytes[BaseRecordOffset::Surname]});
        return true;
    });
}

std::string MakeProfileSheet(const SheetContent& content, const SheetOptions& options,
                             DocumentFormat format, int dpi, int page, std::string& bytes) {
    Document document;
    OpenDocument(document, A4LongPt, A4ShortPt, format);
    DrawProfileSheet(document.canvas, content, options);
    return RenderDocument(document, format, dpi, page, bytes);
}

int ProfileSheetPages(const SheetContent& content, const SheetOptions& options) {
    Document document;
    OpenDocument(document, A4LongPt, A4ShortPt, DocumentFormat::Svg);
    DrawProfileSheet(document.canvas, content, options);
    return DocumentPageCount(document);
}
