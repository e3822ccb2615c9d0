// Keys: the key queue and the line reader.
#include <gtest/gtest.h>

#include "common/cp866.h"
#include "platform/headless/headless.h"
#include "platform/keyboard.h"
#include "platform/text_screen.h"

namespace {

// Types scripted keys into the headless keyboard and checks what the program reads back. An
// extended key takes two reads, a zero and then its scan code. The line reader edits and echoes on
// the screen until Enter.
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

// Esc drops the typed "abc", and of the 130 letters after it the last four are refused.
TEST(LineReaderTest, EscClearsAndTheLineStopsAt126Characters) {
    HeadlessType("abc\x1b");
    HeadlessType(std::string(130, 'x') + "\r");
    std::string line = ReadLine();
    EXPECT_EQ(std::string(126, 'x'), line);
}

} // namespace
