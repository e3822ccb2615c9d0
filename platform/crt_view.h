// Where the 640x350 picture goes in a window: stretched to 4:3 as on a CRT, letterboxed.
#pragma once

struct ViewRect {
    int x = 0, y = 0, w = 0, h = 0;
};

// As large as fits, centred, with black bars on the other two sides.
ViewRect CrtViewRect(int windowWidth, int windowHeight);
