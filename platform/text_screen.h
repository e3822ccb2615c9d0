// The PC text screen: 80x25 cells in video-memory order and the current text window on it.
#pragma once

#include <cstdint>
#include <string_view>

inline constexpr int ScreenColumns = 80;
inline constexpr int ScreenRows = 25;

// One cell as the PC stores it: character byte (CP866), then attribute
// (background * 16 + foreground, bit 7 blink).
struct Cell {
    uint8_t ch = ' ';
    uint8_t attr = 0x07;
};

// The video memory: cell of 0-based column c, row r at index r * ScreenColumns + c.
extern Cell VideoMemory[ScreenColumns * ScreenRows];

// The current text window: 0-based corners, 1-based cursor inside it, attribute.
struct WindowState {
    uint8_t left = 0;
    uint8_t top = 0;
    uint8_t right = ScreenColumns - 1;
    uint8_t bottom = ScreenRows - 1;
    uint8_t cursorColumn = 1;
    uint8_t cursorRow = 1;
    uint8_t attribute = 0x07;
};

extern WindowState TextWindow;

inline Cell& CellAt(int column0, int row0) {
    return VideoMemory[row0 * ScreenColumns + column0];
}

// Makes the 1-based screen rectangle the text window, cursor at its top left.
// A rectangle outside the screen or with crossed corners is ignored.
void SetTextWindow(int x1, int y1, int x2, int y2);
int WindowWidth();
int WindowHeight();

void SetTextAttr(uint8_t attribute);
uint8_t TextAttr();

// Cursor inside the current window, 1-based; a position outside the window is ignored.
void GotoXY(int x, int y);
int WhereX();
int WhereY();

// Writes at the cursor in the current attribute, with wrap, scroll, CR, LF, BS and bell.
void WriteChar(uint8_t ch);
void WriteText(std::string_view cp866);

void ClearWindow();
// Deletes the cursor's row: the rows below move up, the bottom row becomes blank.
void DeleteLine();
