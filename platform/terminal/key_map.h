// What the terminal delivers, turned into the PC's key codes.
#pragma once

#include <string_view>

#include "platform/scan_codes.h"

// A curses function key (KEY_UP, KEY_END, KEY_F(n), ...). F13 to F60 are F1 to F12 with
// Shift, Ctrl, Ctrl and Shift, and Alt, as xterm and tmux number them; Ctrl and Shift
// together count as Ctrl.
TypedKey MapCursesKey(int key);
// A key terminfo names without a curses constant: the cursor keys with a modifier
// ("kRIT5", "kEND2") are the keys themselves; invalid for any other name.
TypedKey MapCursesKeyName(std::string_view name);
// A typed character: control codes, ASCII, and Cyrillic as its CP866 code; a character
// with the meta bit set is Alt with its key.
TypedKey MapTypedCharacter(char32_t ch);
// The character after an Esc that came with it: Alt with a letter (Latin, or Cyrillic as
// the Russian layout puts it on the same key) or a key of the digit row gives the PC's
// extended key of Alt with that key; invalid for any other character.
TypedKey MapAltKey(char32_t ch);
