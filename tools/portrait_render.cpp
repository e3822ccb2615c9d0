// The portrait painter: every pixel sampled through the layers from the backdrop to the glasses.
#include "tools/portrait_render.h"

#include <array>
#include <cmath>

#include "tools/portrait_math.h"
#include "tools/portrait_scene.h"

namespace {

// The tone at display point (u, v) of the cell, where v runs 1.37 times faster than rows.
double SampleTone(const FaceTraits& f, double u, double v) {
    // Puts the crown at y = -1 and the chin at y = 1, since the head spans two half-heights down
    // from crownY.
    double x = (u - f.centerX) / f.headHalfWidth;
    double y = (v - f.crownY - f.headHalfHeight) / f.headHalfHeight;
    // The order is back to front: each layer blends over the tone so far by its cover, so moving a
    // line changes what hides what.
    double tone = BackdropTone(f, u, v);
    tone = Over(tone, PaintHairBack(f, x, y));
    tone = Over(tone, PaintNeck(f, x, y));
    tone = Over(tone, PaintClothes(f, x, y));
    tone = Over(tone, PaintEars(f, x, y));
    tone = Over(tone, PaintFace(f, x, y));
    tone = Over(tone, PaintBeard(f, x, y));
    tone = Over(tone, PaintHairFront(f, x, y));
    tone = Over(tone, PaintGlasses(f, x, y));
    return tone;
}

// The four greys in order of brightness, with their palette indices.
constexpr std::array<uint8_t, 4> GreyIndices = {0, 8, 7, 15};

} // namespace

ToneImage RenderPortrait(const FaceTraits& face, int width, int height, int samples) {
    ToneImage image{width, height, std::vector<float>(size_t(width) * size_t(height))};
    for (int row = 0; row < height; ++row)
        for (int column = 0; column < width; ++column) {
            double sum = 0;
            for (int sy = 0; sy < samples; ++sy)
                for (int sx = 0; sx < samples; ++sx) {
                    // Samples sit at the centres of equal sub-cells: with 3 across, at 1/6, 1/2
                    // and 5/6 of the pixel.
                    double u = column + (sx + 0.5) / samples;
                    double v = (row + (sy + 0.5) / samples) * PixelAspect;
                    sum += SampleTone(face, u, v);
                }
            image.tones[size_t(row) * size_t(width) + size_t(column)] =
                float(sum / (samples * samples));
        }
    return image;
}

IndexedPicture DitherToGreys(const ToneImage& image) {
    IndexedPicture picture{image.width, image.height,
                           std::vector<uint8_t>(size_t(image.width) * size_t(image.height))};
    // A copy that gathers the diffused error, leaving the caller's image unchanged.
    std::vector<float> work = image.tones;
    auto at = [&](int x, int y) -> float& {
        return work[size_t(y) * size_t(image.width) + size_t(x)];
    };
    auto spread = [&](int x, int y, float error) {
        // Error pushed past the sides or the bottom is dropped. The row is never negative, as
        // calls pass only y or y + 1.
        if (x >= 0 && x < image.width && y < image.height)
            at(x, y) += error;
    };
    for (int y = 0; y < image.height; ++y) {
        // Every other row runs right to left so the error does not drift one way.
        bool reverse = y % 2 == 1;
        int step = reverse ? -1 : 1;
        for (int i = 0; i < image.width; ++i) {
            int x = reverse ? image.width - 1 - i : i;
            // Received error can push a tone outside 0 to 1. The new error is measured from the
            // clamped value, so the excess is not passed on.
            float wanted = std::clamp(at(x, y), 0.0f, 1.0f);
            // A tone of 0.5 gives 1.5, rounded to level 2 and index 7; the error passed on is 0.5
            // - 2/3, about -0.17.
            int level = std::clamp(int(std::lround(wanted * 3)), 0, 3);
            float error = wanted - float(level) / 3;
            picture.pixels[size_t(y) * size_t(image.width) + size_t(x)] =
                GreyIndices[size_t(level)];
            // The four shares add up to 16/16. The step sign mirrors them on reversed rows, so
            // error goes only to pixels not yet visited.
            spread(x + step, y, error * 7 / 16);
            spread(x - step, y + 1, error * 3 / 16);
            spread(x, y + 1, error * 5 / 16);
            spread(x + step, y + 1, error * 1 / 16);
        }
    }
    return picture;
}

IndexedPicture MakePortrait(int series, int position) {
    FaceTraits face = ChooseFaceTraits(series, position);
    // Three samples each way average nine points per pixel.
    return DitherToGreys(RenderPortrait(face, PortraitSize, PortraitSize, 3));
}
