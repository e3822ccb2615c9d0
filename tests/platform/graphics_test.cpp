// The graphics surface: initialisation results, bars, thick lines, magnified text, PNG output.
#include <gtest/gtest.h>

#include <png.h>

#include <cerrno>
#include <string>
#include <vector>

#include "common/cp866.h"
#include "platform/graphics.h"
#include "platform/headless/headless_graphics.h"

namespace {

class GraphicsTest : public testing::Test {
  protected:
    // Runs before each test of the fixture, which therefore starts on a fresh display and a black
    // surface. If the ASSERT fails, GoogleTest skips the test body.
    void SetUp() override {
        InstallHeadlessGraphics();
        ASSERT_EQ(InitGraphics(), 0);
    }
};

// Pixel art: '#' becomes the drawing colour, '.' the background, one row a line.
std::string Art(std::vector<std::string> rows, char ink, char paper) {
    // Builds the form SurfaceRegionText returns, one hex digit a pixel and a line end after each
    // row, so the two compare as strings. The rows were passed by value and are rewritten in
    // place.
    std::string text;
    for (std::string& row : rows) {
        for (char& c : row)
            c = c == '#' ? ink : paper;
        text += row + '\n';
    }
    return text;
}

void FillWith(int color) {
    SetFillColor(color);
    // Both corners belong to the bar, hence the - 1. The fill colour stays changed afterwards.
    FillBar(0, 0, SurfaceWidth - 1, SurfaceHeight - 1);
}

TEST(GraphicsInit, OpensTheDisplayAndStartsBlack) {
    InstallHeadlessGraphics();
    // Lit before the start, so that the black pixel below is the work of InitGraphics.
    GraphicsSurface()[10][10] = 9;
    EXPECT_EQ(InitGraphics(), 0);
    EXPECT_EQ(GraphResult(), 0);
    EXPECT_TRUE(GraphicsOpen());
    EXPECT_EQ(PixelAt(10, 10), 0);
    EXPECT_EQ(HeadlessGraphicsOpenCount(), 1);
    CloseGraphics();
    EXPECT_FALSE(GraphicsOpen());
    EXPECT_EQ(HeadlessGraphicsCloseCount(), 1);
}

TEST(GraphicsInit, FailsWithANegativeResultWhenNoDisplayOpens) {
    InstallHeadlessGraphics();
    HeadlessFailGraphicsInit(true);
    // The result is given twice, as the return value and through GraphResult, and both must be
    // negative.
    EXPECT_LT(InitGraphics(), 0);
    EXPECT_LT(GraphResult(), 0);
    EXPECT_FALSE(GraphicsOpen());

    InstallGraphics(GraphicsHooks{}); // a program that installed no display at all
    EXPECT_EQ(InitGraphics(), GraphicsResult::NotDetected);
}

TEST_F(GraphicsTest, BarFillsBothCornersInTheFillColourOnly) {
    SetFillColor(14);
    FillBar(10, 20, 13, 22);
    SetFillColor(9);
    // Covers columns 11 to 12 and rows 21 to 22. The region below starts at (9, 19), so these are
    // the third and fourth characters of its third and fourth rows.
    FillBar(12, 22, 11, 21); // corners given the other way round
    EXPECT_EQ(SurfaceRegionText(9, 19, 14, 23), "000000\n"
                                                "0EEEE0\n"
                                                "0E99E0\n"
                                                "0E99E0\n"
                                                "000000\n");
}

TEST_F(GraphicsTest, BarIsCutAtTheScreenEdges) {
    SetFillColor(15);
    // Of columns and rows -5 to 1 only 0 and 1 are on the screen, which leaves a square of 2 x 2
    // pixels; the next bar leaves the same at the opposite corner.
    FillBar(-5, -5, 1, 1);
    FillBar(638, 348, 900, 900);
    EXPECT_EQ(SurfaceRegionText(0, 0, 2, 2), "FF0\nFF0\n000\n");
    EXPECT_EQ(SurfaceRegionText(637, 347, 639, 349), "000\n0FF\n0FF\n");
}

TEST_F(GraphicsTest, ThickLinesAreThreePixelsAcrossTheirDirection) {
    SetDrawColor(12);
    // Widened by one pixel to each side but not lengthened: row 3 becomes rows 2 to 4 over columns
    // 3 to 6. The upright line at column 10 likewise covers columns 9 to 11 over rows 1 to 4.
    DrawThickLine(3, 3, 6, 3);
    SetDrawColor(9);
    DrawThickLine(10, 1, 10, 4);
    EXPECT_EQ(SurfaceRegionText(1, 0, 12, 5), "000000000000\n"
                                              "000000009990\n"
                                              "00CCCC009990\n"
                                              "00CCCC009990\n"
                                              "00CCCC009990\n"
                                              "000000000000\n");
}

TEST_F(GraphicsTest, ThickLineAlongTheEdgeDrawsWhatIsOnScreen) {
    SetDrawColor(15);
    DrawThickLine(0, 0, 639, 0);
    // Drawn from bottom to top. Its columns would be 638 to 640, and 640 is cut; the line before
    // loses row -1 in the same way.
    DrawThickLine(639, 349, 639, 300);
    EXPECT_EQ(SurfaceRegionText(0, 0, 1, 2), "FF\nFF\n00\n");
    EXPECT_EQ(SurfaceRegionText(636, 348, 639, 349), "00FF\n00FF\n");
}

TEST_F(GraphicsTest, TextDrawsOnlyTheGlyphPixels) {
    // A background other than black, so that a glyph cell painted black behind the letter would
    // show.
    FillWith(7);
    SetDrawColor(12);
    DrawText(3, 2, "A", 1);
    EXPECT_EQ(SurfaceRegionText(3, 2, 10, 9), Art({".#####..", "##...##.", "##...##.", "#######.",
                                                   "##...##.", "##...##.", "##...##.", "........"},
                                                  'C', '7'));
    EXPECT_EQ(SurfaceRegionText(2, 1, 2, 1), "7\n");
}

TEST_F(GraphicsTest, CyrillicTextUsesTheCodePageGlyphs) {
    SetDrawColor(15);
    DrawText(0, 0, "Д"_cp, 1);
    // This letter also fills the bottom row, which the "A" above leaves blank, so a lost or
    // shifted row would show.
    EXPECT_EQ(SurfaceRegionText(0, 0, 7, 7), Art({".######.", ".##..##.", ".##..##.", ".##..##.",
                                                  ".##..##.", ".##..##.", "########", "##....##"},
                                                 'F', '0'));
}

// Each pixel of the plain glyph becomes a square of magnification x magnification, and the
// next character starts 8 x magnification pixels further on.
TEST_F(GraphicsTest, MagnifiedTextScalesEveryGlyphPixel) {
    for (int magnification : {3, 4}) {
        SCOPED_TRACE(magnification);
        FillWith(14);
        SetDrawColor(0);
        std::string_view text = "НЕТ"_cp;
        // The plain text in the corner is the reference for the enlarged copy; at (40, 20) the
        // copy does not overlap its 24 x 8 pixels.
        DrawText(0, 0, text, 1);
        DrawText(40, 20, text, magnification);
        // Integer division maps each enlarged pixel back to the plain one. At magnification 3 the
        // offset (7, 4) belongs to plain pixel (2, 1).
        for (int y = 0; y < 8 * magnification; ++y)
            for (int x = 0; x < 24 * magnification; ++x)
                ASSERT_EQ(PixelAt(40 + x, 20 + y), PixelAt(x / magnification, y / magnification))
                    << "at " << x << "," << y;
        EXPECT_EQ(PixelAt(39, 20 + 4), 14);
        // The row just above the text must keep the background. Both end columns count, hence 24 x
        // magnification + 1 characters.
        EXPECT_EQ(SurfaceRegionText(40, 19, 40 + 24 * magnification, 19),
                  std::string(size_t(24 * magnification + 1), 'E') + '\n');
    }
}

TEST_F(GraphicsTest, TextRunningOffTheScreenIsCut) {
    SetDrawColor(15);
    // The corner pixel is at offset (9, 9), which at magnification 4 is glyph pixel (2, 2), a lit
    // one. The second letter would start at column 662, so the other three lie wholly off the
    // screen.
    DrawText(630, 340, "ДДДД"_cp, 4);
    EXPECT_EQ(PixelAt(639, 349), 15); // the glyph's lower right pixel, magnified
}

TEST_F(GraphicsTest, ClearDeviceBlanksEverything) {
    FillWith(3);
    ClearDevice();
    // Counts over the whole surface, so a single pixel left in colour 3 fails the test.
    int lit = 0;
    for (const auto& row : GraphicsSurface())
        for (uint8_t pixel : row)
            lit += pixel != 0;
    EXPECT_EQ(lit, 0);
}

TEST_F(GraphicsTest, PngHoldsTheSurfaceThroughTheEgaPalette) {
    SetFillColor(9);
    // Single pixels in opposite corners and different colours: a flipped or mirrored picture would
    // not match.
    FillBar(0, 0, 0, 0);
    SetFillColor(14);
    FillBar(639, 349, 639, 349);
    ASSERT_EQ(WriteSurfacePng("screen.png"), 0);

    png_image image = {};
    // libpng's simplified reader needs the structure zeroed and its version set before the first
    // call.
    image.version = PNG_IMAGE_VERSION;
    ASSERT_NE(png_image_begin_read_from_file(&image, "screen.png"), 0);
    // Set after the header is read, because that call stores the file's own format, and before
    // PNG_IMAGE_SIZE, which depends on the format.
    image.format = PNG_FORMAT_RGB;
    std::vector<uint8_t> rgb(PNG_IMAGE_SIZE(image));
    ASSERT_NE(png_image_finish_read(&image, nullptr, rgb.data(), 0, nullptr), 0);
    ASSERT_EQ(image.width, 640u);
    ASSERT_EQ(image.height, 350u);
    // Three bytes a pixel: colour 9 comes out as light blue, and its right neighbour is still
    // black.
    EXPECT_EQ(std::vector<uint8_t>(rgb.begin(), rgb.begin() + 6),
              (std::vector<uint8_t>{0x55, 0x55, 0xFF, 0, 0, 0}));
    EXPECT_EQ(std::vector<uint8_t>(rgb.end() - 3, rgb.end()),
              (std::vector<uint8_t>{0xFF, 0xFF, 0x55}));
}

TEST_F(GraphicsTest, PngToAMissingFolderReportsTheError) {
    // A failure comes back as the errno value, where success is 0.
    EXPECT_EQ(WriteSurfacePng("no/such/folder/screen.png"), ENOENT);
}

} // namespace
