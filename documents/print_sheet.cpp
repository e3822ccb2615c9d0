// The formula window's sheet: gathered, drawn as PDF, written as "tav.pdf" and spooled.
#include "documents/print_sheet.h"

#include <string>
#include <vector>

#include "database/base_file.h"
#include "documents/document_file.h"
#include "documents/sheet_document.h"
#include "platform/printer.h"

// Makes one subject's sheet and prints it, stopping at the first step that fails and returning the
// kind of failure with its code, or 0 where there is none. The backend and the font are checked
// before the base is read. The surname in the cursor's record then picks the series, which becomes
// the sheet's content and a PDF held in memory. The file is written before printing starts, so a
// printer failure comes back with the sheet already on disk.
SheetOutcome PrintSubjectSheet(BaseFile& base, int16_t cursor, int16_t last) {
    if (!LoadDocumentBackend())
        return {SheetFailure::Unavailable, 0};
    if (!MissingDocumentFont().empty())
        return {SheetFailure::Font, 0};
    BaseRecord selected;
    if (IoResult read = ReadBaseRecord(base, cursor, selected); read != IoOk)
        return {SheetFailure::Base, IoCode(read)};
    std::vector<SheetExamination> series;
    if (IoResult read = GatherSheetSeries(base, last, selected.surname.View(), series);
        read != IoOk)
        return {SheetFailure::Base, IoCode(read)};
    std::string bytes;
    const SheetContent content = ComputeSheetContent(series);
    const SheetOptions options = {.comparative = false, .printedOn = TodayShown()};
    if (!MakeProfileSheet(content, options, DocumentFormat::Pdf, 72, AllPages, bytes).empty())
        return {SheetFailure::Drawing, 0};
    if (IoResult written = WriteDocumentFile(SheetFileName, bytes); written != IoOk)
        return {SheetFailure::File, IoCode(written)};
    // Where the spooler takes no PDF (Windows), the backend draws the same sheet on the
    // printer itself.
    if (DocumentBackendPrints()) {
        bool noPrinter = false;
        // This path draws from content and options again and leaves the PDF bytes unused.
        if (int code = PrintProfileSheet(content, options, noPrinter); code != 0)
            return {SheetFailure::Printer,
                    code,
                    {code, noPrinter ? PrintFault::NoDefaultPrinter : PrintFault::Other, ""}};
        return {};
    }
    if (PrintOutcome printed = PrintBytes(bytes); printed.code != 0)
        return {SheetFailure::Printer, printed.code, printed};
    return {};
}
