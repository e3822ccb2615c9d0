// Key tables of the terminal backend.
#include "platform/terminal/key_map.h"

#include <ncursesw/curses.h>

#include "common/cp866.h"
#include "platform/keyboard.h"

namespace {

struct CursesKeyScan {
    int key;
    uint8_t scan;
};

constexpr CursesKeyScan FunctionKeys[] = {
    {KEY_UP, ScanCode::Up},
    {KEY_DOWN, ScanCode::Down},
    {KEY_LEFT, ScanCode::Left},
    {KEY_RIGHT, ScanCode::Right},
    {KEY_HOME, ScanCode::Home},
    {KEY_FIND, ScanCode::Home},
    {KEY_END, ScanCode::End},
    {KEY_SELECT, ScanCode::End},
    {KEY_PPAGE, ScanCode::PgUp},
    {KEY_NPAGE, ScanCode::PgDn},
    {KEY_IC, ScanCode::Ins},
    {KEY_DC, ScanCode::Del},
    {KEY_A1, ScanCode::Home},
    {KEY_A3, ScanCode::PgUp},
    {KEY_C1, ScanCode::End},
    {KEY_C3, ScanCode::PgDn},
    {KEY_F(1), ScanCode::F1},
    {KEY_F(2), 60},
    {KEY_F(3), 61},
    {KEY_F(4), 62},
    {KEY_F(5), 63},
    {KEY_F(6), 64},
    {KEY_F(7), 65},
    {KEY_F(8), 66},
    {KEY_F(9), 67},
    {KEY_F(10), 68},
};

} // namespace

TerminalKey MapCursesKey(int key) {
    if (key == KEY_BACKSPACE)
        return {true, false, KeyCode::Backspace};
    if (key == KEY_ENTER)
        return {true, false, KeyCode::Enter};
    for (const CursesKeyScan& entry : FunctionKeys)
        if (entry.key == key)
            return {true, true, entry.scan};
    return {};
}

TerminalKey MapTypedCharacter(char32_t ch) {
    if (ch == 127)
        return {true, false, KeyCode::Backspace};
    int code = UnicodeToCp866(ch);
    if (code < 0 || code > 255)
        return {};
    return {true, false, uint8_t(code)};
}
