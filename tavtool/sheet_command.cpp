// tavtool sheet: the subject's series from the database, drawn as the profile sheet.
#include "tavtool/sheet_command.h"

#include <vector>

#include "common/cp866.h"
#include "database/base_file.h"
#include "database/subject_series.h"
#include "documents/document_file.h"
#include "documents/sheet_document.h"
#include "tavtool/base_pass.h"
#include "tavtool/exit_codes.h"
#include "tavtool/messages.h"
#include "tavtool/record_text.h"
#include "tavtool/report_document_output.h"
#include "tavtool/translation.h"

namespace {

// The format asked for; empty when it is clear, else what is wrong.
std::string TakeFormat(const SheetRequest& request, DocumentFormat& format) {
    format = DocumentFormat::Pdf;
    if (request.outputPath.empty())
        return request.outputIsTerminal
                   ? Tr("a document is not written to a terminal: give -o FILE or redirect the "
                        "output")
                   : std::string();
    if (!FormatOfName(request.outputPath, format))
        return Format(Tr("-o %s: the name must end in .pdf, .png or .svg"), request.outputPath);
    return {};
}

// The subject's surname in CP866: the one given, or that of the record asked for.
int TakeSurname(const SheetRequest& request, OpenedBase& base, std::string& surname, Output& err) {
    if (request.record < 0) {
        if (Utf8ToCp866Exact(request.surname, surname))
            return ExitOk;
        SayProblem(err, Tr("the surname has a character outside code page 866"));
        return ExitTrouble;
    }
    if (request.record > base.last) {
        // Numbered from 1, as the browser numbers them.
        SayProblem(err, Format(TrN("no live record %s in %s (%s live record, numbered from 1)",
                                   "no live record %s in %s (%s live records, numbered from 1)",
                                   base.last + 1),
                               request.record + 1, request.basePath, base.last + 1));
        return ExitFindings;
    }
    BaseRecord record;
    if (IoResult read = ReadBaseRecord(base.file, int16_t(request.record), record); read != IoOk)
        return SayFileError(err, Tr("cannot read"), request.basePath, read);
    surname = record.surname.View();
    return ExitOk;
}

} // namespace

int MakeSheet(const SheetRequest& request, Output& out, Output& err) {
    DocumentFormat format = DocumentFormat::Pdf;
    if (std::string wrong = TakeFormat(request, format); !wrong.empty()) {
        SayProblem(err, wrong);
        return ExitTrouble;
    }
    if (std::string family = MissingDocumentFont(); !family.empty()) {
        SayProblem(
            err, Format(Tr("the font %s is missing: install the package %s"), family, FontPackage));
        return ExitTrouble;
    }
    OpenedBase base(request.basePath);
    if (base.result != IoOk)
        return SayFileError(err, Tr("cannot read"), request.basePath, base.result);
    std::string surname;
    if (int taken = TakeSurname(request, base, surname, err); taken != ExitOk)
        return taken;
    std::vector<SheetExamination> series;
    if (IoResult read = ReadSubjectSeries(base.file, base.last, surname, series); read != IoOk)
        return SayFileError(err, Tr("cannot read"), request.basePath, read);
    if (series.empty()) {
        SayProblem(err,
                   Format(Tr("no examination of \"%s\" in %s"), request.surname, request.basePath));
        return ExitFindings;
    }
    std::string bytes;
    const SheetOptions options = {.comparative = request.comparative, .printedOn = TodayShown()};
    if (std::string failed = MakeProfileSheet(series, options, format, request.dpi, bytes);
        !failed.empty()) {
        SayProblem(err, Format(Tr("the sheet was not drawn: %s"), failed));
        return ExitTrouble;
    }
    return PutDocumentBytes(request.outputPath, bytes, out, err);
}
