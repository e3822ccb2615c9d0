// The drawing surface of the documents: pages, lines, boxes and text runs, in points.
#pragma once

#include <span>
#include <string_view>

// A point is 1/72 inch, as in PDF; the origin is a page's top left corner, y grows downwards.
inline constexpr double A4ShortPt = 595.28;
inline constexpr double A4LongPt = 841.89;

struct Colour {
    double red = 0, green = 0, blue = 0;
};

enum class TextWeight { Regular, Bold };
enum class TextAlign { Left, Centre, Right };
// Sans for prose and labels, Mono where columns of characters must line up.
enum class TextFamily { Sans, Mono };

struct TextStyle {
    double sizePt = 10;
    TextWeight weight = TextWeight::Regular;
    TextAlign align = TextAlign::Left;
    TextFamily family = TextFamily::Sans;
    // Lines are wrapped at this width, aligned inside it from x; 0 keeps the text on one line
    // anchored at x by align.
    double wrapPt = 0;
    Colour colour = {};
};

struct Box {
    double x = 0, y = 0, w = 0, h = 0;
};

struct TextExtent {
    double widthPt = 0, heightPt = 0;
};

// What a backend does; backend is its own state.
struct CanvasOps {
    void (*beginPage)(void* backend);
    void (*endPage)(void* backend);
    void (*line)(void* backend, double x1, double y1, double x2, double y2, double widthPt,
                 const Colour& colour);
    // Many boxes at once, as one path: a chart has a hundred of them.
    void (*fillBoxes)(void* backend, std::span<const Box> boxes, const Colour& colour);
    // The line lies inside each box, so an outlined box is as large as a filled one.
    void (*outlineBoxes)(void* backend, std::span<const Box> boxes, double widthPt,
                         const Colour& colour);
    // UTF-8 text with its top at y; draws only when draw is set, measures always.
    TextExtent (*text)(void* backend, double x, double y, std::string_view utf8,
                       const TextStyle& style, bool draw);
};

struct Canvas {
    const CanvasOps* ops = nullptr;
    void* backend = nullptr;
    double widthPt = 0, heightPt = 0;
};

inline void BeginPage(Canvas& canvas) {
    canvas.ops->beginPage(canvas.backend);
}
inline void EndPage(Canvas& canvas) {
    canvas.ops->endPage(canvas.backend);
}
inline void DrawLine(Canvas& canvas, double x1, double y1, double x2, double y2, double widthPt,
                     const Colour& colour = {}) {
    canvas.ops->line(canvas.backend, x1, y1, x2, y2, widthPt, colour);
}
inline void FillBoxes(Canvas& canvas, std::span<const Box> boxes, const Colour& colour = {}) {
    canvas.ops->fillBoxes(canvas.backend, boxes, colour);
}
inline void OutlineBoxes(Canvas& canvas, std::span<const Box> boxes, double widthPt,
                         const Colour& colour = {}) {
    canvas.ops->outlineBoxes(canvas.backend, boxes, widthPt, colour);
}
inline TextExtent DrawText(Canvas& canvas, double x, double y, std::string_view utf8,
                           const TextStyle& style) {
    return canvas.ops->text(canvas.backend, x, y, utf8, style, true);
}
inline TextExtent MeasureText(Canvas& canvas, std::string_view utf8, const TextStyle& style) {
    return canvas.ops->text(canvas.backend, 0, 0, utf8, style, false);
}

// A canvas that draws nothing and measures text on real: a layout run on it counts pages.
Canvas MeasuringCanvas(Canvas& real);
