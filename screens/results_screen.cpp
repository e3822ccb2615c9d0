// The results screen: the report in the viewer, then the menu of store, print and return.
#include "screens/results_screen.h"

#include <string>

#include "common/file_messages.h"
#include "database/base_file.h"
#include "database/base_wait.h"
#include "formats/text_reader.h"
#include "method/report.h"
#include "platform/keyboard.h"
#include "platform/text_screen.h"
#include "screens/base_dialogs.h"
#include "screens/print_failure.h"
#include "screens/results_texts.h"
#include "screens/text_viewer.h"
#include "textui/dialogs.h"
#include "textui/window_stack.h"

namespace {

constexpr std::size_t PrintedLineLimit = 255;
constexpr std::string_view LineEnd = "\r\n";

// A failure on the database, told where it was met.
void ShowCodedMessage(std::string_view text, IoResult code, BaseFailurePlace place) {
    uint8_t key = 0;
    MessageBox(true, key, BaseFailureText(text, code, place));
}

bool AskToCreateBase() {
    const std::string items[] = {std::string(AnswerNo), std::string(AnswerYes)};
    int16_t choice = 1;
    VerticalMenu(choice, 30, 16, 2, 2, 4, 15, 14, items, CreateBaseQuestion);
    return choice == 2;
}

// What the examiner is told of a store; true when the record is in the file.
bool TellStoreOutcome(const StoreOutcome& outcome, BaseFailurePlace place) {
    uint8_t key = 0;
    switch (outcome.result) {
    case StoreResult::Stored:
        return true;
    case StoreResult::StoredDespite:
        ShowCodedMessage(StoredDespiteMessage, outcome.code, place);
        return true;
    case StoreResult::BaseFull:
        MessageBox(true, key, BaseFullMessage);
        return false;
    case StoreResult::TooLarge:
        MessageBox(true, key, StoreTooLargeMessage);
        return false;
    case StoreResult::Unknown:
        ShowCodedMessage(StoreUnknownMessage, outcome.code, place);
        return false;
    case StoreResult::NotStored:
    case StoreResult::NoBase:
        if (outcome.code == IoLocked)
            MessageBox(true, key, StoreBusyMessage);
        else
            ShowCodedMessage(StoreFailedMessage, outcome.code, place);
        return false;
    }
    return false;
}

// "ЗАПИСЬ В БАЗУ" of an examination not yet stored; true when it is in the file now. A store
// that fails has told the examiner and keeps the examination unsaved.
bool StoreFromMenu(BaseFile& base, const BaseRecord& examination, bool unsaved) {
    if (!unsaved) {
        uint8_t key = 0;
        MessageBox(false, key, AlreadyStored);
        return false;
    }
    return StoreExamination(base, examination);
}

// The printout: a rule of underscores, then the report line by line, each cut to 255.
IoResult ComposePrintout(std::string& text) {
    TextReader reader;
    if (IoResult opened = OpenTextFile(reader, ReportFileName); opened != IoOk)
        return opened;
    text.assign(PrintRuleLength, PrintRuleChar);
    text += LineEnd;
    std::string_view line;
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
    if (IoResult read = ComposePrintout(text); read != IoOk) {
        uint8_t key = 0;
        MessageBox(true, key, FileFailureText(ReportUnreadable, read));
        return;
    }
    PrintAndTell(text);
}

// The store, tried again while another program holds the database.
StoreOutcome StoreWaiting(BaseFile& base, const BaseRecord& examination, BaseCreation creation) {
    BaseWait wait;
    return RetryWhileLocked([&] { return StoreBaseRecord(base, examination, creation); },
                            [&](int) { PauseForBase(wait); });
}

} // namespace

bool ShowResults(BaseFile& base, const BaseRecord& examination, bool unsaved) {
    bool stored = false;
    ViewTextFile(ReportFileName);
    int16_t choice = 1;
    OpenBox(80, 25, 1, 1, 1, 1, 1, "");
    for (;;) {
        std::string items[] = {
            std::string(ItemReturn),
            std::string(ItemStore) + std::string(unsaved ? UnsavedMark : ""),
            std::string(ItemPrint),
        };
        VerticalMenu(choice, 40, 12, 3, 0, 2, 15, 14, items, ResultsMenuTitle);
        if (choice == 1) {
            PopWindow();
            return stored;
        }
        if (choice == 3) {
            PrintReport();
        } else if (StoreFromMenu(base, examination, unsaved)) {
            stored = true;
            unsaved = false;
        }
    }
}

bool StoreExamination(BaseFile& base, const BaseRecord& examination) {
    StoreOutcome outcome = StoreWaiting(base, examination, BaseCreation::Never);
    if (outcome.result == StoreResult::NoBase) {
        if (!AskToCreateBase())
            return false;
        outcome = StoreWaiting(base, examination, BaseCreation::WhenMissing);
    }
    return TellStoreOutcome(outcome, LastBaseFailurePlace(base));
}

bool GiveUpUnsavedResults(bool unsaved) {
    if (!unsaved)
        return true;
    uint8_t key = 0;
    MessageBox(true, key, UnsavedResultsQuestion);
    return key != KeyCode::Esc;
}
