// The headless graphics display: opens at will, counts its use, writes the surface as PNG.
#include "platform/headless/headless_graphics.h"

#include <vector>

#include "platform/graphics.h"
#include "platform/headless/png_file.h"
#include "platform/pcx.h"

namespace {

// Puts a display with no screen behind the graphics layer: its open and close hooks only update
// one shared record of a failure switch and two counters. InstallHeadlessGraphics has to come
// first, since it clears that record, and with it any failure asked for earlier. The two output
// functions read the surface through PixelAt, one for a PNG and one for text.
struct {
    bool failing = false;
    int openCount = 0;
    int closeCount = 0;
} headlessGraphics = {};

int OpenDisplay() {
    // A refused open returns before the counter, so only successful opens are counted.
    if (headlessGraphics.failing)
        return GraphicsResult::NotDetected;
    ++headlessGraphics.openCount;
    return GraphicsResult::Ok;
}

void CloseDisplay() {
    ++headlessGraphics.closeCount;
}

} // namespace

void InstallHeadlessGraphics() {
    headlessGraphics = {};
    GraphicsHooks hooks;
    hooks.open = OpenDisplay;
    hooks.close = CloseDisplay;
    InstallGraphics(hooks);
    InitPcxKit();
}

void HeadlessFailGraphicsInit(bool failing) {
    headlessGraphics.failing = failing;
}
int HeadlessGraphicsOpenCount() {
    return headlessGraphics.openCount;
}
int HeadlessGraphicsCloseCount() {
    return headlessGraphics.closeCount;
}

int WriteSurfacePng(const std::string& path) {
    std::vector<uint8_t> rgb(std::size_t(SurfaceWidth) * SurfaceHeight * 3);
    for (int y = 0; y < SurfaceHeight; ++y)
        for (int x = 0; x < SurfaceWidth; ++x) {
            Rgb color = EgaPalette[PixelAt(x, y)];
            // Rows follow one another without padding: at a width of 640, pixel (2, 1) starts at
            // (640 + 2) * 3 = 1926.
            std::size_t at = (std::size_t(y) * SurfaceWidth + std::size_t(x)) * 3;
            rgb[at] = color.r;
            rgb[at + 1] = color.g;
            rgb[at + 2] = color.b;
        }
    return WritePngFile(path, SurfaceWidth, SurfaceHeight, false, rgb);
}

std::string SurfaceRegionText(int x1, int y1, int x2, int y2) {
    static constexpr char Digits[] = "0123456789ABCDEF";
    std::string text;
    for (int y = y1; y <= y2; ++y) {
        for (int x = x1; x <= x2; ++x)
            text += Digits[PixelAt(x, y)];
        text += '\n';
    }
    return text;
}
