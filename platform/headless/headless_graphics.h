// The graphics screen for tests: the surface in memory, written out as PNG on request.
#pragma once

#include <string>

// Installs a display that always opens (unless told to fail) and resets the graphics
// state and the PCX kit. Call after InstallHeadless.
void InstallHeadlessGraphics();
// Makes the next initialisations fail as when no display exists (-2), or succeed again.
void HeadlessFailGraphicsInit(bool failing);
// How often the display was opened and closed since InstallHeadlessGraphics.
int HeadlessGraphicsOpenCount();
int HeadlessGraphicsCloseCount();

// The surface as an 8-bit RGB PNG through the EGA palette: 0, or errno / -1 on failure.
int WriteSurfacePng(const std::string& path);
// The pixels of the rectangle (both corners included) as hex digits, one row a line.
std::string SurfaceRegionText(int x1, int y1, int x2, int y2);
