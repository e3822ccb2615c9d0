// Running the presenter: the old counts put aside, the screen saved, mab run and waited
// for with its console captured, the screen restored, and the outcome judged.
#include "shell/run_presenter.h"

#include <algorithm>
#include <string>

#include "common/presenter_messages.h"
#include "formats/choice_count_file.h"
#include "formats/settings_file.h"
#include "platform/file.h"
#include "platform/program.h"
#include "shell/entry_texts.h"
#include "shell/exam_state.h"
#ifdef TAV_TABLET
#include "shell/tablet_wait.h"
#endif
#include "textui/dialogs.h"
#include "textui/window_stack.h"

namespace {

inline constexpr const char* PresenterPath = "./mab";
// The widest text a message box shows on the screen.
constexpr std::size_t MessageWidth = 74;

// Both rounds on disk, from a presenter that ended by itself with no error.
bool RunCompleted(const ChildOutcome& outcome, ChoiceCounts& counts) {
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

// The portrait the presenter names on its error output and why ("r35.pcx: НЕТ ФАЙЛА"), or
// empty when it named none.
std::string PortraitNamed(const ChildOutcome& outcome) {
    const std::string errors = Utf8ToCp866(outcome.errors);
    for (std::size_t at = 0; at < errors.size();) {
        std::size_t end = std::min(errors.find('\n', at), errors.size());
        std::string_view line(errors.data() + at, end - at);
        if (line.starts_with(PortraitDetailLead))
            return OneLine(std::string(line.substr(PortraitDetailLead.size())));
        at = end + 1;
    }
    return {};
}

// The code the presenter gives with its report of a failed counts file, else its exit code.
int CountsFileCode(const ChildOutcome& outcome) {
    const std::string console = Utf8ToCp866(outcome.output);
    const std::size_t at = console.find(MessageFileError);
    if (at != std::string::npos) {
        int code = 0;
        std::size_t i = at + MessageFileError.size();
        for (; i < console.size() && console[i] >= '0' && console[i] <= '9' && code < 100000; ++i)
            code = code * 10 + (console[i] - '0');
        if (i > at + MessageFileError.size())
            return code;
    }
    return outcome.exitCode;
}

std::string_view FailureReason(const ChildOutcome& outcome) {
    std::string console = Utf8ToCp866(outcome.output);
    auto says = [&](std::string_view text) { return console.find(text) != std::string::npos; };
    if (says(MessageExaminerStop))
        return RunStoppedByExaminer;
    if (says(MessageTabletLost))
        return RunTabletLost;
    if (says(MessageNoListen))
        return RunNoListen;
    if (says(MessageNoGraphics) || says(MessageNoPcxKit))
        return RunNoGraphics;
    if (says(MessageNoPortrait))
        return RunNoPortrait;
    if (says(MessageFileError))
        return RunCountsNotWritten;
    return outcome.exited ? RunBrokenOff : RunKilled;
}

// One line of at most the box's width, in the shell's own words: the reason, the portrait
// the presenter named, and the code of the failure or the signal that ended the presenter.
// The presenter's own console words (English where it has always written them) are not
// shown.
std::string DescribeFailedRun(const ChildOutcome& outcome) {
    std::string_view reason = FailureReason(outcome);
    if ((reason == RunStoppedByExaminer || reason == RunTabletLost || reason == RunNoListen) &&
        outcome.exited && outcome.exitCode == 0)
        return std::string(reason);
    std::string text(reason);
    if (reason == RunNoPortrait) {
        if (std::string named = PortraitNamed(outcome); !named.empty())
            text += " " + named;
    }
    std::string ending;
    if (!outcome.exited)
        ending = std::string(RunSignal) + std::to_string(outcome.signal);
    else if (reason == RunCountsNotWritten)
        ending = std::string(RunExitCode) + std::to_string(CountsFileCode(outcome));
    else if (outcome.exitCode != 0)
        ending = std::string(RunExitCode) + std::to_string(outcome.exitCode);
    if (text.size() + ending.size() > MessageWidth)
        text.resize(MessageWidth - std::min(MessageWidth, ending.size()));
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
        MessageBox(true, key,
                   std::string(CountsNotWrittenMessage) + std::to_string(IoCode(result)));
    }
}

const char* PlaceName(PresenterPlace place) {
    return place == PresenterPlace::Tablet ? "tablet" : "screen";
}

// The answer kept for the next time; a folder that cannot keep it only loses the offer.
void RememberPlace(PresenterPlace place) {
    Settings settings;
    if (ReadSettingsFile(SettingsFileName, settings) != IoOk)
        return;
    // The screen is what no setting means: nothing to keep for it.
    const bool unchanged = settings.presenter.empty() ? place == PresenterPlace::Screen
                                                      : settings.presenter == PlaceName(place);
    if (unchanged)
        return;
    settings.presenter = PlaceName(place);
    [[maybe_unused]] IoResult written = WriteSettingsFile(SettingsFileName, settings);
}

int RunOnPlace(PresenterPlace place, ChildOutcome& outcome) {
#ifdef TAV_TABLET
    if (place == PresenterPlace::Tablet)
        return RunPresenterOnTablet(outcome);
#endif
    (void)place;
    SaveScreen();
    int error = RunChildProgram(PresenterPath, outcome);
    RestoreScreen();
    return error;
}

} // namespace

bool ChoosePresenterPlace(PresenterPlace& place) {
    Settings settings;
    const bool kept = ReadSettingsFile(SettingsFileName, settings) == IoOk;
    int16_t choice = kept && settings.presenter == PlaceName(PresenterPlace::Tablet) ? 2 : 1;
    const std::string items[] = {std::string(PlaceScreen), std::string(PlaceTablet)};
    VerticalMenu(choice, 34, 11, 2, 0, 2, 15, 13, items, PlaceTitle);
    place = choice == 2 ? PresenterPlace::Tablet : PresenterPlace::Screen;
    RememberPlace(place);
#ifndef TAV_TABLET
    if (place == PresenterPlace::Tablet) {
        uint8_t key = 0;
        MessageBox(true, key, TabletNotBuilt);
        return false;
    }
#endif
    return true;
}

bool RunPresenter(PresenterPlace place) {
    // A presenter that stops before it creates "tav.dat" must not leave the earlier
    // counts to pass for this run's: the file goes, and comes back if the run fails.
    ChoiceCountSnapshot before;
    bool taken = TakeChoiceCountSnapshot(before) == IoOk;
    DiscardOldCounts();
    ChildOutcome outcome;
    int error = RunOnPlace(place, outcome);
    // The counts of this run are kept: the report is made of them, whatever tav.dat holds later.
    if (ChoiceCounts counts = {}; error == 0 && RunCompleted(outcome, counts)) {
        ExamState.Counts = counts;
        return true;
    }
    PutBackOldCounts(before, taken);
    if (error != 0) {
        Alarm(std::string(PresenterStartFailure) + std::to_string(error));
        return false;
    }
    uint8_t key = 0;
    MessageBox(true, key, DescribeFailedRun(outcome));
    return false;
}
