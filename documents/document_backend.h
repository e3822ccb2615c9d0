// The seam under the drawn documents: the backend that turns a layout's pages into a file.
#pragma once

#include <cmath>
#include <cstddef>
#include <string>

#include "documents/canvas.h"

enum class DocumentFormat { Pdf, Png, Svg };

// The font families the documents are set in, from fonts-dejavu-core, on every system, so a
// line measures the same wherever it is set.
inline constexpr const char* SansFamily = "DejaVu Sans";
inline constexpr const char* MonoFamily = "DejaVu Sans Mono";
inline constexpr const char* FontPackage = "fonts-dejavu-core";

// The widest and tallest picture a backend makes, in pixels; and the most pixels made at all
// (four bytes each in memory).
inline constexpr int MaxPicturePixels = 32767;
inline constexpr double MaxPictureArea = 120e6;

// The gap between pages stacked in one picture (PNG, SVG), in points.
inline constexpr double PageGapPt = 6;

// A picture of pages stacked one under the other with gaps, at dpi, in whole pixels.
struct PictureSize {
    double width = 0;
    double height = 0;
};
inline PictureSize StackedPictureSize(double widthPt, double pageHeightPt, std::size_t pages,
                                      int dpi) {
    const double scale = double(dpi) / 72, count = double(pages);
    return {std::ceil(widthPt * scale),
            std::ceil((count * pageHeightPt + (count - 1) * PageGapPt) * scale)};
}
// Empty when a backend can make the picture, else why not, in words.
inline std::string PictureRefusal(const PictureSize& size) {
    if (size.width <= MaxPicturePixels && size.height <= MaxPicturePixels &&
        size.width * size.height <= MaxPictureArea)
        return {};
    return "the picture would be " + std::to_string(long(size.width)) + " by " +
           std::to_string(long(size.height)) + " pixels, more than can be made; take a lower " +
           "--dpi or PDF";
}

// Every page of a document, rather than one of them.
inline constexpr int AllPages = -1;

// What a backend does. A document is the backend's own state, made by open.
struct DocumentOps {
    // The family that cannot be found, or empty when both are there. Nothing is drawn
    // without them: another font would set the text in other widths.
    std::string (*missingFont)();
    // Pages of widthPt by heightPt to be rendered in format; canvas draws on the page begun
    // last.
    void* (*open)(double widthPt, double heightPt, DocumentFormat format, Canvas& canvas);
    int (*pageCount)(void* document);
    // The pages drawn, in the format the document was opened for: PDF holds each page as a
    // page; PNG and SVG every page one under the other, or the one page asked for. dpi
    // matters for PNG only. Empty when it worked, else what failed, in words.
    std::string (*render)(void* document, DocumentFormat format, int dpi, int page,
                          std::string& bytes);
    void (*close)(void* document);
    // Every page on the system's default printer, drawn by the backend itself: 0, or the
    // system's error code, noPrinter set when no printer is chosen as the default. nullptr
    // where the system's spooler takes the PDF as it is.
    int (*print)(void* document, bool& noPrinter);
};

// The backend a program's main installs, or one loaded on demand (LoadDocumentBackend).
void InstallDocumentBackend(const DocumentOps* ops);
// The installed backend; nullptr when there is none.
const DocumentOps* DocumentBackend();

// Loads the backend's shared library from beside the program when none is installed, so a
// program pays for the drawing libraries only when it draws. False when there is none.
bool LoadDocumentBackend();

// One document of the installed backend, closed when it goes.
struct Document {
    Canvas canvas;
    void* state = nullptr;

    Document() = default;
    Document(const Document&) = delete;
    Document& operator=(const Document&) = delete;
    ~Document();
};

// A backend is installed.
void OpenDocument(Document& document, double widthPt, double heightPt, DocumentFormat format);
int DocumentPageCount(const Document& document);
std::string RenderDocument(Document& document, DocumentFormat format, int dpi, int page,
                           std::string& bytes);
// The installed backend prints its pages itself (PrintDocument), rather than handing the PDF
// to the system's spooler.
bool DocumentBackendPrints();
// Every page of document on the default printer; 0 or the system's error code.
int PrintDocument(Document& document, bool& noPrinter);
// The family missing, or empty; a backend is installed.
std::string MissingDocumentFont();
