// The measuring canvas: a layout run without drawing, to learn how many pages it takes.
#include "documents/canvas.h"

namespace {

void NoPage(void*) {}
void NoLine(void*, double, double, double, double, double, const Colour&) {}
void NoFill(void*, std::span<const Box>, const Colour&) {}
void NoOutline(void*, std::span<const Box>, double, const Colour&) {}

TextExtent MeasureOnReal(void* real, double x, double y, std::string_view utf8,
                         const TextStyle& style, bool) {
    Canvas& canvas = *static_cast<Canvas*>(real);
    return canvas.ops->text(canvas.backend, x, y, utf8, style, false);
}

constexpr CanvasOps MeasuringOps = {NoPage, NoPage, NoLine, NoFill, NoOutline, MeasureOnReal};

} // namespace

Canvas MeasuringCanvas(Canvas& real) {
    return {&MeasuringOps, &real, real.widthPt, real.heightPt};
}
