// The 4:3 picture rectangle of the presenter's window backends.
#include "platform/crt_view.h"

#include <algorithm>

ViewRect CrtViewRect(int windowWidth, int windowHeight) {
    if (windowWidth <= 0 || windowHeight <= 0)
        return {};
    // The widest 4:3 rectangle that fits: width limited by the height or by the width.
    int width = std::min(windowWidth, windowHeight * 4 / 3);
    int height = width * 3 / 4;
    return {(windowWidth - width) / 2, (windowHeight - height) / 2, width, height};
}
