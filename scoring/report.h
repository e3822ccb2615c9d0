// The report file "tav.RAB": the subject's header, the charts and the interpretation.
#pragma once

#include <string>
#include <string_view>

#include "common/text_reader.h"
#include "common/text_writer.h"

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

// Everything after the header: the charts and the texts of the chosen method.
void WriteInterpretation(TextReader& base, TextWriter& report);
