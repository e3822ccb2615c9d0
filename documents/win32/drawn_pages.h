// The Windows backend's pages: what the layout drew, kept to be rendered in any format, and
// the fonts that measured it.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "documents/document_backend.h"

// The four faces the documents are set in, each a TTF beside the programs.
enum class Face { Sans, SansBold, Mono, MonoBold };
inline constexpr int FaceCount = 4;
inline constexpr std::array<const wchar_t*, FaceCount> FaceFiles = {
    L"DejaVuSans.ttf", L"DejaVuSans-Bold.ttf", L"DejaVuSansMono.ttf", L"DejaVuSansMono-Bold.ttf"};

// One line of text as set: its characters, where each starts, and its baseline.
struct SetLine {
    std::u16string text;
    std::string utf8;
    std::vector<double> advancesPt; // each character's advance, summing to widthPt
    double left = 0, baseline = 0, widthPt = 0;
};

struct Drawing {
    enum class Kind { Line, Fill, Outline, Text } kind = Kind::Line;
    Colour colour;
    double widthPt = 0;                    // a line's or an outline's width
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0; // a line's ends
    std::vector<Box> boxes;
    Face face = Face::Sans;
    double sizePt = 0;
    SetLine text;
};

struct DrawnPage {
    std::vector<Drawing> drawings;
};

// A face's measures, per 1000 units of its size.
struct FaceMetrics {
    double ascent = 0, descent = 0; // descent below the baseline, positive
    double unitsPerEm = 1000;
};

// The pages of a document, widthPt by heightPt, and the faces' files.
struct DrawnDocument {
    double widthPt = 0, heightPt = 0;
    std::vector<DrawnPage> pages;
    bool pageOpen = false;
    std::wstring fontFolder;
};

// The folder of the fonts: "fonts" beside the program.
std::wstring FontFolder();

// GDI's pictures of the pages (gdi_pages.cpp): a PNG of every page or one, at dpi; and every
// page on the default printer. Empty when it worked, else what failed, in words; printing
// also gives the system's error code, and noPrinter when no printer is the default.
std::string RenderGdiPng(const DrawnDocument& document, int dpi, int page, std::string& bytes);
// The same pages as SVG (svg_pages.cpp).
std::string RenderSvgPages(const DrawnDocument& document, int page, std::string& bytes);
std::string PrintGdiPages(const DrawnDocument& document, const char* title, int& code,
                          bool& noPrinter);
