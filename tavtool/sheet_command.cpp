// tavtool sheet: the subject's series from the database, drawn as the profile sheet.
#include "tavtool/sheet_command.h"

#include <vector>

#include "common/cp866.h"
#include "common/factors.h"
#include "database/base_file.h"
#include "database/subject_series.h"
#include "documents/document_file.h"
#include "documents/sheet_document.h"
#include "tavtool/base_pass.h"
#include "tavtool/exit_codes.h"
#include "tavtool/messages.h"
#include "tavtool/record_text.h"
#include "tavtool/report_document_output.h"
#include "tavtool/shown_text.h"
#include "tavtool/translation.h"

namespace {

// Where a name of page files has its page number.
constexpr std::string_view PageMark = "%d";

// Must be true before PagePath is called: without the mark, find gives npos and replace throws.
bool NamesPages(const std::string& path) {
    return path.find(PageMark) != std::string::npos;
}

// Replaces the first mark only, with no leading zeros: "sheet%d.png" and page 2 give "sheet2.png".
std::string PagePath(std::string path, int page) {
    return path.replace(path.find(PageMark), PageMark.size(), std::to_string(page));
}

// The format asked for; empty when it is clear, else what is wrong.
std::string TakeFormat(const SheetRequest& request, DocumentFormat& format) {
    // Stands when no output path is given, since there is no name to take a format from.
    format = DocumentFormat::Pdf;
    if (request.outputPath.empty())
        return request.outputIsTerminal ? Tr("a document is not written to a terminal: give -o "
                                             "FILE or redirect the output")
                                        : std::string();
    // Sets format from the name, so the check for page files below must come after it.
    if (!FormatOfName(request.outputPath, format))
        return Format(Tr("-o %s: the name must end in .pdf, .png or .svg"), request.outputPath);
    // One PDF takes all the pages, so a page mark is refused with it. MakeSheet relies on this: a
    // path with the mark is PNG or SVG there.
    if (NamesPages(request.outputPath) && format == DocumentFormat::Pdf)
        return Format(Tr("-o %s: a PDF holds every page; %d names page files of PNG or SVG"),
                      request.outputPath);
    return {};
}

// The subject's surname in CP866: the one given, or that of the record asked for.
int TakeSurname(const SheetRequest& request, OpenedBase& base, std::string& surname, Output& err) {
    // A negative record, the default of SheetRequest, means the subject was given by surname.
    if (request.record < 0) {
        if (Utf8ToCp866Exact(request.surname, surname))
            return ExitOk;
        SayProblem(err, Tr("the surname has a character outside code page 866"));
        return ExitTrouble;
    }
    // Both numbers are indexes from 0, while the message counts from 1: with base.last 9, index 10
    // is reported as record 11 of 10 live records.
    if (request.record > base.last) {
        // Numbered from 1, as the browser numbers them.
        SayProblem(err, Format(TrN("no live record %s in %s (%s live record, numbered from 1)",
                                   "no live record %s in %s (%s live records, numbered from 1)",
                                   base.last + 1),
                               request.record + 1, request.basePath, base.last + 1));
        return ExitFindings;
    }
    BaseRecord record;
    // The index is narrowed to 16 bits only after the check against base.last has bounded it.
    if (IoResult read = ReadBaseRecord(base.file, int16_t(request.record), record); read != IoOk)
        return SayFileError(err, Tr("cannot read"), request.basePath, read);
    // Taken as stored, already in CP866, so no conversion can fail here. The record only names the
    // subject, and the sheet then covers the whole series found under that surname.
    surname = record.surname.View();
    return ExitOk;
}

// One odd record in the user's language, as the sheet names it in Russian.
std::string FindingMessage(const RecordFinding& finding) {
    // Looked up before the switch, so finding.factor must be a valid index even for faults that
    // concern no factor.
    const std::string factor(FactorNames[finding.factor]);
    std::string text;
    // There is no default case: a new RecordFault without a case of its own would leave text empty
    // and the message without its reason.
    switch (finding.fault) {
    case RecordFault::CountOutOfRange:
        text = Format(Tr("count %s of factor %s outside 0-6"), finding.value, factor);
        break;
    case RecordFault::NoSign:
        text = Format(Tr("factor %s has %s choices of 6 in one round, no sign"), factor,
                      finding.value);
        break;
    case RecordFault::TotalsOther:
        text = Format(Tr("factor %s has %s choices instead of 6"), factor, finding.value);
        break;
    case RecordFault::Empty:
        text = Tr("empty: no surname, date or choice");
        break;
    case RecordFault::SurnameLength:
        text = Format(Tr("surname length byte %s beyond its field"), finding.value);
        break;
    case RecordFault::CutShort:
        text = Tr("the file ends inside this record");
        break;
    }
    // Record index 4 with CutShort, neither drawn nor a remark, reads "record 5: the file ends
    // inside this record, not drawn".
    return (finding.remark ? Tr("remark: ") : std::string()) +
           Format(finding.drawn ? Tr("record %s: %s, drawn as stored")
                                : Tr("record %s: %s, not drawn"),
                  finding.record + 1, text);
}

// Draws and writes one page at a time, so only one page's bytes are held at once. When a page
// fails, the files of the pages before it have already been put out.
int PutPages(const SheetContent& content, const SheetOptions& options, DocumentFormat format,
             const SheetRequest& request, Output& out, Output& err) {
    // Counted from the same content and options the pages are drawn with, so the count fits the
    // drawing.
    const int pages = ProfileSheetPages(content, options);
    for (int page = 0; page < pages; ++page) {
        std::string bytes;
        if (std::string failed =
                MakeProfileSheet(content, options, format, request.dpi, page, bytes);
            !failed.empty()) {
            SayProblem(err, Format(Tr("the sheet was not drawn: %s"), failed));
            return ExitTrouble;
        }
        // Pages are drawn by index from 0 but named from 1. The first write that fails ends the
        // run with its own exit code.
        if (int put = PutDocumentBytes(PagePath(request.outputPath, page + 1), bytes, out, err);
            put != ExitOk)
            return put;
    }
    return ExitOk;
}

} // namespace

// Checks run from the request to the drawing tools to the database, so a sheet that could not be
// drawn or named fails before the base is opened.
int MakeSheet(const SheetRequest& request, Output& out, Output& err) {
    DocumentFormat format = DocumentFormat::Pdf;
    if (std::string wrong = TakeFormat(request, format); !wrong.empty()) {
        SayProblem(err, wrong);
        return ExitTrouble;
    }
    if (DocumentBackend() == nullptr) {
        SayProblem(err, Tr("drawn documents are not in this version of tavtool"));
        return FinishOutput(out, err, ExitTrouble);
    }
    // A non-empty name is the font that is missing. The advice differs by platform: a folder
    // beside the program on Windows, a package to install elsewhere.
    if (std::string family = MissingDocumentFont(); !family.empty()) {
#ifdef _WIN32
        SayProblem(err, Format(Tr("the font %s is missing from the folder fonts beside the "
                                  "program: install the program again"),
                               family));
#else
        SayProblem(
            err, Format(Tr("the font %s is missing: install the package %s"), family, FontPackage));
#endif
        return ExitTrouble;
    }
    OpenedBase base(request.basePath);
    if (base.result != IoOk)
        return SayFileError(err, Tr("cannot read"), request.basePath, base.result);
    std::string surname;
    // TakeSurname has already reported the problem, so its exit code is passed on without a second
    // message.
    if (int taken = TakeSurname(request, base, surname, err); taken != ExitOk)
        return taken;
    std::vector<SheetExamination> series;
    if (IoResult read = GatherSheetSeries(base.file, base.last, surname, series); read != IoOk)
        return SayFileError(err, Tr("cannot read"), request.basePath, read);
    if (series.empty()) {
        SayProblem(err, Format(Tr("no examination of %s in %s"), ShownUtf8(request.surname),
                               request.basePath));
        return ExitFindings;
    }
    SheetContent content = ComputeSheetContent(series);
    // Bytes left over after the last whole record mean the file ends inside one. The finding is
    // added before drawing, so the content handed to the sheet has it, and the closing loop
    // reports it too.
    if (base.length % BaseRecordSize != 0)
        AddCutShortFinding(content, base.records);
    const SheetOptions options = {.comparative = request.comparative, .printedOn = TodayShown()};
    int put = ExitOk;
    // With a page mark each page becomes its own file. Otherwise all the pages go into one run of
    // bytes, also for standard output, whose path is empty and so has no mark.
    if (NamesPages(request.outputPath)) {
        put = PutPages(content, options, format, request, out, err);
    } else {
        std::string bytes;
        // The whole document is made in memory first, so a failed drawing never reaches
        // PutDocumentBytes.
        if (std::string failed =
                MakeProfileSheet(content, options, format, request.dpi, AllPages, bytes);
            !failed.empty()) {
            SayProblem(err, Format(Tr("the sheet was not drawn: %s"), failed));
            return ExitTrouble;
        }
        put = PutDocumentBytes(request.outputPath, bytes, out, err);
    }
    // A failed write returns here, before the findings are reported.
    if (put != ExitOk)
        return put;
    bool damaged = false;
    // Findings do not hold back the document, which is already written. Remarks alone keep ExitOk,
    // while one finding that is no remark turns the result into ExitFindings.
    for (const RecordFinding& finding : content.findings) {
        SayProblem(err, FindingMessage(finding));
        damaged = damaged || !finding.remark;
    }
    return damaged ? ExitFindings : ExitOk;
}
