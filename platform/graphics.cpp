// The graphics surface, its drawing operations and the opening of its display.
#include "platform/graphics.h"

#include <algorithm>
#include <cstdlib>

#include "platform/font8x8.h"

namespace {

// The single state behind every function here. Pixels are stored as surface[y][x], row first. The
// drawing calls write to it whether or not a display is open, so open matters only to the display
// and pointer calls.
struct {
    SurfaceRows surface = {};
    GraphicsHooks hooks = {};
    bool open = false;
    bool pointerShown = false;
    int lastResult = GraphicsResult::Ok;
    uint8_t fillColor = 15;
    uint8_t drawColor = 15;
} graphics = {};

// Keeps the low four bits, so any int becomes a valid palette index: 16 wraps to 0 and -1 becomes
// 15.
uint8_t ColorIndex(int color) {
    return uint8_t(color & 0x0F);
}

bool OnScreen(int x, int y) {
    return x >= 0 && x < SurfaceWidth && y >= 0 && y < SurfaceHeight;
}

void PutPixel(int x, int y, uint8_t color) {
    if (OnScreen(x, y))
        graphics.surface[y][x] = color;
}

// Fills the rectangle of both corners included, clipped; corners in any order.
void FillRect(int x1, int y1, int x2, int y2, uint8_t color) {
    // Clipping the sorted corners to the surface keeps the loops in bounds without a test per
    // pixel. A rectangle wholly outside leaves an empty range: x from 650 to 700 gives left 650
    // and right 639, and nothing is drawn.
    int left = std::max(std::min(x1, x2), 0);
    int right = std::min(std::max(x1, x2), SurfaceWidth - 1);
    int top = std::max(std::min(y1, y2), 0);
    int bottom = std::min(std::max(y1, y2), SurfaceHeight - 1);
    for (int y = top; y <= bottom; ++y)
        for (int x = left; x <= right; ++x)
            graphics.surface[y][x] = color;
}

// Each set bit becomes a square of scale by scale pixels, clipped by FillRect; clear bits leave
// the background alone. With scale 3 at (0, 0), row 1 and column 2 cover x 6 to 8 and y 3 to 5.
void DrawGlyph(int x, int y, uint8_t code, int scale, uint8_t color) {
    const Glyph8x8& glyph = Font8x8[code];
    for (int row = 0; row < 8; ++row)
        for (int column = 0; column < 8; ++column)
            if ((glyph[row] & (0x80 >> column)) != 0)
                FillRect(x + column * scale, y + row * scale, x + column * scale + scale - 1,
                         y + row * scale + scale - 1, color);
}

} // namespace

void InstallGraphics(const GraphicsHooks& hooks) {
    graphics.hooks = hooks;
    graphics.open = false;
    graphics.pointerShown = false;
    graphics.lastResult = GraphicsResult::Ok;
    graphics.fillColor = 15;
    graphics.drawColor = 15;
    for (auto& row : graphics.surface)
        row.fill(0);
}

int InitGraphics() {
    int result = GraphicsResult::Ok;
    // A display already open is not opened again, but its colours and surface are still reset
    // below. A failed opening leaves the colours and pixels as they were.
    if (!graphics.open)
        result = graphics.hooks.open ? graphics.hooks.open() : GraphicsResult::NotDetected;
    graphics.lastResult = result < 0 ? result : GraphicsResult::Ok;
    if (graphics.lastResult == GraphicsResult::Ok) {
        graphics.open = true;
        graphics.fillColor = 15;
        graphics.drawColor = 15;
        ClearDevice();
    }
    return graphics.lastResult;
}

int GraphResult() {
    return graphics.lastResult;
}

bool GraphicsOpen() {
    return graphics.open;
}

void CloseGraphics() {
    if (!graphics.open)
        return;
    // Both flags drop before the hook runs, so a backend that asks during its close already sees
    // the display closed and the pointer hidden.
    graphics.open = false;
    graphics.pointerShown = false;
    if (graphics.hooks.close)
        graphics.hooks.close();
}

void ShowPointer(bool shown) {
    // The hook hears only of real changes, and a request made while the display is closed is
    // dropped, not remembered for the next opening.
    if (!graphics.open || graphics.pointerShown == shown)
        return;
    graphics.pointerShown = shown;
    if (graphics.hooks.showPointer)
        graphics.hooks.showPointer(shown);
}

bool PointerShown() {
    return graphics.pointerShown;
}

void ClearDevice() {
    for (auto& row : graphics.surface)
        row.fill(0);
}

void SetFillColor(int color) {
    graphics.fillColor = ColorIndex(color);
}

void FillBar(int x1, int y1, int x2, int y2) {
    FillRect(x1, y1, x2, y2, graphics.fillColor);
}

void SetDrawColor(int color) {
    graphics.drawColor = ColorIndex(color);
}

// Bresenham along the main direction, each point widened by one pixel on both sides across it.
void DrawThickLine(int x1, int y1, int x2, int y2) {
    int dx = std::abs(x2 - x1), dy = std::abs(y2 - y1);
    int stepX = x1 < x2 ? 1 : -1, stepY = y1 < y2 ? 1 : -1;
    bool mostlyHorizontal = dx >= dy;
    // The error term decides which axis moves next. From (0, 0) to (4, 2) it starts at 2, and the
    // points are (0, 0), (1, 0), (2, 1), (3, 1) and (4, 2).
    int error = dx - dy;
    for (int x = x1, y = y1;;) {
        for (int across = -1; across <= 1; ++across)
            if (mostlyHorizontal)
                PutPixel(x, y + across, graphics.drawColor);
            else
                PutPixel(x + across, y, graphics.drawColor);
        // Tested after plotting, so the end point is drawn and a line of zero length still gives
        // three pixels.
        if (x == x2 && y == y2)
            break;
        // Both tests use the value from before either step, so one pass may move diagonally.
        int doubled = 2 * error;
        if (doubled > -dy) {
            error -= dy;
            x += stepX;
        }
        if (doubled < dx) {
            error += dx;
            y += stepY;
        }
    }
}

void DrawText(int x, int y, std::string_view cp866, int magnification) {
    int scale = std::clamp(magnification, 1, 10);
    for (char c : cp866) {
        // Later characters lie further right, so nothing more can show. A character starting left
        // of the screen is still drawn, clipped, and x moves on past it.
        if (x >= SurfaceWidth)
            break;
        DrawGlyph(x, y, uint8_t(c), scale, graphics.drawColor);
        x += 8 * scale;
    }
}

uint8_t PixelAt(int x, int y) {
    return OnScreen(x, y) ? graphics.surface[y][x] : 0;
}

// Hands out the live array, not a copy: writes through it change the surface at once, with neither
// clipping nor colour masking.
SurfaceRows& GraphicsSurface() {
    return graphics.surface;
}
