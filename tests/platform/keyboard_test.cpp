// Keys: the terminal's keys turned into PC codes, the key queue and the line reader.
#include <gtest/gtest.h>

#include <ncursesw/curses.h>

#include "common/cp866.h"
#include "platform/headless/headless.h"
#include "platform/keyboard.h"
#include "platform/terminal/key_map.h"
#include "platform/text_screen.h"

namespace {

struct KeyCase {
    int cursesKey;
    bool extended;
    uint8_t code;
};

TEST(KeyMapTest, FunctionKeysBecomeZeroAndScanCode) {
    const KeyCase cases[] = {
        {KEY_UP, true, 72},     {KEY_DOWN, true, 80},  {KEY_LEFT, true, 75},
        {KEY_RIGHT, true, 77},  {KEY_HOME, true, 71},  {KEY_END, true, 79},
        {KEY_PPAGE, true, 73},  {KEY_NPAGE, true, 81}, {KEY_IC, true, 82},
        {KEY_DC, true, 83},     {KEY_F(1), true, 59},  {KEY_BACKSPACE, false, 8},
        {KEY_ENTER, false, 13},
    };
    for (const KeyCase& c : cases) {
        TerminalKey key = MapCursesKey(c.cursesKey);
        EXPECT_TRUE(key.valid) << c.cursesKey;
        EXPECT_EQ(c.extended, key.extended) << c.cursesKey;
        EXPECT_EQ(c.code, key.code) << c.cursesKey;
    }
    EXPECT_FALSE(MapCursesKey(KEY_MOUSE).valid);
}

struct CharCase {
    char32_t typed;
    int code; // -1: dropped
};

TEST(KeyMapTest, TypedCharactersArriveInCodePage866) {
    const CharCase cases[] = {
        {U'М', 0x8C}, {U'Ж', 0x86}, {U'м', 0xAC}, {U'ё', 0xF1}, {U'M', 'M'}, {U'\r', 13},
        {U'\n', 10},  {3, 3},       {27, 27},     {127, 8},     {U'€', -1},  {U'╔', 0xC9},
    };
    for (const CharCase& c : cases) {
        TerminalKey key = MapTypedCharacter(c.typed);
        EXPECT_EQ(c.code >= 0, key.valid) << int(c.typed);
        if (c.code >= 0)
            EXPECT_EQ(c.code, key.code) << int(c.typed);
        EXPECT_FALSE(key.extended);
    }
}

TEST(KeyQueueTest, KeyPressedPeeksAndReadKeyTakesInOrder) {
    HeadlessType("a" + ExtendedKey(ScanCode::End));
    EXPECT_FALSE(KeyPressed()); // nothing typed until the program waits
    EXPECT_EQ('a', ReadKey());
    EXPECT_TRUE(KeyPressed());
    EXPECT_EQ(0, ReadKey());
    EXPECT_EQ(ScanCode::End, ReadKey());
    EXPECT_FALSE(KeyPressed());
}

TEST(LineReaderTest, EchoesEditsAndEndsOnEnter) {
    SetTextWindow(1, 1, 80, 25);
    GotoXY(5, 3);
    HeadlessTypeText("ИВАНОВ\b\bВА");
    HeadlessType(ExtendedKey(ScanCode::Left) + "\r");
    EXPECT_EQ("ИВАНВА"_cp, ReadLine());
    EXPECT_EQ("ИВАНВА  ", ScreenSlice(5, 12, 3));
    EXPECT_EQ(1, WhereX());
    EXPECT_EQ(4, WhereY());
}

TEST(LineReaderTest, EscClearsAndTheLineStopsAt126Characters) {
    HeadlessType("abc\x1b");
    HeadlessType(std::string(130, 'x') + "\r");
    std::string line = ReadLine();
    EXPECT_EQ(std::string(126, 'x'), line);
}

} // namespace
