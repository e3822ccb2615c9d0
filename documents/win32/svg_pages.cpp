// The drawn pages as SVG, one under the other on a grey ground as the other formats set them;
// text stays text, each line stretched to the width the fonts' metrics gave it.
#include <cmath>
#include <cstdio>
#include <string>

#include "documents/win32/drawn_pages.h"

namespace {

std::string Number(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.3f", value);
    return text;
}

std::string SvgColour(const Colour& colour) {
    char text[16];
    std::snprintf(text, sizeof text, "#%02x%02x%02x", int(std::lround(colour.red * 255)),
                  int(std::lround(colour.green * 255)), int(std::lround(colour.blue * 255)));
    return text;
}

void AppendEscaped(std::string& out, std::string_view text) {
    for (char c : text) {
        if (c == '&')
            out += "&amp;";
        else if (c == '<')
            out += "&lt;";
        else if (c == '>')
            out += "&gt;";
        else if (uint8_t(c) >= 0x20 || c == '\t') // control codes have no place in XML
            out += c;
    }
}

std::string BoxPath(const Box& box) {
    return "M" + Number(box.x) + " " + Number(box.y) + "h" + Number(box.w) + "v" + Number(box.h) +
           "h" + Number(-box.w) + "z";
}

void AppendDrawing(std::string& out, const Drawing& drawing) {
    switch (drawing.kind) {
    case Drawing::Kind::Line:
        out += "<line x1=\"" + Number(drawing.x1) + "\" y1=\"" + Number(drawing.y1) + "\" x2=\"" +
               Number(drawing.x2) + "\" y2=\"" + Number(drawing.y2) + "\" stroke=\"" +
               SvgColour(drawing.colour) + "\" stroke-width=\"" + Number(drawing.widthPt) +
               "\"/>\n";
        break;
    case Drawing::Kind::Fill:
        out += "<path fill=\"" + SvgColour(drawing.colour) + "\" d=\"";
        for (const Box& box : drawing.boxes)
            out += BoxPath(box);
        out += "\"/>\n";
        break;
    case Drawing::Kind::Outline: {
        const double w = drawing.widthPt;
        out += "<path fill=\"none\" stroke=\"" + SvgColour(drawing.colour) + "\" stroke-width=\"" +
               Number(w) + "\" d=\"";
        for (const Box& box : drawing.boxes)
            out += BoxPath({box.x + w / 2, box.y + w / 2, box.w - w, box.h - w});
        out += "\"/>\n";
        break;
    }
    case Drawing::Kind::Text: {
        const bool mono = drawing.face == Face::Mono || drawing.face == Face::MonoBold;
        const bool bold = drawing.face == Face::SansBold || drawing.face == Face::MonoBold;
        out += "<text x=\"" + Number(drawing.text.left) + "\" y=\"" +
               Number(drawing.text.baseline) + "\" font-family=\"" +
               (mono ? MonoFamily : SansFamily) + "\" font-size=\"" + Number(drawing.sizePt) +
               "\"" + (bold ? " font-weight=\"bold\"" : "") + " fill=\"" +
               SvgColour(drawing.colour) + "\" textLength=\"" + Number(drawing.text.widthPt) +
               "\" lengthAdjust=\"spacingAndGlyphs\" xml:space=\"preserve\">";
        AppendEscaped(out, drawing.text.utf8);
        out += "</text>\n";
        break;
    }
    }
}

} // namespace

std::string RenderSvgPages(const DrawnDocument& document, int page, std::string& bytes) {
    constexpr double PageGapPt = 6;
    const std::size_t first = page == AllPages ? 0 : std::size_t(page);
    const std::size_t end = page == AllPages ? document.pages.size() : first + 1;
    const double pages = double(end - first);
    const double height = pages * document.heightPt + (pages - 1) * PageGapPt;
    const std::string width = Number(document.widthPt), tall = Number(height);
    bytes = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
            "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" +
            width + "pt\" height=\"" + tall + "pt\" viewBox=\"0 0 " + width + " " + tall +
            "\">\n<rect width=\"" + width + "\" height=\"" + tall + "\" fill=\"#cccccc\"/>\n";
    for (std::size_t i = first; i < end; ++i) {
        bytes += "<g transform=\"translate(0," +
                 Number(double(i - first) * (document.heightPt + PageGapPt)) +
                 ")\">\n<rect width=\"" + width + "\" height=\"" + Number(document.heightPt) +
                 "\" fill=\"#ffffff\"/>\n";
        for (const Drawing& drawing : document.pages[i].drawings)
            AppendDrawing(bytes, drawing);
        bytes += "</g>\n";
    }
    bytes += "</svg>\n";
    return {};
}
