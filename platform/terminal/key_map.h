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
// A typed character: control codes, ASCII, and Cyrillic as its CP866 code; a character
// with the meta bit set is Alt with its key.
TerminalKey MapTypedCharacter(char32_t ch);
// The character after an Esc that came with it: Alt with a letter (Latin, or Cyrillic as
// the Russian layout puts it on the same key) or a key of the digit row gives the PC's
// extended key of Alt (Q 16 ... P 25, A 30 ... L 38, Z 44 ... M 50, 1 120 ... = 131);
// invalid for any other character.
TerminalKey MapAltKey(char32_t ch);
