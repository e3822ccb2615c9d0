// The text screen on a display of the terminal or console kind, over the backend's hooks.
#include "platform/text_display.h"

#include "platform/keyboard.h"
#include "platform/program.h"
#include "platform/size_notice.h"

namespace {

struct {
    TextDisplayHooks hooks = {};
    bool shownValid = false;
    // Smaller than 80x25: the notice stands in for the screen.
    bool small = false;
    // Esc was pressed at the notice and the way out has a question to ask.
    bool exitPending = false;
    // The way out is to be taken once the backend has collected the keys.
    bool exitDue = false;
    int columns = 0;
    int rows = 0;
    Cell shown[ScreenColumns * ScreenRows] = {};
} display = {};

void Measure() {
    display.columns = display.rows = 0;
    if (display.hooks.measure)
        display.hooks.measure(display.columns, display.rows);
    display.small = display.columns < ScreenColumns || display.rows < ScreenRows;
}

void ShowNotice() {
    if (display.hooks.showNotice)
        display.hooks.showNotice(
            SizeNoticeRows(display.columns, display.rows, display.exitPending));
}

bool ShownAsIs(const Cell& shown, const Cell& cell) {
    return display.shownValid && shown.ch == cell.ch && shown.attr == cell.attr;
}

// Paints the runs of cells of a row that differ from what is shown.
void PaintChangedCells(int row) {
    Cell* shownRow = &display.shown[row * ScreenColumns];
    const Cell* screenRow = &CellAt(0, row);
    for (int c = 0; c < ScreenColumns;) {
        if (ShownAsIs(shownRow[c], screenRow[c])) {
            ++c;
            continue;
        }
        int end = c + 1;
        while (end < ScreenColumns && !ShownAsIs(shownRow[end], screenRow[end]))
            ++end;
        display.hooks.paint(c, row, screenRow + c, end - c);
        for (; c < end; ++c)
            shownRow[c] = screenRow[c];
    }
}

void RequestExitWhileSmall() {
    if (!ExitRequest.leave)
        HaltProgram(0);
    if (ExitRequest.asksFirst && ExitRequest.asksFirst()) {
        display.exitPending = true;
        ShowNotice();
        return;
    }
    display.exitDue = true;
}

} // namespace

void AttachTextDisplay(const TextDisplayHooks& hooks) {
    display.hooks = hooks;
    display.shownValid = false;
    display.exitPending = false;
    display.exitDue = false;
    Measure();
    if (display.small)
        ShowNotice();
}

void PresentTextScreen() {
    if (display.small) {
        ShowNotice();
        return;
    }
    if (display.hooks.paint)
        for (int r = 0; r < ScreenRows; ++r)
            PaintChangedCells(r);
    display.shownValid = true;
    // The cursor may stand just past the window's edge; the display shows it on the screen.
    int x = TextWindow.left + TextWindow.cursorColumn - 1;
    int y = TextWindow.top + TextWindow.cursorRow - 1;
    if (display.hooks.show)
        display.hooks.show(x < ScreenColumns ? x : ScreenColumns - 1,
                           y < ScreenRows ? y : ScreenRows - 1);
}

void ForgetShownText() {
    display.shownValid = false;
}

void FollowTextDisplaySize() {
    const bool wasSmall = display.small;
    const int columns = display.columns, rows = display.rows;
    Measure();
    const bool resized = columns != display.columns || rows != display.rows;
    if (display.small) {
        if (!wasSmall || resized)
            ShowNotice();
        return;
    }
    if (!wasSmall) {
        if (resized)
            PresentTextScreen();
        return;
    }
    if (display.hooks.restore)
        display.hooks.restore();
    display.shownValid = false;
    PresentTextScreen();
    if (display.exitPending) {
        display.exitPending = false;
        display.exitDue = true;
    }
}

bool ExitRequestDue() {
    return display.exitDue;
}

void ActOnExitRequest() {
    if (!display.exitDue)
        return;
    display.exitDue = false;
    if (ExitRequest.leave)
        ExitRequest.leave();
    PresentTextScreen(); // the user stays: the screen as the question left it
}

void TakeTypedKey(TypedKey key, int count) {
    if (!key.valid)
        return;
    if (display.small) {
        if (!key.extended && key.code == KeyCode::Esc)
            RequestExitWhileSmall();
        return;
    }
    for (int n = 0; n < count; ++n) {
        if (key.extended)
            PushExtendedKey(key.code);
        else
            PushKeyCode(key.code);
    }
}
