// The PCX display: pictures from an independent encoder, damaged files, and the kit's calls.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "platform/file_faults.h"
#include "platform/graphics.h"
#include "platform/headless/headless_graphics.h"
#include "platform/pcx.h"
#include "tests/support/system_calls.h"

namespace {

const std::string FixtureDir = std::string(TAV_SOURCE_DIR) + "/tests/platform/fixtures/";

std::vector<uint8_t> ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteBytes(const std::string& path, const std::vector<uint8_t>& bytes) {
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

// A binary PPM in the 16 EGA colours, as colour indices.
struct IndexedPicture {
    int width = 0, height = 0;
    std::vector<uint8_t> pixels;
};

IndexedPicture ReadEgaPpm(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::string magic;
    int maxValue = 0;
    IndexedPicture picture;
    in >> magic >> picture.width >> picture.height >> maxValue;
    in.get();
    for (int i = 0; i < picture.width * picture.height; ++i) {
        Rgb rgb{uint8_t(in.get()), uint8_t(in.get()), uint8_t(in.get())};
        int index = -1;
        for (int c = 0; c < 16; ++c)
            if (EgaPalette[c].r == rgb.r && EgaPalette[c].g == rgb.g && EgaPalette[c].b == rgb.b)
                index = c;
        EXPECT_GE(index, 0) << path << " pixel " << i << " is not an EGA colour";
        picture.pixels.push_back(uint8_t(index));
    }
    return picture;
}

// The screen pixels under the picture placed at (left, top) agree with the picture, as
// far as the screen reaches; the pixels around it keep the sentinel colour.
void ExpectPictureOnScreen(const IndexedPicture& picture, int left, int top, uint8_t sentinel) {
    int mismatches = 0;
    for (int y = top - 1; y <= top + picture.height && y < SurfaceHeight; ++y)
        for (int x = left - 1; x <= left + picture.width && x < SurfaceWidth; ++x) {
            if (x < 0 || y < 0)
                continue;
            bool inside =
                x >= left && x < left + picture.width && y >= top && y < top + picture.height;
            uint8_t expected =
                inside ? picture.pixels[size_t((y - top) * picture.width + (x - left))] : sentinel;
            if (PixelAt(x, y) != expected && ++mismatches <= 5)
                ADD_FAILURE() << "pixel " << x << "," << y << " is " << int(PixelAt(x, y))
                              << ", expected " << int(expected);
        }
    EXPECT_EQ(mismatches, 0);
}

class PcxTest : public testing::Test {
  protected:
    void SetUp() override {
        InstallHeadlessGraphics();
        ASSERT_EQ(SelectDisplayType(PcxEgaDisplayType), 0);
        ASSERT_EQ(InitGraphics(), 0);
        ASSERT_EQ(SetPcxVideoMode(1), 0);
        SetFillColor(13);
        FillBar(0, 0, SurfaceWidth - 1, SurfaceHeight - 1);
    }
};

struct EncodedCase {
    const char* pcx;
    const char* source;
    int x, y;
    int expectedLeft; // x counts in whole bytes of 8 pixels
};

// Files written by netpbm's ppmtopcx (see fixtures/make-fixtures.sh).
constexpr EncodedCase EncodedCases[] = {
    {"mixed-planes.pcx", "mixed.ppm", 16, 5, 16},
    {"mixed-planes.pcx", "mixed.ppm", 21, 40, 16},
    {"mixed-packed.pcx", "mixed.ppm", 160, 170, 160},
    {"mixed-packed.pcx", "mixed.ppm", 7, 0, 0},
    {"wide-planes.pcx", "wide.ppm", 0, 100, 0},
    // Partly off the right and the bottom edge: what is on screen is drawn, nothing else.
    {"wide-planes.pcx", "wide.ppm", 480, 344, 480},
    {"mixed-packed.pcx", "mixed.ppm", 624, 340, 624},
};

TEST_F(PcxTest, IndependentlyEncodedPicturesShowTheirSourcePixels) {
    for (const EncodedCase& c : EncodedCases) {
        SCOPED_TRACE(std::string(c.pcx) + " at " + std::to_string(c.x) + "," + std::to_string(c.y));
        SetUp();
        ASSERT_EQ(DisplayPcxFile((FixtureDir + c.pcx).c_str(), c.x, c.y), 0);
        ExpectPictureOnScreen(ReadEgaPpm(FixtureDir + c.source), c.expectedLeft, c.y, 13);
    }
}

TEST_F(PcxTest, ThePaletteInTheFileIsNotApplied) {
    std::vector<uint8_t> file = ReadBytes(FixtureDir + "mixed-planes.pcx");
    for (int i = 16; i < 64; ++i)
        file[size_t(i)] = uint8_t(255 - file[size_t(i)]);
    ASSERT_EQ(DecodePcx(file, 8, 8), 0);
    ExpectPictureOnScreen(ReadEgaPpm(FixtureDir + "mixed.ppm"), 8, 8, 13);
}

// A hand-made 16-colour header: planar or packed, with the given size and line length.
std::vector<uint8_t> Header(int planes, int bits, int width, int height, int bytesPerLine) {
    std::vector<uint8_t> h(128, 0);
    h[0] = 10;
    h[1] = 5;
    h[2] = 1;
    h[3] = uint8_t(bits);
    h[8] = uint8_t((width - 1) & 0xFF);
    h[9] = uint8_t((width - 1) >> 8);
    h[10] = uint8_t((height - 1) & 0xFF);
    h[11] = uint8_t((height - 1) >> 8);
    h[65] = uint8_t(planes);
    h[66] = uint8_t(bytesPerLine & 0xFF);
    h[67] = uint8_t(bytesPerLine >> 8);
    return h;
}

// A packed 4 x 2 picture written by hand: rows "12 34" and "56 78" (two pixels a byte),
// the second row as one run of two bytes.
TEST_F(PcxTest, PackedPictureWithARunCrossingNothing) {
    std::vector<uint8_t> file = Header(1, 4, 4, 2, 2);
    file.insert(file.end(), {0x12, 0x34, 0xC2, 0x56});
    ASSERT_EQ(DecodePcx(file, 0, 0), 0);
    EXPECT_EQ(SurfaceRegionText(0, 0, 4, 2), "1234D\n5656D\nDDDDD\n");
}

// A run that goes on into the next rows, as some writers store them, and a run of none.
TEST_F(PcxTest, RunsCrossRowsAndEmptyRunsTakeNothing) {
    std::vector<uint8_t> file = Header(1, 4, 2, 4, 1);
    file.insert(file.end(), {0xC3, 0x12, 0xC0, 0x77, 0x34});
    ASSERT_EQ(DecodePcx(file, 0, 0), 0);
    EXPECT_EQ(SurfaceRegionText(0, 0, 2, 4), "12D\n12D\n12D\n34D\nDDD\n");
}

// Four planes, two lines of 8 pixels: plane n carries bit n of each colour, and bit 7 of a
// plane byte is the leftmost pixel, so these bytes spell the colours 0 to 15 in order.
// A byte of 0xC0 or more can only be stored as a run, here one of length 1.
TEST_F(PcxTest, PlanarBitsBuildTheColourIndex) {
    std::vector<uint8_t> file = Header(4, 1, 8, 2, 1);
    file.insert(file.end(), {0x55, 0x33, 0x0F, 0x00, 0x55, 0x33, 0x0F, 0xC1, 0xFF});
    ASSERT_EQ(DecodePcx(file, 0, 0), 0);
    EXPECT_EQ(SurfaceRegionText(0, 0, 7, 1), "01234567\n89ABCDEF\n");
}

std::vector<uint8_t> Cut(std::vector<uint8_t> bytes, size_t size) {
    bytes.resize(size);
    return bytes;
}

std::vector<uint8_t> WithByte(std::vector<uint8_t> bytes, size_t at, uint8_t value) {
    bytes[at] = value;
    return bytes;
}

std::vector<uint8_t> Appended(std::vector<uint8_t> bytes, std::initializer_list<uint8_t> more) {
    bytes.insert(bytes.end(), more);
    return bytes;
}

struct DamagedCase {
    const char* name;
    std::vector<uint8_t> bytes;
    int expected;
};

std::vector<DamagedCase> DamagedCases() {
    std::vector<uint8_t> good = ReadBytes(FixtureDir + "mixed-planes.pcx");
    std::vector<uint8_t> huge = Header(4, 1, 65535, 65535, 8192); // 65536 x 65536 pixels
    huge.push_back(0x00);
    return {
        {"empty", {}, PcxResult::CannotRead},
        {"only the first byte", {10}, PcxResult::CannotRead},
        {"header cut short", Cut(good, 100), PcxResult::CannotRead},
        {"no picture data", Cut(good, 128), PcxResult::CannotRead},
        {"picture data cut short", Cut(good, good.size() - 20), PcxResult::CannotRead},
        {"run count without its byte", Appended(Header(1, 4, 2, 1, 1), {0xC1}),
         PcxResult::CannotRead},
        {"first byte not 10", WithByte(good, 0, 11), PcxResult::NotPcx},
        {"a PNG", {0x89, 'P', 'N', 'G', 13, 10, 26, 10}, PcxResult::NotPcx},
        {"not run-length encoded", WithByte(good, 2, 0), PcxResult::NotPcx},
        {"three planes", WithByte(good, 65, 3), PcxResult::NotPcx},
        {"256 colours", Header(1, 8, 4, 4, 4), PcxResult::NotPcx},
        {"four planes of two bits", Header(4, 2, 4, 4, 2), PcxResult::NotPcx},
        {"monochrome", Header(1, 1, 8, 8, 2), PcxResult::NotPcx},
        {"zero planes", Header(0, 1, 8, 8, 2), PcxResult::NotPcx},
        {"lines shorter than the width", Header(4, 1, 37, 4, 4), PcxResult::NotPcx},
        {"no bytes per line", Header(1, 4, 1, 1, 0), PcxResult::NotPcx},
        {"right edge before left edge", WithByte(WithByte(good, 4, 0x30), 8, 0x10),
         PcxResult::NotPcx},
        {"bottom edge before top edge", WithByte(good, 6, 0x30), PcxResult::NotPcx},
        {"huge declared size, little data", huge, PcxResult::CannotRead},
    };
}

TEST_F(PcxTest, DamagedFilesGiveTheirResultAndWriteNothingBadly) {
    for (const DamagedCase& c : DamagedCases()) {
        SCOPED_TRACE(c.name);
        WriteBytes("damaged.pcx", c.bytes);
        EXPECT_EQ(DisplayPcxFile("damaged.pcx", 0, 0), c.expected);
        EXPECT_EQ(DecodePcx(c.bytes, 632, 349), c.expected);
    }
}

TEST_F(PcxTest, MissingOrUnreadableFiles) {
    EXPECT_EQ(DisplayPcxFile("r35.pcx", 0, 0), PcxResult::CannotOpen);
    // Only a regular file is opened: a directory or a FIFO in its place is never read.
    ASSERT_TRUE(std::filesystem::create_directory("r11.pcx"));
    EXPECT_EQ(DisplayPcxFile("r11.pcx", 0, 0), PcxResult::CannotOpen);
    ASSERT_TRUE(MakeFifo("r12.pcx"));
    EXPECT_EQ(DisplayPcxFile("r12.pcx", 0, 0), PcxResult::CannotOpen);
    WriteBytes("r13.pcx", std::vector<uint8_t>(200, 0x0A));
    InjectFileFaultOn(FileOperation::Read, 1, IoResult{EIO});
    EXPECT_EQ(DisplayPcxFile("r13.pcx", 0, 0), PcxResult::CannotRead);
    InjectFileFault(0, IoOk);
}

// A picture far wider and taller than the screen: what fits is drawn, the rest only decoded.
TEST_F(PcxTest, HugePictureFillsTheScreenAndIsCutAtItsEdges) {
    constexpr int BytesPerLine = 8192, Rows = 400;
    std::vector<uint8_t> file = Header(4, 1, 65535, Rows, BytesPerLine);
    for (int row = 0; row < Rows; ++row)
        for (int left = BytesPerLine * 4; left > 0; left -= 63) {
            file.push_back(uint8_t(0xC0 | std::min(left, 63)));
            file.push_back(row % 2 ? 0xFF : 0x00);
        }
    ASSERT_EQ(DecodePcx(file, 0, 0), 0);
    EXPECT_EQ(SurfaceRegionText(636, 0, 639, 1), "0000\nFFFF\n");
    EXPECT_EQ(SurfaceRegionText(0, 348, 3, 349), "0000\nFFFF\n");
}

// The one operation the presenter needs of the kit's display types and mode switch.
TEST(PcxKit, DisplayTypesAndVideoModes) {
    InstallHeadlessGraphics();
    struct TypeCase {
        int type, expected;
    };
    for (TypeCase c : {TypeCase{-1, -6}, {0, 0}, {5, 0}, {21, 0}, {22, -6}})
        EXPECT_EQ(SelectDisplayType(c.type), c.expected) << "type " << c.type;
    EXPECT_EQ(SetPcxVideoMode(2), PcxResult::WrongMode);
    EXPECT_EQ(SetPcxVideoMode(-1), PcxResult::WrongMode);

    InitPcxKit();
    EXPECT_EQ(SetPcxVideoMode(1), PcxResult::NoDisplayType);
    EXPECT_EQ(DisplayPcxFile((FixtureDir + "mixed-planes.pcx").c_str(), 0, 0),
              PcxResult::NoDisplayType);
}

TEST(PcxKit, SwitchingOnAfterTheGraphicsStartLeavesTheScreenAlone) {
    InstallHeadlessGraphics();
    ASSERT_EQ(SelectDisplayType(5), 0);
    ASSERT_EQ(InitGraphics(), 0);
    SetFillColor(15);
    FillBar(0, 0, 639, 349);
    EXPECT_EQ(SetPcxVideoMode(1), 0);
    EXPECT_EQ(PixelAt(320, 175), 15);
    EXPECT_EQ(HeadlessGraphicsOpenCount(), 1);

    EXPECT_EQ(SetPcxVideoMode(0), 0); // text mode again: the display is handed back
    EXPECT_FALSE(GraphicsOpen());
    EXPECT_EQ(HeadlessGraphicsCloseCount(), 1);
    EXPECT_EQ(DisplayPcxFile((FixtureDir + "mixed-planes.pcx").c_str(), 0, 0),
              PcxResult::WrongMode);
}

TEST(PcxKit, SwitchingOnWithoutADisplayOrWithAnotherType) {
    InstallHeadlessGraphics();
    ASSERT_EQ(SelectDisplayType(5), 0);
    HeadlessFailGraphicsInit(true);
    EXPECT_EQ(SetPcxVideoMode(1), PcxResult::WrongMode);
    HeadlessFailGraphicsInit(false);
    EXPECT_EQ(SetPcxVideoMode(1), 0); // opens the display itself
    EXPECT_TRUE(GraphicsOpen());

    ASSERT_EQ(SelectDisplayType(3), 0); // known, but not one this display can show
    EXPECT_EQ(DisplayPcxFile((FixtureDir + "mixed-planes.pcx").c_str(), 0, 0),
              PcxResult::WrongMode);
}

} // namespace
