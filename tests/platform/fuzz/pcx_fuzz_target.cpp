// Fuzz target of the PCX decoder: any bytes, at positions inside, across and beyond the edges.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>

#include "platform/graphics.h"
#include "platform/pcx.h"

namespace {

bool KnownResult(int result) {
    return result == PcxResult::Ok || result == PcxResult::CannotRead ||
           result == PcxResult::NotPcx;
}

// A picture drawn at (0, 0) starts on the top rows; these tell whether anything was drawn.
constexpr int WatchedRows = 4;

void FillWatchedRows(uint8_t color) {
    for (int y = 0; y < WatchedRows; ++y)
        GraphicsSurface()[y].fill(color);
}

bool WatchedRowsAre(uint8_t color) {
    for (int y = 0; y < WatchedRows; ++y)
        for (uint8_t pixel : GraphicsSurface()[y])
            if (pixel != color)
                return false;
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    std::span<const uint8_t> file(data, size);
    // A file refused for its header must leave the screen as it was.
    FillWatchedRows(0xAA);
    int first = DecodePcx(file, 0, 0);
    if (!KnownResult(first) || (first == PcxResult::NotPcx && !WatchedRowsAre(0xAA)))
        std::abort();
    static constexpr int Positions[][2] = {{600, 340}, {-9, -5}, {632, 349}, {639, 0}};
    for (const auto& position : Positions) {
        int result = DecodePcx(file, position[0], position[1]);
        if (result != first)
            std::abort(); // the position never changes whether a file is good
    }
    return 0;
}
