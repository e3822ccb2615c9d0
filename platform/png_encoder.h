// PNG images encoded in memory from 8-bit RGB or RGBA pixels.
#pragma once

#include <cstdint>
#include <vector>

// pixels holds height rows of width pixels of 3 (RGB) or 4 (RGBA) bytes each; png gets the
// whole file's bytes. False when the sizes do not fit or the encoder fails.
bool EncodePng(int width, int height, bool alpha, const std::vector<uint8_t>& pixels,
               std::vector<uint8_t>& png);
