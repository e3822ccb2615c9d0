// The SDL2 backend of the presenter: the graphics surface full-screen, keys, tones.
#pragma once

// Installs the machine and graphics hooks; the window opens only at InitGraphics, and
// InitGraphics fails (-2) when no display can be opened.
void InstallSdlBackend();

// Where the 640x350 picture goes in a window of the given size: stretched to 4:3 as on a
// CRT, as large as fits, centred, with black bars on the other two sides.
struct ViewRect {
    int x = 0, y = 0, w = 0, h = 0;
};
ViewRect CrtViewRect(int windowWidth, int windowHeight);
