// The 4:3 picture rectangle in a window, and the screen pixel under a point of it.
#include "platform/crt_view.h"

#include <algorithm>
#include <cstdint>

#include "platform/graphics.h"

ViewRect CrtViewRect(int windowWidth, int windowHeight) {
    if (windowWidth <= 0 || windowHeight <= 0)
        return {};
    // The widest 4:3 rectangle that fits: width limited by the height or by the width.
    int width = std::min(windowWidth, windowHeight * 4 / 3);
    int height = width * 3 / 4;
    return {(windowWidth - width) / 2, (windowHeight - height) / 2, width, height};
}

SurfacePoint SurfacePointAt(const ViewRect& view, int windowX, int windowY) {
    int dx = windowX - view.x, dy = windowY - view.y;
    if (view.w <= 0 || view.h <= 0 || dx < 0 || dy < 0 || dx >= view.w || dy >= view.h)
        return {};
    // The same proportion the picture is stretched by, so a window pixel finds its source.
    return {int(int64_t(dx) * SurfaceWidth / view.w), int(int64_t(dy) * SurfaceHeight / view.h),
            true};
}
