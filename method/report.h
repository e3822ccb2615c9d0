// The report "tav.RAB": the subject's header, the charts and the interpretation.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "common/base_record.h"
#include "common/choice_counts.h"
#include "common/factor_totals.h"
#include "common/io_result.h"
#include "method/profile.h"
#include "method/profile_chart.h"

inline constexpr const char* ReportFileName = "tav.RAB";
inline constexpr const char* ProfessionBaseName = "tav1.txt";
inline constexpr const char* PsychoanalysisBaseName = "tav.txt";

// What one report is made of.
struct ReportInput {
    // The header's date, surname, sex, age and information line.
    BaseRecord subject;
    ChoiceCounts counts = {};
    // The method: the profession base "tav1.txt", or the psychoanalysis base "tav.txt".
    bool professionMode = true;
    // The second plan's chart (both rounds added) too; it needs valid totals.
    bool secondPlan = false;
};

// Which text base stopped a report, with its code.
enum class ReportFailure { None, TextBaseOpen, TextBaseRead };
struct ReportOutcome {
    ReportFailure failure = ReportFailure::None;
    IoResult code = IoOk;
    // With the second plan asked for, the factors whose counts break the totals rule; when
    // any is flagged the report ends after its header.
    FactorFlags wrongTotals = {};
    // The first text the profile called for that the base lacks, as the report names it
    // ("В БАЗЕ tav1.txt НЕТ ТЕКСТА ДЛЯ h+."); empty when every one was there.
    std::string missingText;
    // The codes of the last chart written; charted is false when no chart was.
    bool charted = false;
    ProfileCodeSet profileCodes;
};

// One chart of a report: the profile and the codes read from it.
struct ReportChart {
    Profile profile = {};
    ProfileCodeSet codes;
    // The second plan's sums (both rounds added), or the main round.
    bool secondPlan = false;
};

enum class ReportItemKind {
    Chart,   // a chart of the report's charts
    Heading, // a line that heads what follows ("  Второй план:", "   А также:")
    Note,    // a line the report says of itself: the texts' choice, a text the base lacks
    Section, // the lines a text base gave for the profile, as the report copies them
};

struct ReportItem {
    ReportItemKind kind = ReportItemKind::Note;
    // A chart's index in the charts.
    int chart = 0;
    // A heading's or a note's line, a section's lines: CP866, as the report's text has them.
    std::vector<std::string> lines;
};

// What a report says, before it is written as text or laid out on a page.
struct ReportModel {
    // The header's subject.
    BaseRecord subject;
    bool professionMode = true;
    // False when the report ends after its header (totals that break the rule).
    bool interpreted = false;
    std::vector<ReportChart> charts;
    // In the report's order.
    std::vector<ReportItem> items;
};

// The text base of a method, in the current directory.
const char* ReportBaseName(bool professionMode);

// The model of the report of input, the text base of the method read from the current
// directory. Reads and changes no global state, shows nothing. On a failure the model holds
// what was made before it and is no report; when the base could not be opened, not even
// the header.
ReportOutcome MakeReportModel(const ReportInput& input, ReportModel& model);
// The report's text as "tav.RAB" holds it: CP866 lines, each ended by CR LF.
std::string ReportText(const ReportModel& model);

// Appends the report of input to text: CP866 lines, each ended by CR LF, the text base of
// the method read from the current directory. Reads and changes no global state, shows
// nothing. On a failure the text holds what was made before it and is no report.
ReportOutcome WriteReport(const ReportInput& input, std::string& text);
