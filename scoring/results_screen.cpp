// The results screen: the report in the viewer, then the menu of store, print and return.
#include "scoring/results_screen.h"

#include <string>

#include "common/exam_state.h"
#include "database/base_file.h"
#include "formats/text_reader.h"
#include "platform/keyboard.h"
#include "platform/speaker.h"
#include "platform/text_screen.h"
#include "scoring/print_failure.h"
#include "scoring/report.h"
#include "scoring/results_texts.h"
#include "scoring/text_viewer.h"
#include "textui/dialogs.h"
#include "textui/window_stack.h"

namespace {

// NextTextLine gets this as the limit for one line of the report; the rule of underscores and the
// line ends are added outside it.
constexpr std::size_t PrintedLineLimit = 255;
constexpr std::string_view LineEnd = "\r\n";

// The number goes straight after text, so text has to end with its own label and blank:
// ReportUnreadable with code 5 ends in "КОД 5".
void ShowCodedMessage(std::string_view text, int code) {
    uint8_t key = 0;
    MessageBox(true, key, std::string(text) + std::to_string(code));
}

// The menu starts on the refusal, item 1, and only item 2 gives true, so creating a file takes a
// deliberate move.
bool AskToCreateBase() {
    const std::string items[] = {std::string(AnswerNo), std::string(AnswerYes)};
    int16_t choice = 1;
    VerticalMenu(choice, 30, 16, 2, 2, 4, 15, 14, items, CreateBaseQuestion);
    return choice == 2;
}

// What the examiner is told of a store; true when the record is in the file.
bool TellStoreOutcome(const StoreOutcome& outcome) {
    uint8_t key = 0;
    switch (outcome.result) {
    case StoreResult::Stored:
        return true;
    // The record is in the file although a code came back, so the code is shown and the caller
    // still clears its unsaved flags.
    case StoreResult::StoredDespite:
        ShowCodedMessage(StoredDespiteMessage, IoCode(outcome.code));
        return true;
    case StoreResult::BaseFull:
        MessageBox(true, key, BaseFullMessage);
        return false;
    case StoreResult::TooLarge:
        MessageBox(true, key, StoreTooLargeMessage);
        return false;
    case StoreResult::Unknown:
        ShowCodedMessage(StoreUnknownMessage, IoCode(outcome.code));
        return false;
    case StoreResult::NotStored:
    case StoreResult::NoBase:
        // IoLocked gets here only after StoreWaiting has run out of patience, and is told in words
        // instead of a code. NoBase arrives only from the second attempt, as
        // StoreCurrentExamination handles the first one itself.
        if (outcome.code == IoLocked)
            MessageBox(true, key, StoreBusyMessage);
        else
            ShowCodedMessage(StoreFailedMessage, IoCode(outcome.code));
        return false;
    }
    // Reached only by a result that has no case above; it counts as not stored.
    return false;
}

void StoreExamination() {
    // The flag is what prevents a second record of the same examination: StoreCurrentExamination
    // clears it on success and does not test it itself.
    if (!ExamState.ResultsUnsaved) {
        uint8_t key = 0;
        MessageBox(false, key, AlreadyStored);
        return;
    }
    // A store that fails has told the examiner and kept the examination unsaved.
    StoreCurrentExamination();
}

// The printout: a rule of underscores, then the report line by line, each cut to 255.
IoResult ComposePrintout(std::string& text) {
    TextReader reader;
    if (IoResult opened = OpenTextFile(reader, ReportFileName); opened != IoOk)
        return opened;
    text.assign(PrintRuleLength, PrintRuleChar);
    text += LineEnd;
    std::string_view line;
    // The loop's end alone does not tell the end of the report from a failed read; reader.error
    // does, so text may be incomplete unless IoOk is returned.
    while (NextTextLine(reader, line, PrintedLineLimit)) {
        text += line;
        text += LineEnd;
    }
    CloseTextFile(reader);
    return reader.error;
}

// A print that fails is shown; the examination and its results stay as they are.
void PrintReport() {
    std::string text;
    // The whole report is read before anything is printed, so a read that fails halfway prints no
    // part of it.
    if (IoResult read = ComposePrintout(text); read != IoOk) {
        ShowCodedMessage(ReportUnreadable, IoCode(read));
        return;
    }
    PrintAndTell(text);
}

// The store, tried again while another program holds the database.
StoreOutcome StoreWaiting(BaseCreation creation) {
    // One wait serves all the attempts and so adds up their pauses. Its destructor takes the
    // notice down on return, before the caller opens a menu or message.
    BaseWait wait;
    for (;;) {
        StoreOutcome outcome = StoreBaseRecord(ExamState.Current, creation);
        if (outcome.code != IoLocked || !WaitForBase(wait))
            return outcome;
    }
}

// 5000 / 100 allows 50 pauses, so a store is tried at most 51 times. Only the pauses count towards
// the limit, not the time the attempts take.
constexpr int BaseWaitStepMs = 100;
constexpr int BaseWaitLimitMs = 5000;

} // namespace

void ShowResults() {
    ViewTextFile(ReportFileName);
    // Kept outside the loop so that each round hands the menu the previous pick.
    int16_t choice = 1;
    OpenBox(80, 25, 1, 1, 1, 1, 1, "");
    for (;;) {
        // Built anew each round, because a store changes ResultsUnsaved and with it the mark on
        // the second item.
        std::string items[] = {
            std::string(ItemReturn),
            std::string(ItemStore) + std::string(ExamState.ResultsUnsaved ? UnsavedMark : ""),
            std::string(ItemPrint),
        };
        VerticalMenu(choice, 40, 12, 3, 0, 2, 15, 14, items, ResultsMenuTitle);
        if (choice == 1) {
            PopWindow();
            return;
        }
        if (choice == 2)
            StoreExamination();
        else
            PrintReport();
    }
}

BaseWait::~BaseWait() {
    // Guarded by shown, since PopWindow without an open notice would take away another window.
    if (shown)
        PopWindow();
}

bool WaitForBase(BaseWait& wait) {
    if (wait.waitedMs >= BaseWaitLimitMs) {
        if (wait.shown)
            PopWindow();
        // Cleared so that the destructor does not pop a second window.
        wait.shown = false;
        return false;
    }
    if (!wait.shown) {
        // Centred on 80 columns with two spare on each side: a notice of 20 characters gives width
        // 24 at column 30.
        OpenBox(int(BaseBusyNotice.size()) + 4, 3, 40 - int(BaseBusyNotice.size()) / 2, 11, 1, 4,
                15, "");
        WriteText(BaseBusyNotice);
        wait.shown = true;
    }
    Delay(BaseWaitStepMs);
    wait.waitedMs += BaseWaitStepMs;
    return true;
}

// Tries without creating, asks only if there is no base, then tries again with creation allowed.
// The second try has a wait of its own, with the full patience again.
bool StoreCurrentExamination() {
    // The record to be stored takes the working counts first; they stay in it even if the store
    // then fails.
    ExamState.Current.counts = ExamState.Counts;
    StoreOutcome outcome = StoreWaiting(BaseCreation::Never);
    if (outcome.result == StoreResult::NoBase) {
        if (!AskToCreateBase())
            return false;
        outcome = StoreWaiting(BaseCreation::WhenMissing);
    }
    if (!TellStoreOutcome(outcome))
        return false;
    // The flags change only once the record is in the file, so after a refusal or failure the
    // examination can be stored again.
    ExamState.ResultsUnsaved = false;
    ExamState.SubjectEntered = false;
    ExamState.ResultsReady = false;
    return true;
}

void ShowBaseError(IoResult code) {
    uint8_t key = 0;
    if (code == IoLocked)
        MessageBox(true, key, BaseBusyMessage);
    else if (code == IoInUse)
        MessageBox(true, key, BaseInUseMessage);
    else
        ShowCodedMessage(BaseErrorMessage, IoCode(code));
}

bool GiveUpUnsavedResults() {
    if (!ExamState.ResultsUnsaved)
        return true;
    uint8_t key = 0;
    MessageBox(true, key, UnsavedResultsQuestion);
    // Any key except Esc gives the results up.
    return key != KeyCode::Esc;
}
