// The drawn pages as SVG, one under the other on a grey ground as the other formats set them;
// text stays text, each line stretched to the width the fonts' metrics gave it.
#include <cmath>
#include <cstdio>
#include <string>

#include "documents/svg_text.h"
#include "documents/win32/drawn_pages.h"

namespace {

// The path starts at the top left corner and then moves by relative steps: a box at (10, 20), 30
// wide and 5 high, goes to (40, 20), (40, 25) and (10, 25), and z closes it. Because each box
// begins with its own M, several can share one d attribute.
std::string BoxPath(const Box& box) {
    return "M" + SvgNumber(box.x) + " " + SvgNumber(box.y) + "h" + SvgNumber(box.w) + "v" +
           SvgNumber(box.h) + "h" + SvgNumber(-box.w) + "z";
}

void AppendDrawing(std::string& out, const Drawing& drawing) {
    switch (drawing.kind) {
    case Drawing::Kind::Line:
        out += "<line x1=\"" + SvgNumber(drawing.x1) + "\" y1=\"" + SvgNumber(drawing.y1) +
               "\" x2=\"" + SvgNumber(drawing.x2) + "\" y2=\"" + SvgNumber(drawing.y2) +
               "\" stroke=\"" + SvgColour(drawing.colour) + "\" stroke-width=\"" +
               SvgNumber(drawing.widthPt) + "\"/>\n";
        break;
    case Drawing::Kind::Fill:
        out += "<path fill=\"" + SvgColour(drawing.colour) + "\" d=\"";
        for (const Box& box : drawing.boxes)
            out += BoxPath(box);
        out += "\"/>\n";
        break;
    case Drawing::Kind::Outline: {
        // SVG centres a stroke on its path, so the path is drawn half a stroke inside the box and
        // the stroke's outer edge falls on the box's edge. A box of 100 by 50 at the origin with a
        // stroke of 2 gives a path from (1, 1), 98 by 48.
        const double w = drawing.widthPt;
        out += "<path fill=\"none\" stroke=\"" + SvgColour(drawing.colour) + "\" stroke-width=\"" +
               SvgNumber(w) + "\" d=\"";
        for (const Box& box : drawing.boxes)
            out += BoxPath({box.x + w / 2, box.y + w / 2, box.w - w, box.h - w});
        out += "\"/>\n";
        break;
    }
    case Drawing::Kind::Text: {
        const bool mono = drawing.face == Face::Mono || drawing.face == Face::MonoBold;
        const bool bold = drawing.face == Face::SansBold || drawing.face == Face::MonoBold;
        // y is the baseline, not the top of the line. xml:space keeps runs of spaces, which were
        // counted in textLength; were they collapsed, the rest would be stretched to fill their
        // place.
        out += "<text x=\"" + SvgNumber(drawing.text.left) + "\" y=\"" +
               SvgNumber(drawing.text.baseline) + "\" font-family=\"" +
               (mono ? MonoFamily : SansFamily) + "\" font-size=\"" + SvgNumber(drawing.sizePt) +
               "\"" + (bold ? " font-weight=\"bold\"" : "") + " fill=\"" +
               SvgColour(drawing.colour) + "\" textLength=\"" + SvgNumber(drawing.text.widthPt) +
               "\" lengthAdjust=\"spacingAndGlyphs\" xml:space=\"preserve\">";
        AppendSvgEscaped(out, drawing.text.utf8);
        out += "</text>\n";
        break;
    }
    }
}

} // namespace

std::string RenderSvgPages(const DrawnDocument& document, int page, std::string& bytes) {
    // page must be AllPages or an index from 0 that exists: it is not checked here, and
    // RenderWin32Document does that before calling.
    const std::size_t first = page == AllPages ? 0 : std::size_t(page);
    const std::size_t end = page == AllPages ? document.pages.size() : first + 1;
    const double pages = double(end - first);
    // Gaps stand between pages only: three pages take three heights and two gaps.
    const double height = pages * document.heightPt + (pages - 1) * PageGapPt;
    const std::string width = SvgNumber(document.widthPt), tall = SvgNumber(height);
    // The viewBox repeats the size in points, so one SVG unit is one point and the drawings'
    // coordinates go in unchanged.
    bytes = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
            "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" +
            width + "pt\" height=\"" + tall + "pt\" viewBox=\"0 0 " + width + " " + tall +
            "\">\n<rect width=\"" + width + "\" height=\"" + tall + "\" fill=\"#cccccc\"/>\n";
    for (std::size_t i = first; i < end; ++i) {
        // The offset counts from first, so a page rendered alone sits at the top whatever its
        // index.
        bytes += "<g transform=\"translate(0," +
                 SvgNumber(double(i - first) * (document.heightPt + PageGapPt)) +
                 ")\">\n<rect width=\"" + width + "\" height=\"" + SvgNumber(document.heightPt) +
                 "\" fill=\"#ffffff\"/>\n";
        for (const Drawing& drawing : document.pages[i].drawings)
            AppendDrawing(bytes, drawing);
        bytes += "</g>\n";
    }
    bytes += "</svg>\n";
    return {};
}
