// The stack of framed windows that save and restore the screen beneath them.
#pragma once

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "platform/text_screen.h"

struct WindowEntry {
    std::unique_ptr<WindowEntry> below;
    WindowState savedState;
    // Outer rectangle, 0-based, and the cells it covered, row by row.
    uint8_t left = 0, top = 0, right = 0, bottom = 0;
    std::vector<Cell> savedCells;
    bool wholeScreen = false;
};

extern std::unique_ptr<WindowEntry> WindowStack;

// Opens a framed window over the 1-based outer corners; text then goes inside the frame.
void PushWindow(int x1, int y1, int x2, int y2, std::string_view title, uint8_t titleAttr,
                uint8_t frameAttr);
// Closes the top window; nothing on an empty stack or when the top is a saved screen.
void PopWindow();
// The shell's way to open a window: outer size, corner, colour numbers, title.
void OpenBox(int w, int h, int x, int y, int frameColour, int background, int textColour,
             std::string_view title);
// Brackets a child program: the whole screen and text state saved and put back.
void SaveScreen();
void RestoreScreen();
