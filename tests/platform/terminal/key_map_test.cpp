// The terminal's keys turned into PC codes: function keys, typed characters, and Alt keys
// (Esc with a key behind it, or the key with the meta bit).
#include <gtest/gtest.h>

#include <ncursesw/curses.h>

#include "platform/terminal/key_map.h"

namespace {

// Checks the four ways a terminal key becomes a TypedKey: by curses key number, by curses key
// name, as a typed character, and as an Alt key. Extended results carry a PC scan code and plain
// ones a CP866 byte, so the tests compare extended along with code. MapTypedCharacter covers both
// kinds, since a character with the meta bit may be an Alt key or a sign of the code page.
struct KeyCase {
    int cursesKey;
    bool extended;
    uint8_t code;
};

TEST(KeyMapTest, FunctionKeysBecomeZeroAndScanCode) {
    // Curses numbers the modified function keys in groups of twelve: 1 to 12 plain, 13 Shift, 25
    // Ctrl, 37 Ctrl+Shift, 49 Alt. So 48 is F12 in the fourth group. That group shares Ctrl's
    // codes, which is why 25 and 37 both give 94.
    const KeyCase cases[] = {
        {KEY_UP, true, 72},
        {KEY_DOWN, true, 80},
        {KEY_LEFT, true, 75},
        {KEY_RIGHT, true, 77},
        {KEY_HOME, true, 71},
        {KEY_END, true, 79},
        {KEY_PPAGE, true, 73},
        {KEY_NPAGE, true, 81},
        {KEY_IC, true, 82},
        {KEY_DC, true, 83},
        {KEY_F(1), true, 59},
        {KEY_BACKSPACE, false, 8},
        {KEY_ENTER, false, 13},
        // F11 and F12, then Shift, Ctrl, Ctrl+Shift and Alt with F1 or F12 as xterm numbers them.
        {KEY_F(11), true, 133},
        {KEY_F(12), true, 134},
        {KEY_F(13), true, 84},
        {KEY_F(24), true, 136},
        {KEY_F(25), true, 94},
        {KEY_F(37), true, 94},
        {KEY_F(48), true, 138},
        {KEY_F(49), true, 104},
        {KEY_F(60), true, 140},
    };
    for (const KeyCase& c : cases) {
        TypedKey key = MapCursesKey(c.cursesKey);
        EXPECT_TRUE(key.valid) << c.cursesKey;
        EXPECT_EQ(c.extended, key.extended) << c.cursesKey;
        EXPECT_EQ(c.code, key.code) << c.cursesKey;
    }
    EXPECT_FALSE(MapCursesKey(KEY_MOUSE).valid);
    // 61 is the first number past the five groups, and F0 lies before them.
    EXPECT_FALSE(MapCursesKey(KEY_F(61)).valid);
    EXPECT_FALSE(MapCursesKey(KEY_F0).valid);
}

struct CharCase {
    char32_t typed;
    int code; // -1: dropped
};

TEST(KeyMapTest, CursorKeysWithAModifierAreTheKeysThemselves) {
    // The digit at the end of the name stands for the modifier and does not change the scan code.
    const std::pair<const char*, int> cases[] = {
        {"kRIT5", 77}, {"kLFT3", 75}, {"kUP2", 72}, {"kDN6", 80},  {"kHOM5", 71},
        {"kEND2", 79}, {"kIC5", 82},  {"kDC3", 83}, {"kPRV5", 73}, {"kNXT2", 81}};
    for (auto [name, scan] : cases) {
        SCOPED_TRACE(name);
        TypedKey key = MapCursesKeyName(name);
        EXPECT_TRUE(key.valid && key.extended);
        EXPECT_EQ(scan, key.code);
    }
    // Refused are a name without its digit, a digit out of range, two digits, and names of other
    // keys.
    for (const char* other : {"kRIT", "kRIT9", "kxIN", "kUP55", "KEY_MOUSE"})
        EXPECT_FALSE(MapCursesKeyName(other).valid) << other;
}

TEST(KeyMapTest, TypedCharactersArriveInCodePage866) {
    // Enter's 13 and line feed's 10 stay apart, while 127 becomes Backspace, 8.
    const CharCase cases[] = {
        {U'М', 0x8C}, {U'Ж', 0x86}, {U'м', 0xAC}, {U'ё', 0xF1}, {U'Ё', 0xF0},
        {U'M', 'M'},  {U'\r', 13},  {U'\n', 10},  {3, 3},       {27, 27},
        {127, 8},     {U'€', -1},   {U'╔', 0xC9},
    };
    for (const CharCase& c : cases) {
        TypedKey key = MapTypedCharacter(c.typed);
        EXPECT_EQ(c.code >= 0, key.valid) << int(c.typed);
        if (c.code >= 0) {
            EXPECT_EQ(c.code, key.code) << int(c.typed);
        }
        EXPECT_FALSE(key.extended);
    }
}

struct AltCase {
    char32_t key;
    int scan; // -1: no Alt key
};

TEST(AltKeyTest, LettersAndDigitsGiveTheScanCodesOfTheirKeys) {
    // Cyrillic letters count by their place on the Russian keyboard: й sits on Q and gives 16, И
    // on B gives 48. The letter ж shares its key with a punctuation mark, so it has no Alt code.
    const AltCase cases[] = {
        {U'q', 16}, {U'p', 25}, {U'a', 30},  {U'l', 38},  {U'z', 44},  {U'm', 50},  {U'b', 48},
        {U'B', 48}, {U'h', 35}, {U'1', 120}, {U'9', 128}, {U'0', 129}, {U'-', 130}, {U'=', 131},
        {U'й', 16}, {U'З', 25}, {U'ф', 30},  {U'д', 38},  {U'я', 44},  {U'И', 48},  {U'ь', 50},
        {U'ж', -1}, {U'ё', -1}, {U'[', -1},  {U' ', -1},  {27, -1},    {U'\r', -1},
    };
    for (const AltCase& c : cases) {
        TypedKey key = MapAltKey(c.key);
        EXPECT_EQ(c.scan >= 0, key.valid) << int(c.key);
        if (c.scan >= 0) {
            EXPECT_TRUE(key.extended) << int(c.key);
            EXPECT_EQ(c.scan, key.code) << int(c.key);
        }
    }
}

TEST(AltKeyTest, TheMetaBitGivesAltUnlessTheCharacterCanBeShown) {
    // 0x80 + 'b' is U+00E2, which CP866 lacks, so it is read as Alt+B. 0x80 + '0' is U+00B0, the
    // degree sign, and stays a character.
    const AltCase cases[] = {
        {0x80 + U'b', 48},
        {0x80 + U'B', 48},
        {0x80 + U'1', 120},
        {0x80 + U'=', 131},
        // The degree sign and the middle dot are characters of the code page.
        {0x80 + U'0', -1},
        {0x80 + U'7', -1},
    };
    for (const AltCase& c : cases) {
        TypedKey key = MapTypedCharacter(c.key);
        // Here -1 means "not an Alt key" rather than "dropped", so extended is compared and not
        // valid.
        EXPECT_EQ(c.scan >= 0, key.extended) << int(c.key);
        if (c.scan >= 0) {
            EXPECT_EQ(c.scan, key.code) << int(c.key);
        }
    }
    EXPECT_EQ(0xF8, MapTypedCharacter(0x80 + U'0').code);
}

} // namespace
