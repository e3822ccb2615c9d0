// The report writer: header, main chart, second plan and the texts of either method.
#include "scoring/report.h"

#include <string>

#include "common/exam_state.h"
#include "formats/choice_count_file.h"
#include "scoring/key_selection.h"
#include "scoring/profile_chart.h"
#include "scoring/text_base.h"
#include "scoring/texts.h"
#include "textui/dialogs.h"

namespace {

constexpr std::string_view ZeroProfileKey = "00.";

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

void WriteReportHeader(TextWriter& report) {
    const BaseRecord& exam = ExamState.Current;
    WriteFileLine(report, ReportTitle);
    WriteFileLine(report);
    std::string subject;
    subject.append(DateLabel).append(exam.date.View());
    subject.append(SurnameLabel).append(exam.surname.View());
    subject.append(SexLabel).append(1, char(exam.sex));
    subject.append(AgeLabel).append(std::to_string(exam.age));
    WriteFileLine(report, subject);
    WriteFileLine(report, InfoLabel);
    WriteFileLine(report, exam.info.View());
}

// The texts of the strongest reactions: the first in full, up to three more in short.
void WriteKeyedTexts(TextReader& base, TextWriter& report, const Profile& profile) {
    int written = 0;
    for (const std::string& key : KeyCandidates(profile)) {
        if (written == 1)
            WriteFileLine(report, FurtherTextsHeading);
        PrintKeyedSections(base, report, key, written == 0);
        if (++written >= KeyedTextLimit)
            return;
    }
}

void WriteProfessionTexts(TextReader& base, TextWriter& report) {
    Profile current = MainProfile(ExamState.Counts);
    bool zeroTextWritten = false;
    for (;;) {
        if (ExamState.SecondPlan || zeroTextWritten) {
            WriteFileLine(report, SecondPlanHeading);
            current = SecondPlanCounts(ExamState.Counts);
            WriteProfileChart(report, current);
        }
        if (CountStrongReactions(current) > 0 || zeroTextWritten)
            break;
        // No pronounced reaction: the "00." text, then the second plan is read instead.
        PrintKeyedSections(base, report, ZeroProfileKey, true);
        zeroTextWritten = true;
    }
    WriteKeyedTexts(base, report, current);
}

} // namespace

TextBaseFailure DescribeTextBaseFailure(std::string_view baseName, IoResult code) {
    if (code == IoFileMissing)
        return {true, std::string(NoTextBase)};
    std::string text(TextBaseReadFailed);
    text.append(baseName).append(CodeLabel).append(std::to_string(code));
    return {false, text};
}

void WriteInterpretation(TextReader& base, TextWriter& report, TotalsCheck check) {
    if (ExamState.SecondPlan && check(ExamState.Counts))
        return;
    WriteFileLine(report);
    WriteProfileChart(report, MainProfile(ExamState.Counts));
    if (ExamState.ProfessionMode)
        WriteProfessionTexts(base, report);
    else
        PrintMatchingSections(base, report, ExamState.ProfileCodes, true);
}

ReportOutcome WriteReportFile(const ChoiceCounts& counts, const std::string& path,
                              TotalsCheck check) {
    TextReader base;
    const char* baseName = ExamState.ProfessionMode ? ProfessionBaseName : PsychoanalysisBaseName;
    if (IoResult opened = OpenTextFile(base, baseName); opened != IoOk)
        return {ReportFailure::TextBaseOpen, opened};
    TextWriter report;
    if (IoResult result = CreateTextFile(report, path); result != IoOk)
        return {ReportFailure::ReportWrite, result};
    const ChoiceCounts savedCounts = ExamState.Counts;
    const ProfileCodeSet savedCodes = ExamState.ProfileCodes;
    ExamState.Counts = counts;
    WriteReportHeader(report);
    WriteInterpretation(base, report, check);
    CloseTextFile(base);
    IoResult baseError = base.error;
    // A text base that failed part of the way gives no report at all: the old one stays.
    if (baseError != IoOk)
        AbandonReplacement(report.output);
    IoResult reportError = CloseTextFile(report);
    if (baseError == IoOk && reportError == IoOk)
        return {};
    ExamState.Counts = savedCounts;
    ExamState.ProfileCodes = savedCodes;
    if (baseError != IoOk)
        return {ReportFailure::TextBaseRead, baseError};
    return {ReportFailure::ReportWrite, reportError};
}

bool BuildReport() {
    ChoiceCounts counts = {};
    if (IoResult result = ReadChoiceCountFile(counts); result != IoOk) {
        ShowFileError(CountsReadFailed, result);
        return false;
    }
    ReportOutcome outcome = WriteReportFile(counts, ReportFileName, ReportBadTotals);
    const char* baseName = ExamState.ProfessionMode ? ProfessionBaseName : PsychoanalysisBaseName;
    switch (outcome.failure) {
    case ReportFailure::None:
        return true;
    case ReportFailure::TextBaseOpen:
    case ReportFailure::TextBaseRead:
        TellTextBaseFailure(baseName, outcome.code);
        return false;
    case ReportFailure::ReportWrite:
        ShowFileError(ReportWriteFailed, outcome.code);
        return false;
    }
    return false;
}
