// The 8x8 bitmap font of the graphics screen, one glyph per CP866 code.
#pragma once

#include <array>
#include <cstdint>

// Eight rows, top first; bit 7 of a row is its leftmost pixel.
using Glyph8x8 = std::array<uint8_t, 8>;

// Built from the console font Cyr_a8x8 (Debian's console-data) when the program is built.
extern const std::array<Glyph8x8, 256> Font8x8;
