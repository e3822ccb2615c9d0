// The report file "tav.RAB": the subject's header, the charts and the interpretation.
#pragma once

#include <string>
#include <string_view>

#include "common/choice_counts.h"
#include "common/io_result.h"
#include "formats/text_reader.h"
#include "formats/text_writer.h"

inline constexpr const char* ReportFileName = "tav.RAB";
inline constexpr const char* ProfessionBaseName = "tav1.txt";
inline constexpr const char* PsychoanalysisBaseName = "tav.txt";

// Reads "tav.dat" into the working counts and writes "tav.RAB" for the current
// examination. True when the report was written and may be shown; false when a file
// failed (the examiner has been told, counts and profile codes are as they were).
bool BuildReport();
// How a failing text base is told: a missing file raises the alarm with the one text of
// both bases; any other failure names the file and gives the code.
struct TextBaseFailure {
    bool alarm = false;
    std::string text;
};
TextBaseFailure DescribeTextBaseFailure(std::string_view baseName, IoResult code);

// Tells of every factor whose counts break the totals rule; true when any did.
using TotalsCheck = bool (*)(const ChoiceCounts& counts);

// Everything after the header: the charts and the texts of the chosen method.
void WriteInterpretation(TextReader& base, TextWriter& report, TotalsCheck check);

// Which file stopped a report, with its code.
enum class ReportFailure { None, TextBaseOpen, TextBaseRead, ReportWrite };
struct ReportOutcome {
    ReportFailure failure = ReportFailure::None;
    IoResult code = IoOk;
};

// The report of counts for the subject in ExamState.Current, by the current method and
// second-plan flag, with the text base of the current directory, written to path. On
// success the counts and their profile codes become the working ones; on failure they
// stay as they were. The text base is opened before path is created.
ReportOutcome WriteReportFile(const ChoiceCounts& counts, const std::string& path,
                              TotalsCheck check);
