// Painting a portrait's face into tones, and turning the tones into EGA colour indices.
#pragma once

#include <vector>

#include "tools/portrait_pcx.h"
#include "tools/portrait_traits.h"

// The EGA screen of 640x350 shown at 4:3: one pixel is this many times taller than wide.
inline constexpr double PixelAspect = (3.0 * 640) / (4.0 * 350);

inline constexpr int PortraitSize = 160;

// Tones from 0 black to 1 white, row by row.
struct ToneImage {
    int width = 0;
    int height = 0;
    std::vector<float> tones;
};

// The face drawn into width x height pixels of the tall EGA shape, each pixel the mean of
// samples x samples points.
ToneImage RenderPortrait(const FaceTraits& face, int width, int height, int samples);

// Error diffusion onto the four EGA greys (black, dark grey, light grey, white).
IndexedPicture DitherToGreys(const ToneImage& image);

// The finished demo portrait of series 1 to 6 and position 1 to 8.
IndexedPicture MakePortrait(int series, int position);
