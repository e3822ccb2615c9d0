// tavtool report --pdf: the document made from the report's model, to a file or stdout.
#include "tavtool/report_document_output.h"

#include "documents/document_file.h"
#include "documents/report_document.h"
#include "tavtool/exit_codes.h"
#include "tavtool/messages.h"
#include "tavtool/translation.h"

// The first problem found is the one returned. PrintReport asks before it reads the count file, so
// a request that cannot be met costs no work and leaves no partial output.
std::string CheckReportOutput(const ReportRequest& request, bool outputIsTerminal) {
    if (!request.pdf)
        return request.outputPath.empty() ? std::string() : Tr("-o is the file of --pdf");
    // A terminal matters only without -o: with a file named, the document does not go to standard
    // output.
    if (request.outputPath.empty() && outputIsTerminal)
        return Tr("a document is not written to a terminal: give -o FILE or redirect the output");
    if (request.cp866)
        return Tr("--cp866 and --pdf exclude each other");
    // Asked before the font, so that a build unable to draw says so instead of sending the user
    // after a font.
    if (DocumentBackend() == nullptr)
        return Tr("drawn documents are not in this version of tavtool");
    if (std::string family = MissingDocumentFont(); !family.empty())
#ifdef _WIN32
        return Format(Tr("the font %s is missing from the folder fonts beside the program: "
                         "install the program again"),
                      family);
#else
        return Format(Tr("the font %s is missing: install the package %s"), family, FontPackage);
#endif
    return {};
}

int PutReportDocument(const ReportRequest& request, const ReportModel& report, Output& out,
                      Output& err) {
    ReportDocumentInput input = {report, TodayShown()};
    std::string bytes;
    // The whole document is made in memory first. When drawing fails, nothing has reached the file
    // or out.
    if (std::string failed = MakeReportDocument(input, DocumentFormat::Pdf, 72, bytes);
        !failed.empty()) {
        SayProblem(err, Format(Tr("the report document was not drawn: %s"), failed));
        return ExitTrouble;
    }
    return PutDocumentBytes(request.outputPath, bytes, out, err);
}

int PutDocumentBytes(const std::string& path, const std::string& bytes, Output& out, Output& err) {
    if (path.empty()) {
        // FinishOutput flushes here, so a failed write becomes ExitTrouble instead of being lost
        // when out is destroyed.
        out.Put(bytes);
        return FinishOutput(out, err, ExitOk);
    }
    if (IoResult written = WriteDocumentFile(path, bytes); written != IoOk)
        return SayFileError(err, Tr("cannot write"), path, written);
    return ExitOk;
}
