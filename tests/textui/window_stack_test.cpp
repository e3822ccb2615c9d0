// Framed windows: frames, titles, and the screen put back exactly.
#include <gtest/gtest.h>

#include <cstring>

#include "common/cp866.h"
#include "platform/headless/headless.h"
#include "platform/text_screen.h"
#include "textui/window_stack.h"

namespace {

// Checks that windows draw their frames and titles as expected and that closing them brings back
// each cell as well as the text window, cursor and attribute. The restore tests paint a pattern,
// take a snapshot, open and draw, close again and compare. The screen, the current window and the
// window stack are global, so the fixture empties the stack after each test. Screen positions are
// 1-based, while the edges kept in TextWindow are 0-based.
struct ScreenSnapshot {
    Cell cells[ScreenColumns * ScreenRows];
    WindowState state;
};

ScreenSnapshot Snapshot() {
    ScreenSnapshot shot;
    // The size copied is that of VideoMemory, so cells must stay as large as the whole screen.
    std::memcpy(shot.cells, VideoMemory, sizeof VideoMemory);
    shot.state = TextWindow;
    return shot;
}

// The first differing cell ends this helper, which keeps a bad restore from printing thousands of
// failures; the calling test still goes on.
void ExpectSameScreen(const ScreenSnapshot& before) {
    for (int i = 0; i < ScreenColumns * ScreenRows; ++i) {
        ASSERT_EQ(before.cells[i].ch, VideoMemory[i].ch) << "cell " << i;
        ASSERT_EQ(before.cells[i].attr, VideoMemory[i].attr) << "cell " << i;
    }
    EXPECT_EQ(before.state.left, TextWindow.left);
    EXPECT_EQ(before.state.top, TextWindow.top);
    EXPECT_EQ(before.state.right, TextWindow.right);
    EXPECT_EQ(before.state.bottom, TextWindow.bottom);
    EXPECT_EQ(before.state.cursorColumn, TextWindow.cursorColumn);
    EXPECT_EQ(before.state.cursorRow, TextWindow.cursorRow);
    EXPECT_EQ(before.state.attribute, TextWindow.attribute);
}

// Something on every cell, so a restore that misses one shows.
void PaintPattern() {
    // Letters repeat every 26 cells and attributes every 128. A row of 80 shifts the letters by 2,
    // so a row put back one line off does not match.
    for (int i = 0; i < ScreenColumns * ScreenRows; ++i)
        VideoMemory[i] = {uint8_t('A' + i % 26), uint8_t(i % 128)};
    // The window, cursor and attribute are all set to unusual values so that losing any of them
    // shows.
    SetTextWindow(3, 4, 60, 20);
    GotoXY(7, 5);
    SetTextAttr(0x1E);
}

class WindowStackTest : public testing::Test {
  protected:
    void TearDown() override {
        // PopWindow leaves a saved screen alone, so a loop on it would not end with one on top.
        while (WindowStack)
            RestoreScreen();
    }
};

TEST_F(WindowStackTest, VersionTitleIsPaddedThenCutToTheTopEdge) {
    // The title has 8 characters and gets a space on each side, making 10. Between the corners
    // there is room for 8, so the last two are cut and the name touches the right corner.
    OpenBox(10, 3, 2, 10, 0, 7, 14, " ВЕРСИЯ "_cp);
    EXPECT_EQ("╔  ВЕРСИЯ╗", ScreenSlice(2, 11, 10));
    EXPECT_EQ(0x07, AttrAt(2, 10));
    for (int x = 3; x <= 10; ++x)
        EXPECT_EQ(0x70, AttrAt(x, 10)) << x;
    EXPECT_EQ(0x07, AttrAt(11, 10));
    EXPECT_EQ("║        ║", ScreenSlice(2, 11, 11));
    EXPECT_EQ("╚════════╝", ScreenSlice(2, 11, 12));
    EXPECT_EQ(0x7E, AttrAt(3, 11));
    // Text goes inside the frame, from its top left cell.
    EXPECT_EQ(2, TextWindow.left); // 0-based: column 3, inside the frame
    EXPECT_EQ(10, TextWindow.top);
    EXPECT_EQ(1, WhereX());
    EXPECT_EQ(1, WhereY());
    EXPECT_EQ(8, WindowWidth());
    EXPECT_EQ(1, WindowHeight());
}

TEST_F(WindowStackTest, EmptyTitleIsTwoSpacesCentredInTheTitleColours) {
    OpenBox(80, 6, 1, 1, 1, 3, 14, "");
    EXPECT_EQ("══  ══", ScreenSlice(38, 43, 1));
    EXPECT_EQ(0x17, AttrAt(39, 1));
    EXPECT_EQ(0x71, AttrAt(40, 1));
    EXPECT_EQ(0x71, AttrAt(41, 1));
    EXPECT_EQ(0x17, AttrAt(42, 1));
}

TEST_F(WindowStackTest, FrameColourIsNotMasked) {
    OpenBox(6, 3, 1, 1, 15, 0, 7, "");
    // The frame attribute is the frame colour times 16 plus 7, and the title swaps the two. Colour
    // 15 gives 0xF7, with the top bit kept.
    EXPECT_EQ(0xF7, AttrAt(1, 1));
    EXPECT_EQ(0x7F, AttrAt(3, 1));
}

TEST_F(WindowStackTest, ThreeWindowsClosedInReverseLeaveTheScreenAsBefore) {
    PaintPattern();
    ScreenSnapshot before = Snapshot();
    OpenBox(20, 10, 5, 5, 1, 2, 15, "один");
    WriteText("text inside that wraps around the small window more than once");
    OpenBox(40, 8, 30, 12, 0, 4, 14, "два");
    OpenBox(80, 25, 1, 1, 3, 1, 7, "три");
    ClearWindow();
    // Windows must close in reverse order, since each one puts back what was on the screen when it
    // opened.
    PopWindow();
    PopWindow();
    PopWindow();
    ExpectSameScreen(before);
}

TEST_F(WindowStackTest, PopWindowOnAnEmptyStackChangesNothing) {
    PaintPattern();
    ScreenSnapshot before = Snapshot();
    PopWindow();
    RestoreScreen();
    ExpectSameScreen(before);
}

TEST_F(WindowStackTest, SaveAndRestoreScreenAroundArbitraryDrawing) {
    PaintPattern();
    OpenBox(30, 6, 10, 3, 1, 3, 15, "окно");
    ScreenSnapshot before = Snapshot();
    SaveScreen();
    EXPECT_EQ(80, WindowWidth());
    SetTextAttr(0x4F);
    ClearWindow();
    WriteText("anything at all");
    // PopWindow never takes a saved screen away.
    PopWindow();
    // Had PopWindow taken the saved screen, RestoreScreen below would act on the box instead.
    ASSERT_TRUE(WindowStack && WindowStack->wholeScreen);
    RestoreScreen();
    ExpectSameScreen(before);
}

TEST_F(WindowStackTest, RectangleOffTheScreenTakesTheCurrentWindow) {
    SetTextWindow(11, 6, 30, 10);
    // Column 90 and row 30 lie beyond the 80 by 25 screen, so the frame goes around the window set
    // above, columns 11 to 30 and rows 6 to 10.
    PushWindow(70, 20, 90, 30, "", 0x70, 0x07);
    EXPECT_EQ("╔", ScreenSlice(11, 11, 6));
    EXPECT_EQ("╝", ScreenSlice(30, 30, 10));
    PopWindow();
    EXPECT_EQ(10, TextWindow.left);
    EXPECT_EQ(29, TextWindow.right);
}

} // namespace
