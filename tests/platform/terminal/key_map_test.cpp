// Alt keys on a terminal: Esc with a key behind it, or the key with the meta bit, become
// the PC's 0 and scan code of Alt with that key.
#include <gtest/gtest.h>

#include "platform/terminal/key_map.h"

namespace {

struct AltCase {
    char32_t key;
    int scan; // -1: no Alt key
};

TEST(AltKeyTest, LettersAndDigitsGiveTheScanCodesOfTheirKeys) {
    const AltCase cases[] = {
        {U'q', 16}, {U'p', 25}, {U'a', 30},  {U'l', 38},  {U'z', 44},  {U'm', 50},  {U'b', 48},
        {U'B', 48}, {U'h', 35}, {U'1', 120}, {U'9', 128}, {U'0', 129}, {U'-', 130}, {U'=', 131},
        {U'й', 16}, {U'З', 25}, {U'ф', 30},  {U'д', 38},  {U'я', 44},  {U'И', 48},  {U'ь', 50},
        {U'ж', -1}, {U'ё', -1}, {U'[', -1},  {U' ', -1},  {27, -1},    {U'\r', -1},
    };
    for (const AltCase& c : cases) {
        TerminalKey key = MapAltKey(c.key);
        EXPECT_EQ(c.scan >= 0, key.valid) << int(c.key);
        if (c.scan >= 0) {
            EXPECT_TRUE(key.extended) << int(c.key);
            EXPECT_EQ(c.scan, key.code) << int(c.key);
        }
    }
}

TEST(AltKeyTest, TheMetaBitGivesAltUnlessTheCharacterCanBeShown) {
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
        TerminalKey key = MapTypedCharacter(c.key);
        EXPECT_EQ(c.scan >= 0, key.extended) << int(c.key);
        if (c.scan >= 0) {
            EXPECT_EQ(c.scan, key.code) << int(c.key);
        }
    }
    EXPECT_EQ(0xF8, MapTypedCharacter(0x80 + U'0').code);
}

} // namespace
