// The text window's output rules, working on the cell buffer.
#include "platform/text_screen.h"

#include "platform/speaker.h"

// Text output ends up in this cell buffer, and painting is left to whoever reads the cells
// afterwards. Ordinary bytes land at the cursor in the current attribute, and a line feed or a
// wrap on the window's last row scrolls the window alone. Window corners are kept 0-based but the
// cursor 1-based, so turning the cursor into a cell address subtracts one.
Cell VideoMemory[ScreenColumns * ScreenRows];
WindowState TextWindow;

void SetTextWindow(int x1, int y1, int x2, int y2) {
    if (x1 < 1 || y1 < 1 || x2 > ScreenColumns || y2 > ScreenRows || x1 > x2 || y1 > y2)
        return;
    TextWindow.left = uint8_t(x1 - 1);
    TextWindow.top = uint8_t(y1 - 1);
    TextWindow.right = uint8_t(x2 - 1);
    TextWindow.bottom = uint8_t(y2 - 1);
    TextWindow.cursorColumn = 1;
    TextWindow.cursorRow = 1;
}

int WindowWidth() {
    return TextWindow.right - TextWindow.left + 1;
}
int WindowHeight() {
    return TextWindow.bottom - TextWindow.top + 1;
}

void SetTextAttr(uint8_t attribute) {
    TextWindow.attribute = attribute;
}
uint8_t TextAttr() {
    return TextWindow.attribute;
}

void GotoXY(int x, int y) {
    if (x < 1 || y < 1 || x > WindowWidth() || y > WindowHeight())
        return;
    TextWindow.cursorColumn = uint8_t(x);
    TextWindow.cursorRow = uint8_t(y);
}

int WhereX() {
    return TextWindow.cursorColumn;
}
int WhereY() {
    return TextWindow.cursorRow;
}

static void BlankRow(int row0) {
    for (int c = TextWindow.left; c <= TextWindow.right; ++c)
        CellAt(c, row0) = {' ', TextWindow.attribute};
}

// Moves rows first0+1..bottom up by one and blanks the bottom row.
static void ScrollUpFrom(int first0) {
    // Goes from top to bottom so that each row is read before it is overwritten; when first0 is
    // already the bottom row, nothing is copied and the row is only blanked.
    for (int r = first0; r < TextWindow.bottom; ++r)
        for (int c = TextWindow.left; c <= TextWindow.right; ++c)
            CellAt(c, r) = CellAt(c, r + 1);
    BlankRow(TextWindow.bottom);
}

static void NewLine() {
    // The column is left as it is: a bare line feed moves straight down.
    if (TextWindow.cursorRow < WindowHeight())
        ++TextWindow.cursorRow;
    else
        ScrollUpFrom(TextWindow.top);
}

void WriteChar(uint8_t ch) {
    switch (ch) {
    case 7:
        SoundBell();
        return;
    case 8:
        if (TextWindow.cursorColumn > 1)
            --TextWindow.cursorColumn;
        return;
    case 10:
        NewLine();
        return;
    case 13:
        TextWindow.cursorColumn = 1;
        return;
    default:
        break;
    }
    CellAt(TextWindow.left + TextWindow.cursorColumn - 1,
           TextWindow.top + TextWindow.cursorRow - 1) = {ch, TextWindow.attribute};
    if (TextWindow.cursorColumn < WindowWidth()) {
        ++TextWindow.cursorColumn;
    } else {
        // Filling the last column wraps at once, so a character written at 80,25 of the full
        // screen scrolls it.
        TextWindow.cursorColumn = 1;
        NewLine();
    }
}

void WriteText(std::string_view cp866) {
    for (char c : cp866)
        WriteChar(uint8_t(c));
}

void ClearWindow() {
    for (int r = TextWindow.top; r <= TextWindow.bottom; ++r)
        BlankRow(r);
    TextWindow.cursorColumn = 1;
    TextWindow.cursorRow = 1;
}

void DeleteLine() {
    // With top 4 and cursor row 3, scrolling starts at screen row 6; the cursor stays put.
    ScrollUpFrom(TextWindow.top + TextWindow.cursorRow - 1);
}
