// The report writer: header, main chart, second plan and the texts of either method.
#include "scoring/report.h"

#include <algorithm>
#include <string>

#include "common/exam_state.h"
#include "formats/choice_count_file.h"
#include "formats/text_reader.h"
#include "formats/text_writer.h"
#include "scoring/key_selection.h"
#include "scoring/profile.h"
#include "scoring/text_base.h"
#include "scoring/texts.h"
#include "textui/dialogs.h"

namespace {

// Matches no strong reaction at all; WriteProfessionTexts prints its section when no count in the
// profile reaches 3.
constexpr std::string_view ZeroProfileKey = "00.";

// Keeps the codes of the chart as the last one's.
void WriteChart(std::string& text, ReportOutcome& outcome, const Profile& profile) {
    // Each chart replaces the codes of the one before, so after a second plan chart the outcome
    // holds the second plan's codes.
    outcome.profileCodes = WriteProfileChart(text, profile);
    outcome.charted = true;
}

void WriteReportHeader(std::string& text, const BaseRecord& subject) {
    AppendReportLine(text, ReportTitle);
    AppendReportLine(text);
    std::string line;
    line.append(DateLabel).append(subject.date.View());
    line.append(SurnameLabel).append(subject.surname.View());
    // The count-and-character form of append adds the sex as one character, not as a number.
    line.append(SexLabel).append(1, char(subject.sex));
    line.append(AgeLabel).append(std::to_string(subject.age));
    AppendReportLine(text, line);
    AppendReportLine(text, InfoLabel);
    AppendReportLine(text, subject.info.View());
}

// The texts of the strongest reactions: the first in full, up to three more in short.
void WriteKeyedTexts(TextReader& base, std::string& text, const Profile& profile) {
    int written = 0;
    for (const std::string& key : KeyCandidates(profile)) {
        // The heading waits for a second key, so a profile with a single candidate gets no empty
        // list of further texts.
        if (written == 1)
            AppendReportLine(text, FurtherTextsHeading);
        PrintKeyedSections(base, text, key, written == 0);
        if (++written >= KeyedTextLimit)
            return;
    }
}

// Runs at most two passes. With a highest main count of 2 and no second plan asked for, the first
// pass prints the "00." text and sets the flag; the second charts both rounds added and leaves the
// loop whatever the counts are. With a main count of 3, the first pass breaks at once and the
// keyed texts come from the main round.
void WriteProfessionTexts(TextReader& base, const ReportInput& input, std::string& text,
                          ReportOutcome& outcome) {
    Profile current = MainProfile(input.counts);
    bool zeroTextWritten = false;
    for (;;) {
        if (input.secondPlan || zeroTextWritten) {
            AppendReportLine(text, SecondPlanHeading);
            current = SecondPlanCounts(input.counts);
            WriteChart(text, outcome, current);
        }
        if (CountStrongReactions(current) > 0 || zeroTextWritten)
            break;
        // No pronounced reaction: the "00." text, then the second plan is read instead.
        PrintKeyedSections(base, text, ZeroProfileKey, true);
        zeroTextWritten = true;
    }
    WriteKeyedTexts(base, text, current);
}

// Everything after the header: the charts and the texts of the chosen method.
void WriteInterpretation(TextReader& base, const ReportInput& input, std::string& text,
                         ReportOutcome& outcome) {
    AppendReportLine(text);
    // Has to come before the choice of method: the other branch looks up its sections by the codes
    // this chart leaves in the outcome.
    WriteChart(text, outcome, MainProfile(input.counts));
    if (input.professionMode)
        WriteProfessionTexts(base, input, text, outcome);
    else
        PrintMatchingSections(base, text, outcome.profileCodes, true);
}

// Stays until a key is pressed, so the examiner can note the code.
void ShowFileError(std::string_view message, IoResult code) {
    uint8_t key = 0;
    MessageBox(true, key, std::string(message) + std::to_string(code));
}

// The alarm returns only when the examiner cancels the exit: the report is given up.
void TellTextBaseFailure(std::string_view baseName, IoResult code) {
    TextBaseFailure failure = DescribeTextBaseFailure(baseName, code);
    if (failure.alarm) {
        Alarm(failure.text);
        return;
    }
    uint8_t key = 0;
    MessageBox(true, key, failure.text);
}

} // namespace

const char* ReportBaseName(bool professionMode) {
    return professionMode ? ProfessionBaseName : PsychoanalysisBaseName;
}

// A missing base gives an alarm with a fixed text; any other code gives a plain message naming the
// base and the code.
TextBaseFailure DescribeTextBaseFailure(std::string_view baseName, IoResult code) {
    if (code == IoFileMissing)
        return {true, std::string(NoTextBase)};
    std::string text(TextBaseReadFailed);
    text.append(baseName).append(CodeLabel).append(std::to_string(code));
    return {false, text};
}

// Builds the report in memory and returns failures in the outcome, leaving BuildReport to show
// them. If the base does not open, text is left untouched; after a read error it may be incomplete
// and must not be saved.
ReportOutcome WriteReport(const ReportInput& input, std::string& text) {
    ReportOutcome outcome;
    TextReader base;
    if (IoResult opened = OpenTextFile(base, ReportBaseName(input.professionMode));
        opened != IoOk) {
        outcome.failure = ReportFailure::TextBaseOpen;
        outcome.code = opened;
        return outcome;
    }
    WriteReportHeader(text, input.subject);
    if (input.secondPlan)
        outcome.wrongTotals = FactorsWithWrongTotals(input.counts);
    // One wrong factor is enough to drop all charts and texts. That is not a failure: the report
    // then consists of the header alone.
    const bool totalsWrong =
        std::ranges::find(outcome.wrongTotals, true) != outcome.wrongTotals.end();
    if (!totalsWrong)
        WriteInterpretation(base, input, text, outcome);
    [[maybe_unused]] IoResult closed = CloseTextFile(base);
    // Looked at once, after all sections, so a read error anywhere in the base marks the whole
    // report as failed.
    if (base.error != IoOk) {
        outcome.failure = ReportFailure::TextBaseRead;
        outcome.code = base.error;
    }
    return outcome;
}

// Returns true only after the report file has closed without error. ExamState is changed only
// then, so a failed run leaves the earlier counts and codes in place.
bool BuildReport() {
    ReportInput input{ExamState.Current, {}, ExamState.ProfessionMode, ExamState.SecondPlan};
    if (IoResult result = ReadChoiceCountFile(input.counts); result != IoOk) {
        ShowFileError(CountsReadFailed, result);
        return false;
    }
    std::string text;
    // Composed before the report file is created, so a base that does not open ends the run with
    // no file begun.
    ReportOutcome outcome = WriteReport(input, text);
    const char* baseName = ReportBaseName(input.professionMode);
    if (outcome.failure == ReportFailure::TextBaseOpen) {
        TellTextBaseFailure(baseName, outcome.code);
        return false;
    }
    // The new report is written beside the old one, which stays until it is complete.
    TextWriter report;
    if (IoResult created = CreateTextFile(report, ReportFileName); created != IoOk) {
        ShowFileError(ReportWriteFailed, created);
        return false;
    }
    TellWrongTotals(outcome.wrongTotals);
    // Leaves before WriteFileText, so an incomplete text never reaches the report.
    if (outcome.failure == ReportFailure::TextBaseRead) {
        TellTextBaseFailure(baseName, outcome.code);
        return false;
    }
    WriteFileText(report, text);
    if (IoResult written = CloseTextFile(report); written != IoOk) {
        ShowFileError(ReportWriteFailed, written);
        return false;
    }
    ExamState.Counts = input.counts;
    // With wrong totals no chart was drawn, and the codes already in ExamState stay.
    if (outcome.charted)
        ExamState.ProfileCodes = outcome.profileCodes;
    return true;
}
