// The canvas on cairo and pango: pages kept as recordings, then rendered as PDF, PNG or SVG.
#pragma once

#include <memory>
#include <string>

#include "documents/canvas.h"

enum class DocumentFormat { Pdf, Png, Svg };

// The font families the documents are set in, from fonts-dejavu-core.
inline constexpr const char* SansFamily = "DejaVu Sans";
inline constexpr const char* MonoFamily = "DejaVu Sans Mono";
inline constexpr const char* FontPackage = "fonts-dejavu-core";

// The family that fontconfig cannot find, or empty when both are there. Nothing is drawn
// without them: another font would set the text in other widths.
std::string MissingDocumentFont();

struct CairoState;
struct CairoStateRelease {
    void operator()(CairoState* state) const;
};

// Pages of one size; the canvas draws on the page begun last.
struct CairoDocument {
    Canvas canvas;
    std::unique_ptr<CairoState, CairoStateRelease> state;
};

// Pages of widthPt by heightPt, to be rendered in format.
void OpenCairoDocument(CairoDocument& document, double widthPt, double heightPt,
                       DocumentFormat format);
int CairoPageCount(const CairoDocument& document);

// The widest and tallest picture cairo makes, in pixels; and the most pixels made at all
// (four bytes each in memory).
inline constexpr int MaxPicturePixels = 32767;
inline constexpr double MaxPictureArea = 120e6;
// The format the document was opened for: PNG and SVG hold every page, one under the
// other; PDF one page each. dpi matters for PNG only. Empty when it worked, else what
// failed, in words.
std::string RenderCairoDocument(CairoDocument& document, DocumentFormat format, int dpi,
                                std::string& bytes);
