// The browser's screen and keys: paging, search, deletion, the information line, Enter and F1.
#include "browser/browse_base.h"

#include <algorithm>
#include <string>

#include "browser/browse_page.h"
#include "browser/texts.h"
#include "common/file_messages.h"
#include "common/record_rules.h"
#include "database/base_file.h"
#include "database/base_wait.h"
#include "formats/choice_count_file.h"
#include "platform/keyboard.h"
#include "platform/text_screen.h"
#include "screens/base_dialogs.h"
#include "screens/build_report.h"
#include "screens/results_screen.h"
#include "screens/show_formula.h"
#include "textui/dialogs.h"
#include "textui/window_stack.h"

namespace {

constexpr int RefusalHz = 100;
// Key codes as the browser reads them: an extended key is 500 plus its scan code.
constexpr int ExtendedBase = 500;
constexpr int KeyDown = ExtendedBase + ScanCode::Down, KeyUp = ExtendedBase + ScanCode::Up,
              KeyPgDn = ExtendedBase + ScanCode::PgDn, KeyPgUp = ExtendedBase + ScanCode::PgUp,
              KeyHome = ExtendedBase + ScanCode::Home, KeyEnd = ExtendedBase + ScanCode::End,
              KeyIns = ExtendedBase + ScanCode::Ins, KeyDel = ExtendedBase + ScanCode::Del,
              KeyF1 = ExtendedBase + ScanCode::F1, KeyEnter = KeyCode::Enter, KeyEsc = KeyCode::Esc,
              KeyEditInfo = '1';

struct Browser {
    BaseFile& base;
    const BrowseContext& context;
    // What Enter left for the shell; unsaved is whether the shell's results are still unstored.
    BrowseOutcome outcome;
    bool unsaved = false;
    int16_t last = -1;  // the last live record
    int16_t cursor = 0; // the selected record
    BrowsePage page;
};

// What a key leaves to do: draw the page in memory again, read it from the file first, or
// leave (the browser's windows are closed then).
enum class Next { Redraw, Refill, Leave };

void Tell(std::string_view text) {
    uint8_t key = 0;
    MessageBox(false, key, text);
}

void ShowCoded(std::string_view text, IoResult code) {
    uint8_t key = 0;
    MessageBox(true, key, FileFailureText(text, code));
}

// A failure on the database, told where it was met.
void ShowBaseCoded(const BaseFile& base, std::string_view text, IoResult code) {
    uint8_t key = 0;
    MessageBox(true, key, BaseFailureText(text, code, LastBaseFailurePlace(base)));
}

void OpenBrowserWindows(int16_t last) {
    OpenBox(80, 4, 1, 22, 0, 3, 15, "");
    GotoXY(1, 1);
    WriteText(KeyHelpFirst);
    GotoXY(1, 2);
    WriteText(std::string(KeyHelpSecond) + std::to_string(last + 1));
    OpenBox(80, 3, 1, 1, 2, 6, 15, BaseTitle);
    WriteText(ColumnHeader);
    OpenBox(80, 20, 1, 3, 1, 1, 14, "");
}

void CloseBrowserWindows() {
    PopWindow(); // the list
    PopWindow(); // the column header
    PopWindow(); // the key help
}

// The cursor and the page kept on records that exist.
void KeepInside(Browser& browser) {
    browser.cursor = std::max<int16_t>(0, std::min(browser.cursor, browser.last));
    browser.page.start = std::min(browser.page.start, browser.cursor);
}

// The kept handle made to stand for the file the name stands for now, waiting while another
// program holds the file; the notice is gone when this returns.
IoResult RefreshWaiting(BaseFile& base) {
    BaseWait wait;
    bool reopened = false;
    return RetryWhileLocked([&] { return RefreshBaseFile(base, reopened); },
                            [&](int) { PauseForBase(wait); });
}

// Reads the file again before the browser acts on it: another program may have stored,
// deleted or replaced the file meanwhile, and nothing is to act on a row that is gone. The
// windows are drawn again when the number of records changed; Leave when there is no file
// or no record any more, with the windows closed.
Next Reread(Browser& browser) {
    IoResult result = RefreshWaiting(browser.base);
    // A handle lost after a replacement is taken again on the file the name stands for.
    if (result == IoNotOpen || result == IoFileMissing)
        result = OpenBaseFile(browser.base, BaseCreation::Never);
    int16_t last = -1;
    if (result == IoOk)
        result = LastLiveIndex(browser.base, last);
    // Held by another program past the wait: the examiner is told and stays in the list,
    // which nothing acts on until it could be read again.
    if (result == IoLocked) {
        ShowBaseError(result);
        return Next::Redraw;
    }
    if (result != IoOk || last < 0) {
        CloseBrowserWindows();
        if (result != IoOk)
            ShowBaseError(result);
        else
            Tell(BaseEmptyMessage);
        return Next::Leave;
    }
    if (last != browser.last) {
        CloseBrowserWindows();
        browser.last = last;
        OpenBrowserWindows(browser.last);
    }
    KeepInside(browser);
    return Next::Refill;
}

void Refill(Browser& browser) {
    if (IoResult read = FillPage(browser.base, browser.page, browser.page.start, browser.last);
        read != IoOk)
        ShowBaseError(read);
}

const BaseRecordBytes& ShownRecord(const Browser& browser) {
    return browser.page.records[std::size_t(browser.cursor - browser.page.start)];
}

// Before an action on the row under the cursor: the file read again, and the row still
// what the examiner sees. A row another program changed or deleted is said so and the list
// drawn from the file as it is; next tells what is left to do then.
bool ShownRowStands(Browser& browser, Next& next) {
    const BaseRecordBytes shown = ShownRecord(browser);
    const int16_t n = browser.cursor;
    const int16_t lastBefore = browser.last;
    next = Reread(browser);
    if (next == Next::Leave)
        return false;
    if (next == Next::Redraw)
        return false; // busy: told already
    BaseRecordBytes now = {};
    IoResult read =
        n <= browser.last ? ReadBaseRecords(browser.base, n, 1, now.data()) : IoReadPastEnd;
    if (read == IoOk && now == shown && browser.cursor == n) {
        // Rows before the cursor may have come or gone: the page shows the file as it is.
        if (browser.last != lastBefore)
            Refill(browser);
        return true;
    }
    if (read != IoOk && read != IoReadPastEnd)
        ShowBaseError(read);
    else
        Tell(RecordMovedMessage);
    next = Next::Refill;
    return false;
}

// Runs a change again while another program holds the file, for a few seconds.
template <typename Change> ChangeOutcome ChangeWaiting(Change change) {
    BaseWait wait;
    return RetryWhileLocked(change, [&](int) { PauseForBase(wait); });
}

// Tells how a change ended; true when the file holds it.
bool TellChange(const BaseFile& base, const ChangeOutcome& outcome, std::string_view doneDespite) {
    switch (outcome.result) {
    case ChangeResult::Done:
        return true;
    case ChangeResult::DoneDespite:
        ShowBaseCoded(base, doneDespite, outcome.code);
        return true;
    case ChangeResult::RecordMoved:
        Tell(RecordMovedMessage);
        return false;
    case ChangeResult::TooLarge: {
        uint8_t key = 0;
        MessageBox(true, key, BaseTooLargeMessage);
        return false;
    }
    case ChangeResult::NotDone:
        ShowBaseError(outcome.code, LastBaseFailurePlace(base));
        return false;
    }
    return false;
}

// After a change, whatever its outcome, the list is what the file holds now; a change given
// up while another program held the file leaves the examiner in the list as it was, told so
// once.
Next AfterChange(Browser& browser, const ChangeOutcome& outcome) {
    if (outcome.result == ChangeResult::NotDone && outcome.code == IoLocked)
        return Next::Redraw;
    return Reread(browser);
}

int ReadBrowserKey() {
    uint8_t code = ReadKey();
    if (code == KeyCode::Extended)
        return ExtendedBase + ReadKey();
    return code;
}

// The rows in their colours, then the cursor row's information while the examiner decides.
int DrawListAndReadKey(const Browser& browser) {
    const int cursorRow = browser.cursor - browser.page.start;
    for (int r = 0; r < PageRows; ++r) {
        GotoXY(1, r + 1);
        if (r == cursorRow)
            SetColors(1, 14);
        else
            SetColors(3, 15);
        WriteText(browser.page.rows[std::size_t(r)]);
    }
    const std::string& info = browser.page.infos[std::size_t(cursorRow)];
    // Rows of five-digit records show four digits; the window gives the whole number first.
    const std::string number = FullNumberLine(browser.cursor);
    const int numberRows = number.empty() ? 0 : 1;
    OpenBox(10, int(info.size() / 8) + 3 + numberRows, 69, 3, 0, 1, 14, InfoTitle);
    if (!number.empty()) {
        WriteText(number);
        GotoXY(1, 2);
    }
    WriteText(info);
    WaitForKeyCode();
    PopWindow();
    return ReadBrowserKey();
}

void MoveDown(Browser& b) {
    if (b.cursor < b.last && b.cursor - b.page.start + 1 < PageRows)
        ++b.cursor;
}

void MoveUp(Browser& b) {
    if (b.cursor > 0 && b.cursor - b.page.start + 1 > 1)
        --b.cursor;
}

void PageDown(Browser& b) {
    int cursor = b.cursor + PageRows;
    if (cursor > b.last)
        cursor = b.last;
    b.cursor = b.page.start = int16_t(cursor);
}

void PageUp(Browser& b) {
    b.cursor = b.page.start = int16_t(std::max(0, b.cursor - PageRows));
}

void GoHome(Browser& b) {
    b.cursor = b.page.start = 0;
}

void GoEnd(Browser& b) {
    b.cursor = b.page.start = int16_t(std::max(0, b.last - (PageRows - 1)));
}

// Enter: the stored examination becomes the current one and its report is shown again.
// Pending results are given up only when the examiner does not answer Esc; nothing changes
// until the record is read and its counts are written.
void ShowStoredExamination(Browser& browser) {
    if (!GiveUpUnsavedResults(browser.unsaved))
        return;
    BaseRecord record;
    if (IoResult read = ReadBaseRecord(browser.base, browser.cursor, record); read != IoOk) {
        ShowBaseError(read);
        return;
    }
    if (IoResult written = WriteChoiceCountFile(record.counts); written != IoOk) {
        ShowCoded(CountsWriteFailed, written);
        return;
    }
    // Stored already; and a new examination starts with the subject entry again, so that
    // nothing of the loaded record is tested or stored under a new subject's name.
    browser.outcome.loaded = true;
    browser.outcome.examination = record;
    browser.unsaved = false;
    const BrowseContext& context = browser.context;
    ChoiceCounts counts = {};
    // The report of the record's own counts, whatever tav.dat holds by then.
    if (!BuildReportOfKept(record, context.professionMode, context.secondPlan, record.counts,
                           counts))
        return;
    browser.outcome.reported = true;
    browser.outcome.counts = counts;
    // Nothing to store: the record is in the file.
    ShowResults(browser.base, record, false);
}

// Ins: forward from the record after the cursor; the first whole, exact match wins.
void SearchSurname(Browser& browser) {
    OpenBox(47, 3, 30, 10, 6, 0, 15, SearchTitle);
    WriteText(SearchPrompt);
    const std::string surname = ReadLine();
    PopWindow();
    int16_t found = -1;
    if (IoResult read = FindSurname(browser.base, browser.cursor, browser.last, surname, found);
        read != IoOk) {
        ShowBaseError(read);
    } else if (found >= 0) {
        browser.cursor = browser.page.start = found;
    } else {
        Tell(NoSuchSurname);
    }
}

// Del, confirmed with Enter. The cursor then stands on the record that followed; when the
// last record went, on the new last one.
Next DeleteSelected(Browser& browser) {
    uint8_t key = 0;
    MessageBox(true, key, ConfirmDeletion);
    if (key != KeyCode::Enter)
        return Next::Redraw;
    const BaseRecordBytes shown = ShownRecord(browser);
    const int16_t n = browser.cursor;
    const ChangeOutcome outcome =
        ChangeWaiting([&] { return DeleteShownRecord(browser.base, n, shown); });
    TellChange(browser.base, outcome, DeletedDespiteMessage);
    return AfterChange(browser, outcome);
}

// "1": the old line shown above, the new one typed below; an empty line empties it.
// Redraw when the record could not be read, and nothing was asked.
Next EditInfo(Browser& browser) {
    if (Next next = Next::Redraw; !ShownRowStands(browser, next))
        return next;
    BaseRecord record;
    if (IoResult read = ReadBaseRecord(browser.base, browser.cursor, record); read != IoOk) {
        ShowBaseError(read);
        return Next::Redraw;
    }
    OpenBox(80, 4, 1, 8, 1, 0, 14, OldInfoTitle);
    WriteText(record.info.View());
    OpenBox(80, 4, 1, 12, 1, 0, 15, NewInfoTitle);
    const std::string info = ReadLineCut(InfoWidth);
    const BaseRecordBytes shown = ShownRecord(browser);
    const int16_t n = browser.cursor;
    const ChangeOutcome outcome =
        ChangeWaiting([&] { return RewriteShownInfo(browser.base, n, shown, info); });
    TellChange(browser.base, outcome, EditedDespiteMessage);
    PopWindow();
    PopWindow();
    return AfterChange(browser, outcome);
}

Next HandleKey(Browser& browser, int key) {
    switch (key) {
    case KeyDown:
        MoveDown(browser);
        return Next::Redraw;
    case KeyUp:
        MoveUp(browser);
        return Next::Redraw;
    case KeyPgDn:
        PageDown(browser);
        return Next::Refill;
    case KeyPgUp:
        PageUp(browser);
        return Next::Refill;
    case KeyHome:
        GoHome(browser);
        return Next::Refill;
    case KeyEnd:
        GoEnd(browser);
        return Next::Refill;
    case KeyEnter: {
        Next next = Next::Redraw;
        if (!ShownRowStands(browser, next))
            return next;
        ShowStoredExamination(browser);
        return Next::Refill;
    }
    case KeyIns:
        SearchSurname(browser);
        return Next::Refill;
    case KeyDel:
        return DeleteSelected(browser);
    case KeyEditInfo:
        return EditInfo(browser);
    case KeyF1: {
        Next next = Next::Redraw;
        if (!ShownRowStands(browser, next))
            return next;
        ShowFormula(browser.base, browser.cursor, browser.last, browser.context.printSheet);
        return Next::Refill;
    }
    case KeyEsc:
        CloseBrowserWindows();
        return Next::Leave;
    default:
        Beep(RefusalHz);
        return Next::Redraw;
    }
}

} // namespace

BrowseOutcome BrowseBase(BaseFile& base, const BrowseContext& context) {
    bool created = false;
    if (IoResult opened = OpenBaseFile(base, BaseCreation::WhenMissing, created); opened != IoOk) {
        ShowBaseError(opened);
        return {};
    }
    if (created)
        Tell(BaseCreatedMessage);
    Browser browser{.base = base,
                    .context = context,
                    .outcome = {},
                    .unsaved = context.resultsUnsaved,
                    .page = {}};
    if (IoResult scanned = LastLiveIndex(base, browser.last); scanned != IoOk) {
        ShowBaseError(scanned);
        return {};
    }
    if (browser.last < 0) {
        Tell(BaseEmptyMessage);
        return {};
    }
    OpenBrowserWindows(browser.last);
    Next next = Next::Refill;
    while (next != Next::Leave) {
        if (next == Next::Refill)
            Refill(browser);
        next = HandleKey(browser, DrawListAndReadKey(browser));
    }
    return browser.outcome;
}
