// The PC's scan codes of the function keys with their modifiers and of Alt with a key.
#include <gtest/gtest.h>

#include "platform/scan_codes.h"

namespace {

// Table tests that hand FunctionKey and AltKey one key at a time and check the TypedKey that comes
// back. The sign of a row's scan decides what is checked: valid must be true just when scan is 0
// or more, and only then are extended and code compared. A row with -1 therefore demands a refusal
// and leaves the other two fields open.
struct FunctionCase {
    int number;
    KeyModifier modifier;
    int scan; // -1: no such key
};

TEST(ScanCodesTest, FunctionKeysAloneAndWithShiftCtrlAndAlt) {
    // The rows pin the ends of each run, because F11 and F12 do not follow F10: with Shift, F1 to
    // F10 run from 84 to 93, then F11 jumps to 135. Numbers 0 and 13 lie just outside the keys.
    const FunctionCase cases[] = {
        {1, KeyModifier::None, 59},    {10, KeyModifier::None, 68},   {11, KeyModifier::None, 133},
        {12, KeyModifier::None, 134},  {1, KeyModifier::Shift, 84},   {10, KeyModifier::Shift, 93},
        {11, KeyModifier::Shift, 135}, {12, KeyModifier::Shift, 136}, {1, KeyModifier::Ctrl, 94},
        {10, KeyModifier::Ctrl, 103},  {11, KeyModifier::Ctrl, 137},  {12, KeyModifier::Ctrl, 138},
        {1, KeyModifier::Alt, 104},    {10, KeyModifier::Alt, 113},   {11, KeyModifier::Alt, 139},
        {12, KeyModifier::Alt, 140},   {0, KeyModifier::None, -1},    {13, KeyModifier::Alt, -1},
    };
    for (const FunctionCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "F" << c.number << " modifier " << int(c.modifier));
        TypedKey key = FunctionKey(c.number, c.modifier);
        EXPECT_EQ(key.valid, c.scan >= 0);
        if (c.scan >= 0) {
            EXPECT_TRUE(key.extended);
            EXPECT_EQ(key.code, c.scan);
        }
    }
}

struct AltCase {
    char32_t key;
    int scan; // -1: no Alt key
};

// Every letter row in the PC's order, both cases, the digit row, and keys without one.
TEST(ScanCodesTest, AltWithLettersAndTheDigitRow) {
    // The digit 0 comes after 9 here (128, then 129), not before 1. Codes 8 and 127 share 14, and
    // Cyrillic й is refused.
    const AltCase cases[] = {
        {U'q', 16},  {U'w', 17},  {U'e', 18},  {U'r', 19},  {U't', 20},  {U'y', 21}, {U'u', 22},
        {U'i', 23},  {U'o', 24},  {U'p', 25},  {U'a', 30},  {U's', 31},  {U'd', 32}, {U'f', 33},
        {U'g', 34},  {U'h', 35},  {U'j', 36},  {U'k', 37},  {U'l', 38},  {U'z', 44}, {U'x', 45},
        {U'c', 46},  {U'v', 47},  {U'b', 48},  {U'n', 49},  {U'm', 50},  {U'Q', 16}, {U'M', 50},
        {U'1', 120}, {U'9', 128}, {U'0', 129}, {U'-', 130}, {U'=', 131}, {U'[', -1}, {U' ', -1},
        {U'й', -1},  {0, -1},     {127, 14},   {8, 14},
    };
    for (const AltCase& c : cases) {
        SCOPED_TRACE(int(c.key));
        TypedKey key = AltKey(c.key);
        EXPECT_EQ(key.valid, c.scan >= 0);
        if (c.scan >= 0) {
            EXPECT_TRUE(key.extended);
            EXPECT_EQ(key.code, c.scan);
        }
    }
}

} // namespace
