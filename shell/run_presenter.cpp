// Running the presenter: the old counts put aside, the screen saved, mab run and waited
// for with its console captured, the screen restored, and the outcome judged.
#include "shell/run_presenter.h"

#include <string>

#include "common/presenter_messages.h"
#include "formats/choice_count_file.h"
#include "platform/file.h"
#include "platform/program.h"
#include "shell/entry_texts.h"
#include "textui/dialogs.h"
#include "textui/window_stack.h"

namespace {

inline constexpr const char* PresenterPath = "./mab";
// The widest text a message box shows on the screen.
constexpr std::size_t MessageWidth = 74;

// Both rounds on disk, from a presenter that ended by itself with no error.
bool RunCompleted(const ChildOutcome& outcome) {
    ChoiceCounts counts = {};
    return outcome.exited && outcome.exitCode == 0 && ReadChoiceCountFile(counts) == IoOk;
}

std::string OneLine(std::string text) {
    for (char& c : text)
        if (uint8_t(c) < 32)
            c = ' ';
    std::size_t first = text.find_first_not_of(' ');
    if (first == std::string::npos)
        return {};
    return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

// The presenter's message, or the last line of its error output when it wrote none.
std::string ConsoleMessage(const ChildOutcome& outcome) {
    std::string message = OneLine(Utf8ToCp866(outcome.output));
    if (!message.empty())
        return message;
    std::string errors = outcome.errors;
    while (!errors.empty() && (errors.back() == '\n' || errors.back() == '\r'))
        errors.pop_back();
    return OneLine(Utf8ToCp866(errors.substr(errors.find_last_of('\n') + 1)));
}

std::string_view FailureReason(const ChildOutcome& outcome) {
    std::string console = Utf8ToCp866(outcome.output);
    auto says = [&](std::string_view text) { return console.find(text) != std::string::npos; };
    if (says(MessageNoGraphics) || says(MessageNoPcxKit))
        return RunNoGraphics;
    if (says(MessageNoPortrait))
        return RunNoPortrait;
    if (says(MessageFileError))
        return RunCountsNotWritten;
    return outcome.exited ? RunBrokenOff : RunKilled;
}

// One line of at most the box's width: the reason, the presenter's message in brackets
// (cut to what room is left), and its exit code or the signal that ended it.
std::string DescribeFailedRun(const ChildOutcome& outcome) {
    std::string ending;
    if (!outcome.exited)
        ending = std::string(RunSignal) + std::to_string(outcome.signal);
    else if (outcome.exitCode != 0)
        ending = std::string(RunExitCode) + std::to_string(outcome.exitCode);
    std::string text(FailureReason(outcome));
    std::string message = ConsoleMessage(outcome);
    std::size_t used = text.size() + ending.size() + 3;
    if (!message.empty() && used < MessageWidth)
        text += " (" + message.substr(0, MessageWidth - used) + ")";
    return text + ending;
}

void DiscardOldCounts() {
    IoResult removed = RemoveFile(ChoiceCountFileName);
    if (removed == IoOk || removed == IoFileMissing)
        return;
    // Not removable (a read-only folder): empty it instead, so no old count passes. What
    // this meets is left to the outcome check, which wants both rounds in the file.
    FileHandle file;
    if (OpenFile(file, ChoiceCountFileName, FileAccess::MakeEmpty) == IoOk) {
        [[maybe_unused]] IoResult closed = CloseFile(file);
    }
}

void PutBackOldCounts(const ChoiceCountSnapshot& before, bool taken) {
    // Without a snapshot the file stays as the run left it; results are not marked anyway.
    if (!taken)
        return;
    if (IoResult result = RestoreChoiceCountSnapshot(before); result != IoOk) {
        uint8_t key = 0;
        MessageBox(true, key, std::string(CountsNotWrittenMessage) + std::to_string(result));
    }
}

} // namespace

bool RunPresenter() {
    // A presenter that stops before it creates "tav.dat" must not leave the earlier
    // counts to pass for this run's: the file goes, and comes back if the run fails.
    ChoiceCountSnapshot before;
    bool taken = TakeChoiceCountSnapshot(before) == IoOk;
    DiscardOldCounts();
    SaveScreen();
    ChildOutcome outcome;
    int error = RunChildProgram(PresenterPath, outcome);
    RestoreScreen();
    if (error == 0 && RunCompleted(outcome))
        return true;
    PutBackOldCounts(before, taken);
    if (error != 0) {
        Alarm(std::string(PresenterStartFailure) + std::to_string(error));
        return false;
    }
    uint8_t key = 0;
    MessageBox(true, key, DescribeFailedRun(outcome));
    return false;
}
