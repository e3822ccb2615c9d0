// tavtool report --pdf: the report's model as a drawn document.
#pragma once

#include <string_view>

#include "common/base_record.h"
#include "method/report.h"
#include "tavtool/commands.h"
#include "tavtool/output.h"

// What is wrong with the request's output before anything is written; empty when none.
std::string CheckReportOutput(const ReportRequest& request, bool outputIsTerminal);
// The document of report (the report's model) to request.outputPath, or out when empty.
int PutReportDocument(const ReportRequest& request, const ReportModel& report, Output& out,
                      Output& err);
// A drawn document's bytes to the file at path (replaced the safe way), or to out when path
// is empty; the exit code.
int PutDocumentBytes(const std::string& path, const std::string& bytes, Output& out, Output& err);
