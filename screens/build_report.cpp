// The shell's report: the counts file read, the report written beside the old one, the
// failures and the totals messages shown.
#include "screens/build_report.h"

#include <string>

#include "common/factors.h"
#include "common/file_messages.h"
#include "formats/choice_count_file.h"
#include "formats/text_writer.h"
#include "method/report.h"
#include "method/texts.h"
#include "screens/report_texts.h"
#include "textui/dialogs.h"

namespace {

// The longest text a message box shows on the 80-column screen.
constexpr std::size_t MessageTextMax = 74;

// Stays until a key is pressed, so the examiner can note the code.
void ShowFileError(std::string_view message, IoResult code) {
    uint8_t key = 0;
    MessageBox(true, key, FileFailureText(message, code));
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

TextBaseFailure DescribeTextBaseFailure(std::string_view baseName, IoResult code) {
    if (code == IoFileMissing)
        return {true, std::string(NoTextBase)};
    std::string text(TextBaseReadFailed);
    text.append(baseName).append(CodeLabel).append(std::to_string(IoCode(code)));
    return {false, text};
}

void TellWrongTotals(const FactorFlags& wrong) {
    for (int factor = 0; factor < FactorCount; ++factor) {
        if (!wrong[factor])
            continue;
        uint8_t key = 0;
        MessageBox(false, key, std::string(BadFactorTotals) + std::string(FactorNames[factor]));
    }
}

bool BuildReport(const BaseRecord& subject, bool professionMode, bool secondPlan,
                 ChoiceCounts& counts) {
    ReportInput input{subject, {}, professionMode, secondPlan};
    if (IoResult result = ReadChoiceCountFile(input.counts); result != IoOk) {
        ShowFileError(CountsReadFailed, result);
        return false;
    }
    std::string text;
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
    if (outcome.failure == ReportFailure::TextBaseRead) {
        TellTextBaseFailure(baseName, outcome.code);
        return false;
    }
    WriteFileText(report, text);
    if (IoResult written = CloseTextFile(report); written != IoOk) {
        ShowFileError(ReportWriteFailed, written);
        return false;
    }
    if (!outcome.missingText.empty()) {
        uint8_t key = 0;
        MessageBox(true, key, outcome.missingText.substr(0, MessageTextMax));
    }
    counts = input.counts;
    return true;
}

bool BuildReportOfKept(const BaseRecord& subject, bool professionMode, bool secondPlan,
                       const ChoiceCounts& kept, ChoiceCounts& counts) {
    ChoiceCounts onDisk = {};
    if (ReadChoiceCountFile(onDisk) != IoOk || onDisk != kept) {
        uint8_t key = 0;
        MessageBox(true, key, CountsChangedMessage);
        if (IoResult written = WriteChoiceCountFile(kept); written != IoOk) {
            ShowFileError(CountsRewriteFailed, written);
            return false;
        }
    }
    return BuildReport(subject, professionMode, secondPlan, counts);
}
