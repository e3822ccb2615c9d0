// The text window: writing with wrap and scroll, control characters, clearing, deleting rows.
#include <gtest/gtest.h>

#include "platform/headless/headless.h"
#include "platform/text_screen.h"

namespace {

TEST(TextScreenTest, WritingWrapsAtTheRightEdgeAndScrollsAtTheBottom) {
    SetTextWindow(11, 6, 15, 7); // 5 columns, 2 rows
    SetTextAttr(0x1E);
    WriteText("abcdefgh");
    EXPECT_EQ("abcde", ScreenSlice(11, 15, 6));
    EXPECT_EQ("fgh  ", ScreenSlice(11, 15, 7));
    // A character in the last cell moves the cursor on at once: the window scrolls up and
    // the new bottom row is blank in the attribute of that moment.
    WriteText("ij");
    EXPECT_EQ("fghij", ScreenSlice(11, 15, 6));
    EXPECT_EQ("     ", ScreenSlice(11, 15, 7));
    EXPECT_EQ(1, WhereX());
    EXPECT_EQ(2, WhereY());
    SetTextAttr(0x2F);
    WriteText("k");
    EXPECT_EQ("k    ", ScreenSlice(11, 15, 7));
    EXPECT_EQ(0x2F, AttrAt(11, 7));
    EXPECT_EQ(0x1E, AttrAt(12, 7));
    // Nothing outside the window was touched.
    EXPECT_EQ(" ", ScreenSlice(10, 10, 6));
    EXPECT_EQ(" ", ScreenSlice(16, 16, 7));
    EXPECT_EQ(" ", ScreenSlice(11, 11, 8));
}

TEST(TextScreenTest, ControlCharactersMoveTheCursorAsOnThePc) {
    SetTextWindow(1, 1, 10, 3);
    WriteText("abc\rX");
    EXPECT_EQ("Xbc", ScreenSlice(1, 3, 1));
    WriteText("\nY");
    EXPECT_EQ("Y", ScreenSlice(2, 2, 2)); // line feed keeps the column
    WriteText("\b\b\b\bZ");
    EXPECT_EQ("Z", ScreenSlice(1, 1, 2)); // not past column 1
    WriteText("\a");
    EXPECT_EQ(2, WhereX());
    ASSERT_FALSE(HeadlessSoundLog().empty());
    EXPECT_EQ("bell", HeadlessSoundLog().back());
    EXPECT_EQ("ZY", ScreenSlice(1, 2, 2));
}

TEST(TextScreenTest, GotoOutsideTheWindowIsIgnored) {
    SetTextWindow(5, 5, 14, 9);
    GotoXY(3, 4);
    GotoXY(11, 1);
    GotoXY(0, 2);
    GotoXY(2, 6);
    EXPECT_EQ(3, WhereX());
    EXPECT_EQ(4, WhereY());
    SetTextWindow(0, 1, 81, 25);
    EXPECT_EQ(4, TextWindow.left);
}

TEST(TextScreenTest, ClearAndDeleteLineUseTheCurrentAttribute) {
    SetTextWindow(1, 1, 4, 3);
    WriteText("1111222233");
    GotoXY(3, 2);
    SetTextAttr(0x47);
    DeleteLine();
    EXPECT_EQ("1111", ScreenSlice(1, 4, 1));
    EXPECT_EQ("33  ", ScreenSlice(1, 4, 2));
    EXPECT_EQ("    ", ScreenSlice(1, 4, 3));
    EXPECT_EQ(0x47, AttrAt(4, 3));
    EXPECT_EQ(3, WhereX());
    ClearWindow();
    EXPECT_EQ("    ", ScreenSlice(1, 4, 1));
    EXPECT_EQ(0x47, AttrAt(1, 1));
    EXPECT_EQ(1, WhereX());
    EXPECT_EQ(1, WhereY());
}

} // namespace
