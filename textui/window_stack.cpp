// Framed windows that save the cells they cover and put them back when closed.
#include "textui/window_stack.h"

#include <string>

#include "common/cp866.h"

// Keeps open windows as a linked list, with the newest entry here and each entry owning the one
// below it. Opening records the shared TextWindow and the covered cells before anything is drawn;
// closing puts both back and drops the entry. Entries must therefore close in the reverse order of
// opening, or old cells would be painted over newer ones. SaveScreen uses the same list with a
// marked entry that PopWindow will not remove.
std::unique_ptr<WindowEntry> WindowStack;

namespace {

constexpr std::string_view FrameChars = "╔═╗║║╚═╝"_cp;
constexpr std::size_t PushTitleLimit = 63;
constexpr std::size_t BoxTitleLimit = 78;

void SaveCells(WindowEntry& entry) {
    entry.savedCells.clear();
    entry.savedCells.reserve(std::size_t(entry.right - entry.left + 1) *
                             std::size_t(entry.bottom - entry.top + 1));
    for (int r = entry.top; r <= entry.bottom; ++r)
        for (int c = entry.left; c <= entry.right; ++c)
            entry.savedCells.push_back(CellAt(c, r));
}

// Walks the rectangle in the same row-by-row order as SaveCells, since the cells are stored
// without their positions.
void RestoreCells(const WindowEntry& entry) {
    std::size_t i = 0;
    for (int r = entry.top; r <= entry.bottom; ++r)
        for (int c = entry.left; c <= entry.right; ++c)
            CellAt(c, r) = entry.savedCells[i++];
}

void PutFrameChar(int column0, int row0, int which, uint8_t attr) {
    CellAt(column0, row0) = {uint8_t(FrameChars[std::size_t(which)]), attr};
}

void DrawFrame(const WindowEntry& entry, std::string_view title, uint8_t titleAttr,
               uint8_t frameAttr) {
    const int w = entry.right - entry.left + 1;
    PutFrameChar(entry.left, entry.top, 0, frameAttr);
    for (int c = entry.left + 1; c < entry.right; ++c)
        PutFrameChar(c, entry.top, 1, frameAttr);
    PutFrameChar(entry.right, entry.top, 2, frameAttr);

    // Two columns are held back so that a long title never covers the corners.
    std::string_view shown = title.substr(0, std::size_t(w > 2 ? w - 2 : 0));
    // With w 24 and a title of 11 characters the title starts 6 columns from the left edge; an odd
    // spare column falls on the right.
    int start = entry.left + (w - int(shown.size())) / 2;
    for (std::size_t i = 0; i < shown.size(); ++i)
        CellAt(start + int(i), entry.top) = {uint8_t(shown[i]), titleAttr};

    for (int r = entry.top + 1; r < entry.bottom; ++r) {
        PutFrameChar(entry.left, r, 3, frameAttr);
        PutFrameChar(entry.right, r, 4, frameAttr);
    }
    PutFrameChar(entry.left, entry.bottom, 5, frameAttr);
    for (int c = entry.left + 1; c < entry.right; ++c)
        PutFrameChar(c, entry.bottom, 6, frameAttr);
    PutFrameChar(entry.right, entry.bottom, 7, frameAttr);
}

// Takes the whole list out of WindowStack, which stays null until the caller stores the new entry
// there. It must run before SetTextWindow, or the saved state would already be that of the new
// window.
std::unique_ptr<WindowEntry> NewEntry() {
    auto entry = std::make_unique<WindowEntry>();
    entry->below = std::move(WindowStack);
    entry->savedState = TextWindow;
    return entry;
}

} // namespace

void PushWindow(int x1, int y1, int x2, int y2, std::string_view title, uint8_t titleAttr,
                uint8_t frameAttr) {
    auto entry = NewEntry();
    // A rectangle off the screen is not applied: the window takes the current one.
    SetTextWindow(x1, y1, x2, y2);
    TextWindow.cursorColumn = 1;
    TextWindow.cursorRow = 1;
    // The corners are read back from TextWindow, not taken from the arguments, so they match the
    // window really in force.
    entry->left = TextWindow.left;
    entry->top = TextWindow.top;
    entry->right = TextWindow.right;
    entry->bottom = TextWindow.bottom;
    // The cells must be saved before the frame is drawn, or closing would bring back the frame.
    SaveCells(*entry);
    DrawFrame(*entry, title.substr(0, PushTitleLimit), titleAttr, frameAttr);
    // Turns the 0-based frame into 1-based inner corners: edges 29 and 52 give text columns 31 to
    // 52. A window under three cells wide or high has no inside, so it keeps the full rectangle.
    if (entry->right - entry->left >= 2 && entry->bottom - entry->top >= 2)
        SetTextWindow(entry->left + 2, entry->top + 2, entry->right, entry->bottom);
    WindowStack = std::move(entry);
}

void PopWindow() {
    // A saved screen acts as a floor: windows beneath it cannot be popped until RestoreScreen
    // removes it.
    if (!WindowStack || WindowStack->wholeScreen)
        return;
    RestoreCells(*WindowStack);
    TextWindow = WindowStack->savedState;
    // The move takes the lower entry out before the old top is deleted, so the rest of the list
    // survives.
    WindowStack = std::move(WindowStack->below);
}

void OpenBox(int w, int h, int x, int y, int frameColour, int background, int textColour,
             std::string_view title) {
    std::string padded(1, ' ');
    padded.append(title.substr(0, BoxTitleLimit));
    padded.push_back(' ');
    // The far corners are inclusive, hence the minus one: width 24 at column 30 ends at 53. The
    // title has the frame colour as its foreground, while the frame has it as its background.
    PushWindow(x, y, x + w - 1, y + h - 1, padded, uint8_t(0x70 + frameColour),
               uint8_t(frameColour * 16 + 7));
    // Unlike in SetColors, the background is not reduced modulo 8, so 8 or more sets the
    // attribute's top bit.
    SetTextAttr(uint8_t(background * 16 + textColour));
    ClearWindow();
}

void SaveScreen() {
    auto entry = NewEntry();
    SetTextWindow(1, 1, ScreenColumns, ScreenRows);
    entry->left = 0;
    entry->top = 0;
    entry->right = ScreenColumns - 1;
    entry->bottom = ScreenRows - 1;
    entry->wholeScreen = true;
    SaveCells(*entry);
    WindowStack = std::move(entry);
}

// Removes the top entry whatever its kind, so windows opened since SaveScreen must be popped first
// for the two calls to match.
void RestoreScreen() {
    if (!WindowStack)
        return;
    RestoreCells(*WindowStack);
    TextWindow = WindowStack->savedState;
    WindowStack = std::move(WindowStack->below);
}
