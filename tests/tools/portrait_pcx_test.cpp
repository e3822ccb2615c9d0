// The PCX encoder: header fields, plane and bit order, and run-length encoding by plane line.
#include <gtest/gtest.h>

#include <cerrno>
#include <cstdio>
#include <vector>

#include "tools/portrait_pcx.h"

namespace {

// Encodes small pictures whose bytes can be worked out by hand and compares header and image data
// with them. Filled makes a picture of one colour, ImageData drops the header, and Word reads a
// two-byte header field. The image data goes row by row, with the four planes of a row one after
// another, and the last test checks that the written file holds the same bytes.
IndexedPicture Filled(int width, int height, uint8_t color) {
    return {width, height, std::vector<uint8_t>(size_t(width) * size_t(height), color)};
}

std::vector<uint8_t> ImageData(const IndexedPicture& picture) {
    std::vector<uint8_t> file = EncodePcx(picture);
    return {file.begin() + PcxHeaderSize, file.end()};
}

// The low byte comes first.
int Word(const std::vector<uint8_t>& file, size_t at) {
    return file[at] | file[at + 1] << 8;
}

TEST(PcxEncoder, HeaderDescribesFourPlanesOfOneBitWithTheEgaPalette) {
    std::vector<uint8_t> file = EncodePcx(Filled(13, 2, 0));
    ASSERT_GE(file.size(), size_t(PcxHeaderSize));
    EXPECT_EQ(10, file[0]);
    EXPECT_EQ(5, file[1]);
    EXPECT_EQ(1, file[2]);
    EXPECT_EQ(1, file[3]);
    EXPECT_EQ(0, Word(file, 4));
    EXPECT_EQ(0, Word(file, 6));
    // The header holds the last column and row, not the size, so 13 by 2 pixels give 12 and 1.
    EXPECT_EQ(12, Word(file, 8));
    EXPECT_EQ(1, Word(file, 10));
    EXPECT_EQ(4, file[65]);
    EXPECT_EQ(2, Word(file, 66)); // 13 pixels need 2 bytes, an even count already
    EXPECT_EQ(1, Word(file, 68));
    for (size_t i = 0; i < 16; ++i) {
        EXPECT_EQ(PortraitPalette[i].r, file[16 + 3 * i]) << "colour " << i;
        EXPECT_EQ(PortraitPalette[i].g, file[17 + 3 * i]) << "colour " << i;
        EXPECT_EQ(PortraitPalette[i].b, file[18 + 3 * i]) << "colour " << i;
    }
}

TEST(PcxEncoder, BytesPerPlaneLineAreWholeBytesRoundedUpToEven) {
    // 17 pixels need 3 bytes, which become 4; 161 need 21, which become 22.
    const int cases[][2] = {{1, 2}, {8, 2}, {16, 2}, {17, 4}, {24, 4}, {160, 20}, {161, 22}};
    for (const auto& c : cases)
        EXPECT_EQ(c[1], PcxBytesPerPlaneLine(c[0])) << "width " << c[0];
}

TEST(PcxEncoder, PlaneNHoldsBitNOfEachIndexLeftmostPixelInTheHighBit) {
    // Bit 0 of the indices 0 to 7 alternates, giving 0x55 in plane 0. Plane 3 is empty, so its
    // byte and the padding join into the run 0xC2 0x00.
    IndexedPicture picture{8, 1, {0, 1, 2, 3, 4, 5, 6, 7}};
    // Per plane: the 8 pixels, then the padding byte that makes the line even.
    std::vector<uint8_t> expected = {0x55, 0x00, 0x33, 0x00, 0x0F, 0x00, 0xC2, 0x00};
    EXPECT_EQ(expected, ImageData(picture));

    // The ninth pixel opens the second byte.
    IndexedPicture eights{9, 1, {8, 0, 0, 0, 0, 0, 0, 0, 8}};
    expected = {0xC2, 0x00, 0xC2, 0x00, 0xC2, 0x00, 0xC2, 0x80};
    EXPECT_EQ(expected, ImageData(eights));
}

struct RunCase {
    const char* what;
    IndexedPicture picture;
    std::vector<uint8_t> expected;
};

// A run is 0xC0 plus its length, then the byte. 160 white pixels are 20 bytes a plane, hence 0xD4;
// 70 bytes exceed the limit of 63 and split into 63 (0xFF) and 7 (0xC7).
TEST(PcxEncoder, RunsStayWithinOnePlaneLineAndEscapeHighBytes) {
    auto repeat = [](std::vector<uint8_t> part, int times) {
        std::vector<uint8_t> all;
        for (int i = 0; i < times; ++i)
            all.insert(all.end(), part.begin(), part.end());
        return all;
    };
    std::vector<uint8_t> leadingPair(16, 0);
    // Plane 0 starts with 0xC0, which a reader would take for a run count if it stood alone, so it
    // is written as 0xC1 0xC0.
    leadingPair[0] = leadingPair[1] = 1; // plane 0 byte 0b11000000
    const RunCase cases[] = {
        {"a white row of 160 is one run per plane", Filled(160, 1, 15), repeat({0xD4, 0xFF}, 4)},
        {"a run of 70 bytes splits at 63", Filled(560, 1, 15), repeat({0xFF, 0xFF, 0xC7, 0xFF}, 4)},
        {"a black picture breaks its runs at every plane and row", Filled(16, 2, 0),
         repeat({0xC2, 0x00}, 8)},
        {"a lone byte with both high bits set is written as a run of one",
         IndexedPicture{16, 1, leadingPair},
         {0xC1, 0xC0, 0x00, 0xC2, 0x00, 0xC2, 0x00, 0xC2, 0x00}},
    };
    for (const RunCase& c : cases)
        EXPECT_EQ(c.expected, ImageData(c.picture)) << c.what;
}

TEST(PcxEncoder, WriteGivesTheEncodedBytesOrTheSystemError) {
    IndexedPicture picture = Filled(16, 3, 9);
    ASSERT_EQ(0, WritePcxFile("r11.pcx", picture));
    std::FILE* file = std::fopen("r11.pcx", "rb");
    ASSERT_NE(nullptr, file);
    // The buffer is far larger than the file, so the count read is the file's full length and
    // surplus bytes would show in the comparison.
    std::vector<uint8_t> bytes(4096);
    bytes.resize(std::fread(bytes.data(), 1, bytes.size(), file));
    std::fclose(file);
    EXPECT_EQ(EncodePcx(picture), bytes);

    // The directory does not exist, so opening fails and the system's error number is the result.
    EXPECT_EQ(ENOENT, WritePcxFile("missing/r11.pcx", picture));
}

} // namespace
