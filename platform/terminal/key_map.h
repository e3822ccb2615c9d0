// What the terminal delivers, turned into the PC's key codes.
#pragma once

#include <cstdint>

struct TerminalKey {
    bool valid = false;
    bool extended = false; // code is a scan code, delivered after a 0
    uint8_t code = 0;
};

// A curses function key (KEY_UP, KEY_END, ...).
TerminalKey MapCursesKey(int key);
// A typed character: control codes, ASCII, and Cyrillic as its CP866 code.
TerminalKey MapTypedCharacter(char32_t ch);
