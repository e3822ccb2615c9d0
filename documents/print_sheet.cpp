// The formula window's sheet: gathered, drawn as PDF, written as "tav.pdf" and spooled.
#include "documents/print_sheet.h"

#include <string>
#include <vector>

#include "database/base_file.h"
#include "database/subject_series.h"
#include "documents/document_file.h"
#include "documents/sheet_document.h"
#include "platform/printer.h"

SheetOutcome PrintSubjectSheet(BaseFile& base, int16_t cursor, int16_t last) {
    if (!MissingDocumentFont().empty())
        return {SheetFailure::Font, 0};
    BaseRecord selected;
    if (IoResult read = ReadBaseRecord(base, cursor, selected); read != IoOk)
        return {SheetFailure::Base, IoCode(read)};
    std::vector<SheetExamination> series;
    if (IoResult read = ReadSubjectSeries(base, last, selected.surname.View(), series);
        read != IoOk)
        return {SheetFailure::Base, IoCode(read)};
    std::string bytes;
    if (!MakeProfileSheet(series, {.comparative = false, .printedOn = TodayShown()},
                          DocumentFormat::Pdf, 72, bytes)
             .empty())
        return {SheetFailure::Drawing, 0};
    if (IoResult written = WriteDocumentFile(SheetFileName, bytes); written != IoOk)
        return {SheetFailure::File, IoCode(written)};
    if (PrintOutcome printed = PrintBytes(bytes); printed.code != 0)
        return {SheetFailure::Printer, printed.code, printed};
    return {};
}

void InstallSheetPrinting() {
    SheetPrinterHook = PrintSubjectSheet;
}
