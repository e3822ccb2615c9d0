// The canvas on cairo and pango: recordings of the pages, and their rendering to a format.
#include "documents/cairo/cairo_documents.h"
#include "documents/svg_text.h"

#include <cairo-pdf.h>
#include <cairo-svg.h>
#include <cairo.h>
#include <cmath>
#include <cstdio>
#include <fontconfig/fontconfig.h>
#include <pango/pangocairo.h>
#include <vector>

namespace {

// Draws a document's pages through a table of canvas callbacks and turns them into PDF, SVG or PNG
// bytes, or into an error text when that fails. Opening allocates one state, whose address serves
// both as the canvas's backend and as the document handle, so each callback gets it back by a
// cast. PDF pages go straight to a stream surface; for the other formats each page is a recording
// replayed at rendering, with SVG text gathered apart as markup. Pages are begun, drawn on and
// ended in turn; rendering ends a page still open, and closing frees the state.
struct CairoState {
    double widthPt = 0, heightPt = 0;
    // Borrowed from pango, which owns its default font map, so the release leaves it alone.
    PangoFontMap* fonts = nullptr;
    PangoContext* context = nullptr;
    PangoFontDescription* sans = nullptr;
    PangoFontDescription* mono = nullptr;
    // PDF is drawn straight onto its surface, page after page; PNG and SVG keep each page
    // as a recording until all are known, to set them one under the other.
    cairo_surface_t* pdf = nullptr;
    // The PDF surface writes here through a pointer taken at opening, so the state must keep its
    // address while the surface lives.
    std::string pdfBytes;
    int pdfPages = 0;
    std::vector<cairo_surface_t*> pages;
    // For PDF one context serves all pages and stays set between them; otherwise each page has its
    // own, and this is null between pages.
    cairo_t* page = nullptr;
    // Kept apart from the context because a PDF's context is still there after its page has ended.
    bool pageOpen = false;
    // SVG keeps its text as text: each page's runs, as SVG elements in the page's own
    // coordinates, laid over cairo's picture of the rest.
    bool svg = false;
    // Runs in step with pages: entry i belongs to recording i, and stays empty when the format is
    // not SVG.
    std::vector<std::string> svgText;
};

// The context goes before the surfaces it draws on. The state itself goes last, because destroying
// a PDF surface that was never finished still writes its remaining bytes into pdfBytes.
void ReleaseCairoState(CairoState* state) {
    if (state->page != nullptr)
        cairo_destroy(state->page);
    if (state->pdf != nullptr)
        cairo_surface_destroy(state->pdf);
    for (cairo_surface_t* page : state->pages)
        cairo_surface_destroy(page);
    pango_font_description_free(state->sans);
    pango_font_description_free(state->mono);
    g_object_unref(state->context);
    delete state;
}

// Asks fontconfig to list the fonts of this family rather than to match one: a match would offer a
// substitute for a missing family, a list comes back empty.
bool FamilyInstalled(const char* family) {
    FcPattern* pattern = FcPatternCreate();
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family));
    FcObjectSet* objects = FcObjectSetBuild(FC_FAMILY, nullptr);
    FcFontSet* found = FcFontList(nullptr, pattern, objects);
    bool installed = found != nullptr && found->nfont > 0;
    if (found != nullptr)
        FcFontSetDestroy(found);
    FcObjectSetDestroy(objects);
    FcPatternDestroy(pattern);
    return installed;
}

CairoState& StateOf(void* backend) {
    return *static_cast<CairoState*>(backend);
}

void SetColour(cairo_t* cr, const Colour& colour) {
    cairo_set_source_rgb(cr, colour.red, colour.green, colour.blue);
}

void BeginCairoPage(void* backend) {
    CairoState& state = StateOf(backend);
    state.pageOpen = true;
    if (state.pdf != nullptr) {
        // Made for the first page only; cairo_show_page leaves the context ready for the next
        // page.
        if (state.page == nullptr)
            state.page = cairo_create(state.pdf);
        ++state.pdfPages;
        return;
    }
    // Unbounded: the page's size is the canvas's, known when it is rendered.
    cairo_surface_t* page = cairo_recording_surface_create(CAIRO_CONTENT_COLOR_ALPHA, nullptr);
    // The list keeps the reference from the creation and the context takes its own, so the
    // recording outlives the context destroyed at the page's end.
    state.pages.push_back(page);
    state.svgText.emplace_back();
    state.page = cairo_create(page);
}

// A second call does nothing, so rendering can call it whether or not the caller ended the last
// page.
void EndCairoPage(void* backend) {
    CairoState& state = StateOf(backend);
    if (!state.pageOpen)
        return;
    state.pageOpen = false;
    if (state.pdf != nullptr) {
        cairo_show_page(state.page);
        return;
    }
    cairo_destroy(state.page);
    state.page = nullptr;
}

void CairoLine(void* backend, double x1, double y1, double x2, double y2, double widthPt,
               const Colour& colour) {
    cairo_t* cr = StateOf(backend).page;
    SetColour(cr, colour);
    cairo_set_line_width(cr, widthPt);
    cairo_move_to(cr, x1, y1);
    cairo_line_to(cr, x2, y2);
    cairo_stroke(cr);
}

// All boxes go into one path and are filled in one operation, not box by box.
void CairoFillBoxes(void* backend, std::span<const Box> boxes, const Colour& colour) {
    cairo_t* cr = StateOf(backend).page;
    SetColour(cr, colour);
    for (const Box& box : boxes)
        cairo_rectangle(cr, box.x, box.y, box.w, box.h);
    cairo_fill(cr);
}

void CairoOutlineBoxes(void* backend, std::span<const Box> boxes, double widthPt,
                       const Colour& colour) {
    cairo_t* cr = StateOf(backend).page;
    SetColour(cr, colour);
    cairo_set_line_width(cr, widthPt);
    // The path is drawn in by half the line's width on every side, so the stroke stays within the
    // box: for a box 10 wide and a line of 2, the path starts 1 in and is 8 wide, and the ink
    // covers exactly 10.
    for (const Box& box : boxes)
        cairo_rectangle(cr, box.x + widthPt / 2, box.y + widthPt / 2, box.w - widthPt,
                        box.h - widthPt);
    cairo_stroke(cr);
}

PangoAlignment PangoAlignmentOf(TextAlign align) {
    switch (align) {
    case TextAlign::Centre:
        return PANGO_ALIGN_CENTER;
    case TextAlign::Right:
        return PANGO_ALIGN_RIGHT;
    case TextAlign::Left:
        break;
    }
    return PANGO_ALIGN_LEFT;
}

// The layout's lines as SVG text elements at left, top, each stretched to the width pango
// gave it, so a viewer's own font set the line as wide as here.
void AppendSvgLines(std::string& out, PangoLayout* layout, std::string_view utf8, double left,
                    double top, const TextStyle& style) {
    PangoLayoutIter* iter = pango_layout_get_iter(layout);
    do {
        PangoLayoutLine* line = pango_layout_iter_get_line_readonly(iter);
        // Pango counts start and length in bytes of the layout's text, so they cut utf8 rightly
        // only while it is the very text the layout was given.
        std::string_view text =
            utf8.substr(std::size_t(line->start_index), std::size_t(line->length));
        // The blanks a line ends with would otherwise count towards its textLength and stretch the
        // visible words.
        while (!text.empty() && (text.back() == ' ' || text.back() == '\n'))
            text.remove_suffix(1);
        // In a do-while, continue goes on to the loop's condition, so the iterator still moves
        // past an empty line.
        if (text.empty())
            continue;
        PangoRectangle logical = {};
        pango_layout_iter_get_line_extents(iter, nullptr, &logical);
        int advance = 0;
        // The x just behind the trimmed text, which is its width without the trailing blanks; the
        // index counts from the start of the whole layout, hence start_index.
        pango_layout_line_index_to_x(line, line->start_index + int(text.size()), FALSE, &advance);
        // SVG sets text by its baseline, and pango gives that from the layout's top in units of
        // 1/PANGO_SCALE.
        const double baseline = double(pango_layout_iter_get_baseline(iter)) / PANGO_SCALE;
        out += "<text x=\"" + SvgNumber(left + double(logical.x) / PANGO_SCALE) + "\" y=\"" +
               SvgNumber(top + baseline) + "\" font-family=\"" +
               (style.family == TextFamily::Mono ? MonoFamily : SansFamily) + "\" font-size=\"" +
               SvgNumber(style.sizePt) + "\"" +
               (style.weight == TextWeight::Bold ? " font-weight=\"bold\"" : "") + " fill=\"" +
               SvgColour(style.colour) + "\" textLength=\"" +
               SvgNumber(double(advance) / PANGO_SCALE) +
               "\" lengthAdjust=\"spacingAndGlyphs\" xml:space=\"preserve\">";
        AppendSvgEscaped(out, text);
        out += "</text>\n";
    } while (pango_layout_iter_next_line(iter));
    pango_layout_iter_free(iter);
}

// Measures the text and, when draw is set and there is a page, also sets it. Both go through the
// same layout, so a measured extent is the one drawn. Without wrapping, x is the left edge, centre
// or right edge according to the alignment; with wrapping it is the left edge of the column.
TextExtent CairoText(void* backend, double x, double y, std::string_view utf8,
                     const TextStyle& style, bool draw) {
    CairoState& state = StateOf(backend);
    PangoLayout* layout = pango_layout_new(state.context);
    // A copy, because size and weight are set on it and the state's descriptions are shared by all
    // texts.
    PangoFontDescription* font =
        pango_font_description_copy(style.family == TextFamily::Mono ? state.mono : state.sans);
    // An absolute size is in the page's own units, which are points, so no font resolution scales
    // it.
    pango_font_description_set_absolute_size(font, style.sizePt * PANGO_SCALE);
    pango_font_description_set_weight(font, style.weight == TextWeight::Bold ? PANGO_WEIGHT_BOLD
                                                                             : PANGO_WEIGHT_NORMAL);
    pango_layout_set_font_description(layout, font);
    pango_font_description_free(font);
    if (style.wrapPt > 0) {
        pango_layout_set_width(layout, int(style.wrapPt * PANGO_SCALE));
        pango_layout_set_wrap(layout, PANGO_WRAP_WORD_CHAR);
        // Pango aligns the lines within the wrap width, so the shift by the extent below is for
        // unwrapped text only.
        pango_layout_set_alignment(layout, PangoAlignmentOf(style.align));
    }
    pango_layout_set_text(layout, utf8.data(), int(utf8.size()));
    int width = 0, height = 0;
    pango_layout_get_size(layout, &width, &height);
    TextExtent extent = {double(width) / PANGO_SCALE, double(height) / PANGO_SCALE};
    if (draw && state.page != nullptr) {
        double left = x;
        // With x at 100 and a text 40 wide, centred text starts at 80 and right-aligned text at
        // 60.
        if (style.wrapPt <= 0 && style.align == TextAlign::Centre)
            left -= extent.widthPt / 2;
        else if (style.wrapPt <= 0 && style.align == TextAlign::Right)
            left -= extent.widthPt;
        // SVG text goes only into the page's markup; drawn on the recording as well, it would
        // appear twice.
        if (state.svg) {
            AppendSvgLines(state.svgText.back(), layout, utf8, left, y, style);
            g_object_unref(layout);
            return extent;
        }
        SetColour(state.page, style.colour);
        cairo_move_to(state.page, left, y);
        pango_cairo_show_layout(state.page, layout);
    }
    g_object_unref(layout);
    return extent;
}

constexpr CanvasOps CairoOps = {BeginCairoPage, EndCairoPage,      CairoLine,
                                CairoFillBoxes, CairoOutlineBoxes, CairoText};

// Cairo hands over its output piece by piece, and closure is the string that gathers it.
cairo_status_t AppendToString(void* closure, const unsigned char* data, unsigned int length) {
    static_cast<std::string*>(closure)->append(reinterpret_cast<const char*>(data), length);
    return CAIRO_STATUS_SUCCESS;
}

// The pages a picture holds: every one, or the one asked for.
struct PageRange {
    // Half open: page 2 alone is {2, 3}. A single page's number must have been checked against the
    // page count before.
    std::size_t first = 0, end = 0;
};
PageRange PagesOf(const CairoState& state, int page) {
    if (page == AllPages)
        return {0, state.pages.size()};
    return {std::size_t(page), std::size_t(page) + 1};
}

// The pages painted on target, one under the other, gap apart, at scale.
void PaintPages(cairo_t* cr, const CairoState& state, PageRange range, double pageHeight,
                double gap, double scale) {
    for (std::size_t i = range.first; i < range.end; ++i) {
        cairo_save(cr);
        cairo_scale(cr, scale, scale);
        // Set after the scale, so the offset is in points. It counts from the range's first page,
        // so a single page lies at the top; with pages 800 high and a gap of 10, the third starts
        // at 1620.
        cairo_translate(cr, 0, double(i - range.first) * (pageHeight + gap));
        cairo_set_source_surface(cr, state.pages[i], 0, 0);
        cairo_paint(cr);
        cairo_restore(cr);
    }
}

// White pages on a grey ground, one under the other.
void PaintGround(cairo_t* cr, const CairoState& state, std::size_t pages, double gap) {
    SetColour(cr, {0.8, 0.8, 0.8});
    cairo_paint(cr);
    for (std::size_t i = 0; i < pages; ++i) {
        cairo_set_source_rgb(cr, 1, 1, 1);
        cairo_rectangle(cr, 0, double(i) * (state.heightPt + gap), state.widthPt, state.heightPt);
        cairo_fill(cr);
    }
}

std::string StatusText(cairo_status_t status) {
    return cairo_status_to_string(status);
}

std::string RenderPdf(CairoState& state, std::string& bytes) {
    // Read before the context is destroyed, since a drawing error is kept in it.
    cairo_status_t status = state.page != nullptr ? cairo_status(state.page) : CAIRO_STATUS_SUCCESS;
    if (state.page != nullptr)
        cairo_destroy(state.page);
    state.page = nullptr;
    // Finishing writes the rest of the PDF into pdfBytes, so the bytes are taken only afterwards;
    // nothing can be drawn on the surface from then on.
    cairo_surface_finish(state.pdf);
    if (status == CAIRO_STATUS_SUCCESS)
        status = cairo_surface_status(state.pdf);
    bytes = std::move(state.pdfBytes);
    return status == CAIRO_STATUS_SUCCESS ? std::string() : StatusText(status);
}

std::string RenderSvg(const CairoState& state, int page, std::string& bytes) {
    const PageRange range = PagesOf(state, page);
    const double pages = double(range.end - range.first);
    // Gaps lie only between pages: three pages have two, and a single page none.
    const double height = pages * state.heightPt + (pages - 1) * PageGapPt;
    cairo_surface_t* surface =
        cairo_svg_surface_create_for_stream(AppendToString, &bytes, state.widthPt, height);
    cairo_t* cr = cairo_create(surface);
    PaintGround(cr, state, range.end - range.first, PageGapPt);
    PaintPages(cr, state, range, state.heightPt, PageGapPt, 1);
    cairo_status_t status = cairo_status(cr);
    cairo_destroy(cr);
    // The closing tag looked for below is written by now only because the surface is finished
    // first.
    cairo_surface_finish(surface);
    if (status == CAIRO_STATUS_SUCCESS)
        status = cairo_surface_status(surface);
    cairo_surface_destroy(surface);
    if (status != CAIRO_STATUS_SUCCESS)
        return StatusText(status);
    // The text over cairo's picture, each page's where its page lies.
    const std::size_t end = bytes.rfind("</svg>");
    if (end == std::string::npos)
        return "the SVG has no end";
    std::string text;
    // Each group is moved down by the same offset PaintPages gave its page, so the text meets its
    // picture; being inserted last, it lies above it.
    for (std::size_t i = range.first; i < range.end; ++i)
        text += "<g transform=\"translate(0," +
                SvgNumber(double(i - range.first) * (state.heightPt + PageGapPt)) + ")\">\n" +
                state.svgText[i] + "</g>\n";
    bytes.insert(end, text);
    return {};
}

std::string RenderPng(const CairoState& state, int dpi, int page, std::string& bytes) {
    const PageRange range = PagesOf(state, page);
    // Cairo's units here are points, 72 to the inch, so 144 dpi gives a scale of 2.
    const double scale = double(dpi) / 72;
    const PictureSize size =
        StackedPictureSize(state.widthPt, state.heightPt, range.end - range.first, dpi);
    // Asked before the surface is made, so a refused size never has its pixels allocated.
    if (std::string refusal = PictureRefusal(size); !refusal.empty())
        return refusal;
    const double width = size.width, height = size.height;
    cairo_surface_t* surface =
        cairo_image_surface_create(CAIRO_FORMAT_RGB24, int(width), int(height));
    cairo_t* cr = cairo_create(surface);
    cairo_save(cr);
    cairo_scale(cr, scale, scale);
    PaintGround(cr, state, range.end - range.first, PageGapPt);
    // PaintPages scales for itself; without this restore the pages would be scaled twice.
    cairo_restore(cr);
    PaintPages(cr, state, range, state.heightPt, PageGapPt, scale);
    cairo_status_t status = cairo_status(cr);
    cairo_destroy(cr);
    if (status == CAIRO_STATUS_SUCCESS)
        status = cairo_surface_write_to_png_stream(surface, AppendToString, &bytes);
    cairo_surface_destroy(surface);
    return status == CAIRO_STATUS_SUCCESS ? std::string() : StatusText(status);
}

// Gives the first family not installed, or an empty string when both are there. If fontconfig
// cannot start, the sans family is reported.
std::string MissingCairoFont() {
    if (!FcInit())
        return SansFamily;
    for (const char* family : {SansFamily, MonoFamily})
        if (!FamilyInstalled(family))
            return family;
    return {};
}

void* OpenCairoDocument(double widthPt, double heightPt, DocumentFormat format, Canvas& canvas) {
    auto* state = new CairoState;
    state->svg = format == DocumentFormat::Svg;
    state->widthPt = widthPt;
    state->heightPt = heightPt;
    if (format == DocumentFormat::Pdf) {
        state->pdf = cairo_pdf_surface_create_for_stream(AppendToString, &state->pdfBytes, widthPt,
                                                         heightPt);
        cairo_pdf_surface_set_metadata(state->pdf, CAIRO_PDF_METADATA_CREATOR, "tav");
    }
    // The one font map of the process, with its caches, kept from one document to the next.
    state->fonts = pango_cairo_font_map_get_default();
    state->context = pango_font_map_create_context(state->fonts);
    // Outlines as the font has them, at positions that do not depend on the output's
    // resolution, so every format sets a line the same way.
    cairo_font_options_t* options = cairo_font_options_create();
    cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
    cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
    pango_cairo_context_set_font_options(state->context, options);
    cairo_font_options_destroy(options);
    pango_context_set_round_glyph_positions(state->context, FALSE);
    state->sans = pango_font_description_from_string(SansFamily);
    state->mono = pango_font_description_from_string(MonoFamily);
    // The canvas borrows the state, so it must not be used once the document is closed.
    canvas = {&CairoOps, state, widthPt, heightPt};
    return state;
}

int CairoPageCount(void* document) {
    const CairoState& state = StateOf(document);
    return state.pdf != nullptr ? state.pdfPages : int(state.pages.size());
}

std::string RenderCairoDocument(void* document, DocumentFormat format, int dpi, int page,
                                std::string& bytes) {
    CairoState& state = StateOf(document);
    // Ends a page left open first, so that its drawing is complete before anything is rendered.
    EndCairoPage(document);
    const int pages = CairoPageCount(document);
    if (pages == 0)
        return "nothing was drawn";
    // Pages count from 0 here but from 1 in the message: asking for index 3 of three pages reports
    // page 4.
    if (page != AllPages && (page < 0 || page >= pages))
        return "there is no page " + std::to_string(page + 1);
    if (state.pdf != nullptr)
        return page == AllPages ? RenderPdf(state, bytes) : "a PDF holds all its pages";
    switch (format) {
    case DocumentFormat::Pdf:
        return "the document was opened for another format";
    case DocumentFormat::Svg:
        return RenderSvg(state, page, bytes);
    case DocumentFormat::Png:
        break;
    }
    return RenderPng(state, dpi, page, bytes);
}

void CloseCairoDocument(void* document) {
    ReleaseCairoState(&StateOf(document));
}

// Printing hands the PDF to the spooler.
constexpr DocumentOps CairoDocuments = {MissingCairoFont,    OpenCairoDocument,  CairoPageCount,
                                        RenderCairoDocument, CloseCairoDocument, nullptr};

} // namespace

const DocumentOps* CairoDocumentOps() {
    return &CairoDocuments;
}

// C linkage keeps the name unmangled, so the table can be found by this plain name.
extern "C" const DocumentOps* TavDocumentBackend() {
    return &CairoDocuments;
}
