// The shipped portraits shown through the presenter's own PCX display, at their grid places.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/graphics.h"
#include "platform/pcx.h"
#include "tools/portrait_render.h"

namespace {

// Decodes each staged portrait onto the graphics surface at its place in the grid and compares it,
// pixel by pixel, with the picture MakePortrait paints for the same series and position. A file
// that cannot be opened comes back empty, which the test reports as not staged.
std::vector<uint8_t> ReadStaged(int series, int position) {
    std::string path = std::string(TAV_BINARY_DIR) + "/stage/r" + std::to_string(series) +
                       std::to_string(position) + ".pcx";
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

TEST(PortraitDisplay, EveryShippedPortraitShowsExactlyThePaintedPixels) {
    for (int series = 1; series <= 6; ++series)
        for (int position = 1; position <= 8; ++position) {
            std::vector<uint8_t> file = ReadStaged(series, position);
            ASSERT_FALSE(file.empty()) << "r" << series << position << ".pcx is not staged";
            // Four places across, 160 apart, and two rows, 170 apart: position 6 goes to left 160,
            // top 170.
            int left = (position - 1) % 4 * 160, top = (position - 1) / 4 * 170;
            ASSERT_EQ(PcxResult::Ok, DecodePcx(file, left, top)) << series << position;

            IndexedPicture painted = MakePortrait(series, position);
            const SurfaceRows& surface = GraphicsSurface();
            // Differences are counted, so a bad portrait gives one failure with its extent.
            int differing = 0;
            for (int y = 0; y < painted.height; ++y)
                for (int x = 0; x < painted.width; ++x)
                    differing += surface[size_t(top + y)][size_t(left + x)] !=
                                 painted.pixels[size_t(y * painted.width + x)];
            EXPECT_EQ(0, differing) << "r" << series << position << ".pcx";
        }
}

} // namespace
