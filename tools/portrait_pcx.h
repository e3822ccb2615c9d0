// The writer of 16-colour EGA pictures as ZSoft PCX files: 4 planes of 1 bit, run-length encoded.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/graphics.h"

// A picture of colour indices 0 to 15, row by row.
struct IndexedPicture {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> pixels;
};

// Every header written here carries the 16 standard EGA colours.
inline constexpr const std::array<Rgb, 16>& PortraitPalette = EgaPalette;

inline constexpr int PcxHeaderSize = 128;

// Bytes of one plane of one scan line: whole bytes of 8 pixels, rounded up to an even count.
int PcxBytesPerPlaneLine(int width);

// The whole file: version 5 header with the EGA palette, then every scan line as its four
// planes (plane n holds bit n of the colour index, leftmost pixel in the high bit), each
// plane line encoded on its own so no run crosses a plane or a line.
std::vector<uint8_t> EncodePcx(const IndexedPicture& picture);

// Writes EncodePcx's bytes to path: 0, or the errno of the failing operation.
int WritePcxFile(const std::string& path, const IndexedPicture& picture);
