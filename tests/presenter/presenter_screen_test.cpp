// The presenter's screens at their pixels: pictures, grid, instructions, labels with the
// cursor strip, the ДАЛЕЕ button, the error screen, and what a press lands on.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <string_view>

#include "platform/font8x8.h"
#include "platform/graphics.h"
#include "platform/headless/headless_graphics.h"
#include "platform/pcx.h"
#include "presenter/screens.h"
#include "presenter/texts.h"
#include "tests/presenter/portrait_fixture.h"

namespace {

// True when the surface pixel at (x, y) is the glyph's pixel of text drawn at (left, top)
// with the magnification, i.e. what the 8x8 font says should be ink there.
bool InkOfText(std::string_view text, int left, int top, int scale, int x, int y) {
    // Integer division rounds towards zero, so a pixel just left of the text would still yield
    // column 0: with scale 4, left 60 and x 58, -2 / 4 is 0. That is why x and y are compared with
    // left and top directly, before column and row index anything.
    int column = (x - left) / scale, row = (y - top) / scale;
    if (x < left || y < top || row >= 8 || column >= int(text.size()) * 8)
        return false;
    // The cast keeps bytes above 127 from becoming negative indexes where char is signed; the
    // text's bytes index the font table directly.
    uint8_t glyphRow = Font8x8[uint8_t(text[std::size_t(column / 8)])][std::size_t(row)];
    // The high bit is the leftmost pixel. Column 10, for example, is the second character's third
    // pixel, tested with 0x80 >> 2 = 0x20.
    return (glyphRow & (0x80 >> (column % 8))) != 0;
}

// Every pixel of the rectangle is text ink (inkColor) exactly where the font has ink,
// and paper elsewhere; returns the first wrong pixel as text, or "".
std::string CheckTextArea(std::string_view text, int left, int top, int scale, int x1, int y1,
                          int x2, int y2, int inkColor, int paperColor) {
    // Rows are scanned from the top and each from the left, both ends included, so the pixel
    // reported is the topmost wrong one.
    for (int y = y1; y <= y2; ++y)
        for (int x = x1; x <= x2; ++x) {
            int want = InkOfText(text, left, top, scale, x, y) ? inkColor : paperColor;
            if (PixelAt(x, y) != want)
                return "pixel (" + std::to_string(x) + ", " + std::to_string(y) + ") is " +
                       std::to_string(PixelAt(x, y)) + ", wanted " + std::to_string(want);
        }
    // Callers compare this with "", so a failed expectation prints the offending pixel and both
    // colours.
    return "";
}

class PresenterScreen : public testing::Test {
  protected:
    // A failed ASSERT here keeps the test body from running. The portraits are written before
    // every test, which matters because one test deletes r62.pcx.
    void SetUp() override {
        InstallHeadlessGraphics();
        ASSERT_EQ(SelectDisplayType(PcxEgaDisplayType), 0);
        ASSERT_EQ(InitGraphics(), 0);
        ASSERT_EQ(WriteFixturePortraits(), 0);
    }
};

TEST_F(PresenterScreen, MainSeriesHasPicturesInTwoRowsGridAndInstructions) {
    ASSERT_TRUE(DrawMainSeries(4));

    // Four pictures to a row, with cells 160 wide and 170 high: i = 6 gives x = 320, y = 170.
    for (int i = 0; i < 8; ++i) {
        int x = (i % 4) * 160, y = (i / 4) * 170;
        EXPECT_EQ(PixelAt(x + 5, y + 3), SeriesColor(4)) << i;
        // Offset 149 is the picture's last column and row, and the white pixel expected at 150
        // fixes its width. Position colours count from 1 while i counts from 0.
        EXPECT_EQ(PixelAt(x + 149, y + 149), PositionColor(i + 1)) << i;
        EXPECT_EQ(PixelAt(x + 150, y + 100), ScreenColor::White) << "beside picture " << i;
    }
    // Grid lines three pixels wide: verticals down to 330, horizontals across at 160 and 330.
    for (int x : {160, 320, 480}) {
        // Row 165 lies below the horizontal line (159 to 161) and above the second row of pictures
        // at 170, so only a vertical line can be black here.
        for (int dx : {-1, 0, 1})
            EXPECT_EQ(PixelAt(x + dx, 165), ScreenColor::Black) << x + dx;
        EXPECT_EQ(PixelAt(x + 2, 165), ScreenColor::White);
        EXPECT_EQ(PixelAt(x, 331), ScreenColor::Black);
        EXPECT_EQ(PixelAt(x, 333), ScreenColor::White) << "verticals stop at the bottom line";
    }
    for (int y : {160, 330})
        for (int dy : {-1, 0, 1})
            EXPECT_EQ(PixelAt(639, y + dy), ScreenColor::Black) << y + dy;
    EXPECT_EQ(PixelAt(639, 158), ScreenColor::White);
    EXPECT_EQ(PixelAt(639, 332), ScreenColor::White);
    // The text is eight rows high, so rows 340 and 341 must be bare paper. The second line starts
    // at 342 and ends exactly on the last row, 349.
    EXPECT_EQ("", CheckTextArea(InstructionLine1, 10, 332, 1, 0, 332, 639, 341, 0, 15));
    EXPECT_EQ("", CheckTextArea(InstructionLine2, 10, 342, 1, 0, 342, 639, 349, 0, 15));
}

TEST_F(PresenterScreen, ComparativeSeriesFillsOnlyTheUpperPart) {
    // Colouring the whole surface first makes any pixel that the drawing leaves alone recognisable
    // afterwards.
    SetFillColor(ScreenColor::LightRed);
    FillBar(0, 0, 639, 349);
    SeriesRemaining remaining = {1, 2, 5, 7};

    ASSERT_TRUE(DrawComparativeSeries(2, remaining));

    for (int k = 0; k < 4; ++k) {
        EXPECT_EQ(PixelAt(k * 160 + 20, 5), SeriesColor(2));
        // The slot sets where a picture stands, while remaining[k] sets which one it is: slot 2
        // holds portrait 5, so position colour 6 is expected at x = 340.
        EXPECT_EQ(PixelAt(k * 160 + 20, 50), PositionColor(remaining[k] + 1));
    }
    EXPECT_EQ(PixelAt(480, 100), ScreenColor::Black);
    EXPECT_EQ(PixelAt(480, 163), ScreenColor::White) << "verticals end at the line at 160";
    EXPECT_EQ(PixelAt(600, 161), ScreenColor::Black);
    EXPECT_EQ("", CheckTextArea(InstructionLine1, 10, 162, 1, 0, 162, 639, 171, 0, 15));
    // The glyphs end at row 179; rows 180 to 190 must be blank white, which puts the strip's lower
    // edge just above the untouched row 191.
    EXPECT_EQ("", CheckTextArea(InstructionLine2, 10, 172, 1, 0, 172, 639, 190, 0, 15));
    EXPECT_EQ(PixelAt(0, 191), ScreenColor::LightRed) << "the lower part is left as it was";
    EXPECT_EQ(PixelAt(639, 349), ScreenColor::LightRed);
}

TEST_F(PresenterScreen, LabelsAreYellowBoxesWithTheMarkAndAStripUnderTheCursor) {
    // Only two marks are listed; the others are value-initialised, and the loop below reads all
    // eight.
    SeriesMarks marks = {PortraitMark::Liked, PortraitMark::Disliked};
    DrawMainLabels(marks, 5);

    for (int i = 0; i < 8; ++i) {
        SCOPED_TRACE(i);
        int x = (i % 4) * 160 + 130, y = (i / 4) * 170 + 140;
        // The box spans both corners, 31 x 21 pixels; the screen's edge cuts the right column.
        int right = std::min(x + 30, SurfaceWidth - 1);
        // For i = 3, x is 610 and the box would end at 640, so the cut costs it one column.
        EXPECT_EQ(PixelAt(right, y + 20), ScreenColor::Yellow);
        EXPECT_NE(PixelAt(x + 31, y + 10), ScreenColor::Yellow);
        EXPECT_NE(PixelAt(x + 10, y + 21), ScreenColor::Yellow);
        // The strip takes the box's first four columns, checked at its top and bottom rows. Cursor
        // 5 puts it in the second row, at x = 290, y = 310.
        int strip = i == 5 ? ScreenColor::LightBlue : ScreenColor::Yellow;
        for (int sx = x; sx <= x + 3; ++sx) {
            EXPECT_EQ(PixelAt(sx, y), strip);
            EXPECT_EQ(PixelAt(sx, y + 20), strip);
        }
        EXPECT_EQ(PixelAt(x + 4, y + 10), ScreenColor::Yellow);
        std::string_view label = MarkLabel(marks[std::size_t(i)]);
        EXPECT_EQ("", CheckTextArea(label, x + 5, y + 5, 1, x + 4, y, right, y + 20, 0, 14));
    }
}

TEST_F(PresenterScreen, RedrawnLabelReplacesTheOldOneAndMovesTheStrip) {
    SeriesRemaining remaining = {0, 3, 4, 6};
    SeriesMarks marks = {};
    marks[3] = PortraitMark::Disliked;
    // Nothing is cleared between the two calls, so ink or strip surviving from this first drawing
    // would show up in the checks below.
    DrawComparativeLabels(marks, remaining, 3);
    marks[3] = PortraitMark::None;
    DrawComparativeLabels(marks, remaining, 1);

    for (int k = 0; k < 4; ++k) {
        int x = k * 160 + 130;
        // The cursor argument counts slots, not portraits: 1 lights the second box, although that
        // slot holds portrait 3.
        EXPECT_EQ(PixelAt(x + 2, 150), k == 1 ? ScreenColor::LightBlue : ScreenColor::Yellow);
        EXPECT_EQ("", CheckTextArea(MarkLabel(PortraitMark::None), x + 5, 145, 1, x + 4, 140,
                                    std::min(x + 30, SurfaceWidth - 1), 160, 0, 14))
            << k;
    }
}

TEST_F(PresenterScreen, ErrorScreenIsTwoMagnifiedLinesOnBlack) {
    // A series is drawn first so that the error screen has something to wipe. The two areas
    // checked below together cover the whole surface, so no picture, grid or instruction pixel may
    // survive.
    DrawMainSeries(1);
    DrawErrorScreen();

    EXPECT_EQ("", CheckTextArea(ErrorLine1, 60, 110, 4, 0, 0, 639, 159, 12, 0));
    EXPECT_EQ("", CheckTextArea(ErrorLine2, 80, 160, 3, 0, 160, 639, 349, 9, 0));
}

TEST_F(PresenterScreen, SeriesScreenWithAMissingPictureStillDrawsTheOthers) {
    // This is series 6, position 2, whose cell must stay white at (180, 50). The later pictures
    // are still drawn, as position 8 shows, even though the call returns false.
    std::remove("r62.pcx");
    EXPECT_FALSE(DrawMainSeries(6));
    EXPECT_EQ(PixelAt(20, 50), PositionColor(1));
    EXPECT_EQ(PixelAt(180, 50), ScreenColor::White);
    EXPECT_EQ(PixelAt(500, 220), PositionColor(8));
    EXPECT_EQ(PixelAt(639, 160), ScreenColor::White) << "no grid for an incomplete screen";
}

TEST_F(PresenterScreen, APressLandsOnThePortraitWhoseCellItIsInAndNowhereElse) {
    // A portrait of -1 means that the press hits none.
    struct Case {
        Round round;
        int x, y;
        int portrait;
    };
    // The cases sit on both sides of each edge. A grid line at 160 covers 159 to 161, so 158 and
    // 162 are the nearest hits across, but downwards the next hit is 170, where the second row of
    // pictures starts.
    const Case cases[] = {
        {Round::Main, 0, 0, 0},
        {Round::Main, 80, 80, 0},
        {Round::Main, 158, 158, 0},
        {Round::Main, 159, 80, -1}, // the grid line between the first two
        {Round::Main, 161, 80, -1},
        {Round::Main, 162, 80, 1},
        {Round::Main, 479, 20, -1},
        {Round::Main, 482, 20, 3},
        {Round::Main, 80, 162, -1}, // between the rows
        {Round::Main, 80, 169, -1},
        {Round::Main, 80, 170, 4},
        {Round::Main, 625, 315, 7}, // the label box of the last portrait
        {Round::Main, 639, 328, 7},
        {Round::Main, 639, 329, -1}, // the line above the instructions
        {Round::Main, 300, 340, -1},
        {Round::Comparative, 80, 80, 0},
        {Round::Comparative, 600, 100, 3},
        {Round::Comparative, 320, 100, -1},
        {Round::Comparative, 80, 159, -1},
        {Round::Comparative, 80, 250, -1}, // the black lower part
        {Round::Comparative, 80, 175, -1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(PortraitAt(c.round, c.x, c.y), c.portrait)
            << (c.round == Round::Main ? "main " : "comparative ") << c.x << ", " << c.y;
    }
}

TEST_F(PresenterScreen, NextButtonSitsBesideTheFirstLineAndLeavesTheInstructionsWhole) {
    // Here top and bottom are the first and last rows of the round's instruction strip.
    struct Case {
        Round round;
        int top, bottom;
    };
    for (const Case& c : {Case{Round::Main, 332, 349}, Case{Round::Comparative, 162, 190}}) {
        SCOPED_TRACE(c.top);
        ASSERT_TRUE(c.round == Round::Main ? DrawMainSeries(1)
                                           : DrawComparativeSeries(1, {4, 5, 6, 7}));
        // Taken after the series and before the button, so that any difference found later comes
        // from the button alone.
        SurfaceRows before = GraphicsSurface();

        DrawNextButton(c.round);

        EXPECT_EQ("", CheckTextArea(NextButtonLabel, 594, c.top + 1, 1, 588, c.top, 639, c.top + 9,
                                    0, 14));
        // Nothing else changed: not the first line, not the second, not the pictures.
        for (int y = 0; y < SurfaceHeight; ++y)
            for (int x = 0; x < SurfaceWidth; ++x) {
                bool inButton = x >= 588 && y >= c.top && y <= c.top + 9;
                // Inside the button a pixel is compared with itself, since the label check above
                // already covers that area; only pixels outside are held to the earlier surface.
                // ASSERT stops at the first difference instead of reporting thousands.
                ASSERT_EQ(PixelAt(x, y), inButton ? PixelAt(x, y) : before[y][x]) << x << ", " << y;
            }
        EXPECT_EQ("", CheckTextArea(InstructionLine2, 10, c.top + 10, 1, 0, c.top + 10, 639,
                                    c.top + 17, 0, 15));

        // The button answers over the strip's right end, the second line's "End" included.
        for (int y = c.top - 2; y <= c.bottom + 2; ++y)
            for (int x : {561, 562, 600, 639}) {
                // The area that answers is larger than the box drawn: it starts at column 562
                // rather than 588 and runs down to the strip's bottom row rather than top + 9.
                EXPECT_EQ(OnNextButton(c.round, x, y), x >= 562 && y >= c.top && y <= c.bottom)
                    << x << ", " << y;
            }
    }
    // Each round accepts presses only in its own strip: row 340 belongs to the main screen's and
    // row 170 to the comparative one's.
    EXPECT_FALSE(OnNextButton(Round::Comparative, 600, 340));
    EXPECT_FALSE(OnNextButton(Round::Main, 600, 170));
}

} // namespace
