// The profile sheet as a file: the series gathered, the sheet drawn and rendered.
#include "documents/sheet_document.h"

#include <algorithm>

#include "common/record_rules.h"
#include "database/subject_series.h"

namespace {

// A length byte beyond the field: the letters up to the first zero are the stored surname.
bool DamagedSurnameIs(BaseRecordSpan bytes, std::string_view surname) {
    // Records with a length within the field are refused here because ReadSubjectSeries deals with
    // them; accepting them would risk listing a record twice.
    if (bytes[BaseRecordOffset::Surname] <= SurnameWidth)
        return false;
    std::string_view stored = StoredSurname(bytes);
    // If the field holds no zero, find gives npos and the whole field is compared.
    return stored.substr(0, stored.find('\0')) == surname;
}

} // namespace

// Joins two passes over the base: the regular series first, then the damaged records of the same
// surname. If the first read fails, series is left untouched.
IoResult GatherSheetSeries(BaseFile& base, int16_t last, std::string_view surname,
                           std::vector<SheetExamination>& series) {
    std::vector<SeriesExamination> found;
    if (IoResult read = ReadSubjectSeries(base, last, surname, found); read != IoOk)
        return read;
    for (SeriesExamination& exam : found)
        series.push_back({exam.record, exam.data, int(exam.data.surname.View().size())});
    IoResult read = ScanBaseRecords(base, 0, last, [&](int16_t n, BaseRecordSpan bytes) {
        // The raw length byte is kept beside the decoded data; being above SurnameWidth, it tells
        // a damaged record from a regular one.
        if (DamagedSurnameIs(bytes, surname))
            series.push_back({n, DecodeBaseRecord(bytes), bytes[BaseRecordOffset::Surname]});
        return true;
    });
    // Puts the damaged records back among the others in file order. It also runs when the scan
    // failed, so series then holds what was found, with the error returned.
    std::stable_sort(series.begin(), series.end(),
                     [](const auto& a, const auto& b) { return a.record < b.record; });
    return read;
}

std::string MakeProfileSheet(const SheetContent& content, const SheetOptions& options,
                             DocumentFormat format, int dpi, int page, std::string& bytes) {
    Document document;
    OpenDocument(document, A4LongPt, A4ShortPt, format);
    DrawProfileSheet(document.canvas, content, options);
    return RenderDocument(document, format, dpi, page, bytes);
}

int PrintProfileSheet(const SheetContent& content, const SheetOptions& options, bool& noPrinter) {
    Document document;
    OpenDocument(document, A4LongPt, A4ShortPt, DocumentFormat::Pdf);
    DrawProfileSheet(document.canvas, content, options);
    return PrintDocument(document, noPrinter);
}

// Lays the sheet out in full to count its pages, but renders nothing.
int ProfileSheetPages(const SheetContent& content, const SheetOptions& options) {
    Document document;
    OpenDocument(document, A4LongPt, A4ShortPt, DocumentFormat::Svg);
    DrawProfileSheet(document.canvas, content, options);
    return DocumentPageCount(document);
}
