// Tests of the Windows key tables: virtual keys and typed characters to the PC's codes.
#include <gtest/gtest.h>

#include <windows.h>

#include "common/cp866.h"
#include "platform/keyboard.h"
#include "platform/win32/key_map.h"

namespace {

// Feeds a table of key presses to MapWindowsKey and compares the result with the expected PC code.
// A row holds the input (virtual key, character, modifier state) and the answer: the code and
// whether it is an extended one. A row whose code is 0 means the press must give nothing, and its
// extended flag is then not looked at. Two further tests cover presses that must give nothing
// while Alt is held.
struct KeyCase {
    const char* what;
    uint16_t virtualKey;
    char32_t ch;
    uint32_t state;
    bool extended;
    uint8_t code;
};

constexpr uint32_t LeftAlt = LEFT_ALT_PRESSED, Ctrl = LEFT_CTRL_PRESSED, Shift = SHIFT_PRESSED;

// The rows also fix which modifier wins: Alt with Ctrl on F1 expects 104, the same as Alt alone,
// not a Ctrl code. Right Alt together with Ctrl is AltGr, which types a character instead of
// acting as Alt; the euro sign has no place in CP866, so that row expects nothing.
const KeyCase Cases[] = {
    {"Down", VK_DOWN, 0, 0, true, ScanCode::Down},
    {"Home", VK_HOME, 0, 0, true, ScanCode::Home},
    {"End", VK_END, 0, 0, true, ScanCode::End},
    {"PgUp", VK_PRIOR, 0, 0, true, ScanCode::PgUp},
    {"Del", VK_DELETE, 0, 0, true, ScanCode::Del},
    {"F1", VK_F1, 0, 0, true, ScanCode::F1},
    {"F10", VK_F10, 0, 0, true, 68},
    {"F11", VK_F11, 0, 0, true, 133},
    {"Shift+F12", VK_F12, 0, Shift, true, 136},
    {"Ctrl+F11", VK_F11, 0, Ctrl, true, 137},
    {"Alt+F12", VK_F12, 0, LeftAlt, true, 140},
    {"Alt+Ctrl+F1 counts as Alt", VK_F1, 0, LeftAlt | Ctrl, true, 104},
    {"Shift+F1", VK_F1, 0, Shift, true, 84},
    {"Ctrl+F2", VK_F2, 0, Ctrl, true, 95},
    {"Alt+F1", VK_F1, 0, LeftAlt, true, 104},
    {"Alt+X", 'X', U'x', LeftAlt, true, 45},
    {"Alt+A", 'A', 0, RIGHT_ALT_PRESSED, true, 30},
    {"Alt+1", '1', U'1', LeftAlt, true, 120},
    {"Alt+0", '0', U'0', LeftAlt, true, 129},
    {"Alt+minus", VK_OEM_MINUS, U'-', LeftAlt, true, 130},
    {"Alt+equals", VK_OEM_PLUS, U'=', LeftAlt, true, 131},
    {"Shift+Tab", VK_TAB, 9, Shift, true, 15},
    // Wine's console gives Esc no character; Windows gives 27.
    {"Esc without a character", VK_ESCAPE, 0, 0, false, KeyCode::Esc},
    {"Esc", VK_ESCAPE, 27, 0, false, KeyCode::Esc},
    {"Enter", VK_RETURN, 13, 0, false, KeyCode::Enter},
    {"Ctrl+Enter", VK_RETURN, 10, Ctrl, false, KeyCode::CtrlEnter},
    {"Backspace", VK_BACK, 8, 0, false, KeyCode::Backspace},
    {"Ctrl+C", 'C', 3, Ctrl, false, 3},
    {"letter", 'A', U'a', 0, false, 'a'},
    {"Cyrillic letter", 0, U'Ж', 0, false, 0x86},
    {"AltGr types its character", 'E', U'€', RIGHT_ALT_PRESSED | Ctrl, false, 0},
    {"Space", VK_SPACE, U' ', 0, false, ' '},
};

TEST(WindowsKeyMap, VirtualKeysAndCharactersBecomeThePcCodes) {
    for (const KeyCase& c : Cases) {
        TypedKey key = MapWindowsKey(c.virtualKey, c.ch, c.state);
        // No row can expect a valid key of code 0, since 0 is taken as the mark for no key.
        if (c.code == 0) {
            EXPECT_FALSE(key.valid) << c.what;
            continue;
        }
        EXPECT_TRUE(key.valid) << c.what;
        EXPECT_EQ(key.extended, c.extended) << c.what;
        EXPECT_EQ(key.code, c.code) << c.what;
    }
}

TEST(WindowsKeyMap, ModifierKeysAloneGiveNothing) {
    for (int key : {VK_SHIFT, VK_CONTROL, VK_MENU, VK_CAPITAL, VK_NUMLOCK, VK_LWIN})
        EXPECT_FALSE(MapWindowsKey(uint16_t(key), 0, LeftAlt).valid) << key;
}

TEST(WindowsKeyMap, AltWithAKeyOfNoPcCodeGivesNothing) {
    // The comma arrives with a character, but with Alt held it must not pass as a plain typed
    // comma.
    EXPECT_FALSE(MapWindowsKey(VK_OEM_COMMA, U',', LeftAlt).valid);
}

} // namespace
