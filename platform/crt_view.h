// Where the 640x350 picture goes in a window: stretched to 4:3 as on a CRT, letterboxed;
// and which screen pixel a point of the window shows.
#pragma once

struct ViewRect {
    int x = 0, y = 0, w = 0, h = 0;
};

// As large as fits, centred, with black bars on the other two sides.
ViewRect CrtViewRect(int windowWidth, int windowHeight);

// The screen pixel (of the 640x350 surface) under a point of the window; inside is false
// on the bars and outside the window.
struct SurfacePoint {
    int x = 0, y = 0;
    bool inside = false;
};
SurfacePoint SurfacePointAt(const ViewRect& view, int windowX, int windowY);
