// tavtool where the drawn documents are not built (the Windows version): sheet and
// report --pdf say so and change nothing.
#include "tavtool/exit_codes.h"
#include "tavtool/messages.h"
#include "tavtool/report_document_output.h"
#include "tavtool/sheet_command.h"
#include "tavtool/translation.h"

namespace {

std::string NotInThisVersion() {
    return Tr("drawn documents are not in this version of tavtool");
}

} // namespace

int MakeSheet(const SheetRequest&, Output& out, Output& err) {
    SayProblem(err, NotInThisVersion());
    return FinishOutput(out, err, ExitTrouble);
}

std::string CheckReportOutput(const ReportRequest& request, bool) {
    if (request.pdf)
        return NotInThisVersion();
    return request.outputPath.empty() ? std::string() : Tr("-o is the file of --pdf");
}

int PutReportDocument(const ReportRequest&, const BaseRecord&, const ChoiceCounts&,
                      std::string_view, Output&, Output& err) {
    SayProblem(err, NotInThisVersion());
    return ExitTrouble;
}
