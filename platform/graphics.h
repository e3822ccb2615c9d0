// The 640x350 16-colour graphics screen and the drawing operations the presenter uses.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

inline constexpr int SurfaceWidth = 640;
inline constexpr int SurfaceHeight = 350;

// One colour index (0 to 15) per pixel, row by row.
using SurfaceRows = std::array<std::array<uint8_t, SurfaceWidth>, SurfaceHeight>;

struct Rgb {
    uint8_t r = 0, g = 0, b = 0;
};

// The standard EGA colours of the 16 indices (0 black, 9 light blue, 12 light red,
// 14 yellow, 15 white).
inline constexpr std::array<Rgb, 16> EgaPalette = {{
    {0x00, 0x00, 0x00},
    {0x00, 0x00, 0xAA},
    {0x00, 0xAA, 0x00},
    {0x00, 0xAA, 0xAA},
    {0xAA, 0x00, 0x00},
    {0xAA, 0x00, 0xAA},
    {0xAA, 0x55, 0x00},
    {0xAA, 0xAA, 0xAA},
    {0x55, 0x55, 0x55},
    {0x55, 0x55, 0xFF},
    {0x55, 0xFF, 0x55},
    {0x55, 0xFF, 0xFF},
    {0xFF, 0x55, 0x55},
    {0xFF, 0x55, 0xFF},
    {0xFF, 0xFF, 0x55},
    {0xFF, 0xFF, 0xFF},
}};

// Result codes of the graphics initialisation.
namespace GraphicsResult {
inline constexpr int Ok = 0;
inline constexpr int NotDetected = -2; // no display could be opened
} // namespace GraphicsResult

// Filled by the backend that shows the surface; a null open means no display at all.
struct GraphicsHooks {
    // Opens the display for the surface: 0, or a negative GraphicsResult.
    int (*open)() = nullptr;
    // Hands the display back (text mode again).
    void (*close)() = nullptr;
    // Shows or hides the mouse pointer over the display.
    void (*showPointer)(bool shown) = nullptr;
};

// Installs a backend's display and resets the graphics state: closed, surface black,
// fill colour 15, drawing colour 15.
void InstallGraphics(const GraphicsHooks& hooks);

// EGA 640x350 16 colours: the display opened, the surface cleared to black.
// Returns 0 or a negative code; the same value is kept for GraphResult.
int InitGraphics();
// The result of the last InitGraphics (0 ok, negative failure).
int GraphResult();
bool GraphicsOpen();
// Gives the display back; the surface keeps its pixels.
void CloseGraphics();

// The mouse pointer over the display: hidden when the display opens and when it closes.
void ShowPointer(bool shown);
bool PointerShown();

// The whole surface black.
void ClearDevice();
// Solid fill colour of the following bars (0 to 15).
void SetFillColor(int color);
// The rectangle including both corners, in the fill colour, no outline; clipped to the screen.
void FillBar(int x1, int y1, int x2, int y2);
// Colour of the following lines and texts (0 to 15).
void SetDrawColor(int color);
// A solid line 3 pixels thick in the drawing colour: the pixels of the line and one on
// each side across its main direction.
void DrawThickLine(int x1, int y1, int x2, int y2);
// CP866 text in the 8x8 font magnified 1, 3 or 4 times (8, 24 or 32 pixels a character),
// its first character's upper-left corner at (x, y); only the glyphs' own pixels are drawn.
void DrawText(int x, int y, std::string_view cp866, int magnification);

// Pixel access for backends, the PCX display and tests; outside the screen reads 0.
uint8_t PixelAt(int x, int y);
SurfaceRows& GraphicsSurface();
