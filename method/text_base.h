// Copying the sections of an interpretation text base into the report.
#pragma once

#include <string>
#include <string_view>

#include "formats/text_reader.h"
#include "method/profile_chart.h"

// Appends line and the report's line end, CR LF.
void AppendReportLine(std::string& report, std::string_view line = {});

// A "*" line names the condition of the section after it; a text line beginning with
// "&" is written in the short form as well, without its "&".
bool IsKeyLine(std::string_view line);
// A key line of the psychoanalysis base (its "*" removed) matches when it holds as
// many "." as it holds current profile codes.
bool KeyLineMatches(std::string_view keyLine, const ProfileCodeSet& codes);

// Profession base: every section whose key line contains key, in file order, appended to
// report; full copies every text line, otherwise only the "&" lines.
void PrintKeyedSections(TextReader& base, std::string& report, std::string_view key, bool full);
// Psychoanalysis base: every section one of whose key lines matches the codes.
void PrintMatchingSections(TextReader& base, std::string& report, const ProfileCodeSet& codes,
                           bool full);
