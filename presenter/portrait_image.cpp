// PCX to PNG for the tablet: the file decoded onto the graphics surface, which the tablet
// mode does not show, and read back scaled.
#include "presenter/portrait_image.h"

#include <algorithm>
#include <string>

#include "platform/graphics.h"
#include "platform/pcx.h"
#include "platform/png_encoder.h"
#include "presenter/series_layout.h"

namespace {

inline constexpr int CellSize = 160;
inline constexpr int ScaleX = 2;
// 350 rows fill the height that 480 would on square pixels; twice that for the wider pixels.
inline constexpr int RowsShown = 960;
inline constexpr int RowsStored = SurfaceHeight;

std::vector<uint8_t> ScaledRgb(int height, int outWidth, int outHeight) {
    const SurfaceRows& surface = GraphicsSurface();
    std::vector<uint8_t> rgb(std::size_t(outWidth) * std::size_t(outHeight) * 3);
    std::size_t at = 0;
    for (int y = 0; y < outHeight; ++y) {
        const int sourceY = std::min(height - 1, y * RowsStored / RowsShown);
        for (int x = 0; x < outWidth; ++x) {
            const Rgb colour = EgaPalette[surface[sourceY][x / ScaleX] & 0x0F];
            rgb[at++] = colour.r;
            rgb[at++] = colour.g;
            rgb[at++] = colour.b;
        }
    }
    return rgb;
}

} // namespace

int PortraitPng(int series, int position, std::vector<uint8_t>& png) {
    std::vector<uint8_t> file;
    const std::string name = PortraitFileName(series, position);
    if (int result = ReadPcxFile(name.c_str(), file); result != PcxResult::Ok)
        return result;
    int width = 0, height = 0;
    if (int result = PcxPictureSize(file, width, height); result != PcxResult::Ok)
        return result;
    width = std::min(width, CellSize);
    height = std::min(height, CellSize);
    const int outWidth = width * ScaleX;
    const int outHeight = (height * RowsShown + RowsStored / 2) / RowsStored;
    if (int result = DecodePcx(file, 0, 0); result != PcxResult::Ok)
        return result;
    const std::vector<uint8_t> rgb = ScaledRgb(height, outWidth, outHeight);
    return EncodePng(outWidth, outHeight, false, rgb, png) ? PcxResult::Ok : PcxResult::CannotRead;
}
