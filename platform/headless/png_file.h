// PNG pictures written from 8-bit RGB or RGBA pixels, for test screens and build-time images.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// pixels holds height rows of width pixels of 3 (RGB) or 4 (RGBA) bytes each.
// Returns 0, the errno of a failing file operation, or -1 when the encoder fails.
int WritePngFile(const std::string& path, int width, int height, bool alpha,
                 const std::vector<uint8_t>& pixels);
