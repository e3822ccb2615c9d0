// Draws the desktop icon: one demo portrait on a card, with the green mark of a liked choice,
// as PNG files OUTPUT_DIR/NxN/apps/tav.png for each size asked for.
//
// Usage: make_icon OUTPUT_DIR SIZE...
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "platform/headless/png_file.h"
#include "tools/portrait_math.h"
#include "tools/portrait_render.h"

namespace {

// The face on the card: series 1, position 5 (a calm, clearly lit face).
constexpr int IconSeries = 1;
constexpr int IconPosition = 5;
// Rows of the rendered face: the 160 display units of the cell on the tall EGA pixels.
// A positive constant, rounded at compile time (lround is not constexpr).
constexpr int FaceRows =
    int(PortraitSize / PixelAspect + 0.5); // NOLINT(bugprone-incorrect-roundings)

struct Colour {
    double r, g, b;
};

constexpr Colour CardColour = {0.96, 0.94, 0.89};
constexpr Colour EdgeColour = {0.20, 0.20, 0.22};
constexpr Colour InkDark = {0.16, 0.13, 0.11};
constexpr Colour InkLight = {0.98, 0.95, 0.88};
constexpr Colour MarkColour = {0.16, 0.62, 0.29};
constexpr Colour White = {1, 1, 1};

// The icon is drawn in a unit square, y downwards.
constexpr double CardLeft = 0.13, CardRight = 0.87, CardTop = 0.05, CardBottom = 0.93;
constexpr double CardRadius = 0.08, EdgeWidth = 0.03;
constexpr double FaceLeft = 0.19, FaceRight = 0.81, FaceTop = 0.11;
constexpr double FaceBottom = FaceTop + (FaceRight - FaceLeft);
constexpr double MarkX = 0.76, MarkY = 0.77, MarkRadius = 0.17, MarkRim = 0.03;
constexpr double TickWidth = 0.05;

struct Rgba {
    double r = 0, g = 0, b = 0, a = 0;
};

// Paints colour c over the pixel with coverage alpha.
void Over(Rgba& p, Colour c, double alpha) {
    double a = alpha + p.a * (1 - alpha);
    if (a <= 0)
        return;
    p.r = (c.r * alpha + p.r * p.a * (1 - alpha)) / a;
    p.g = (c.g * alpha + p.g * p.a * (1 - alpha)) / a;
    p.b = (c.b * alpha + p.b * p.a * (1 - alpha)) / a;
    p.a = a;
}

// Signed distance to a rounded rectangle: negative inside.
double RoundedBoxDistance(double x, double y, double left, double top, double right, double bottom,
                          double radius) {
    double cx = (left + right) / 2, cy = (top + bottom) / 2;
    double qx = std::abs(x - cx) - ((right - left) / 2 - radius);
    double qy = std::abs(y - cy) - ((bottom - top) / 2 - radius);
    double outside = Hypot(std::max(qx, 0.0), std::max(qy, 0.0));
    return outside + std::min(std::max(qx, qy), 0.0) - radius;
}

// The rendered face's tone at a point of the face square, by bilinear lookup.
double FaceTone(const ToneImage& face, double fx, double fy) {
    double column = std::clamp(fx * face.width - 0.5, 0.0, face.width - 1.0);
    double row = std::clamp(fy * face.height - 0.5, 0.0, face.height - 1.0);
    int c0 = int(column), r0 = int(row);
    int c1 = std::min(c0 + 1, face.width - 1), r1 = std::min(r0 + 1, face.height - 1);
    double tc = column - c0, tr = row - r0;
    auto at = [&](int c, int r) {
        return double(face.tones[size_t(r) * size_t(face.width) + size_t(c)]);
    };
    return Lerp(Lerp(at(c0, r0), at(c1, r0), tc), Lerp(at(c0, r1), at(c1, r1), tc), tr);
}

// One sample point of the icon, every layer from the card to the tick.
Rgba SampleIcon(const ToneImage& face, double x, double y) {
    Rgba p;
    double card = RoundedBoxDistance(x, y, CardLeft, CardTop, CardRight, CardBottom, CardRadius);
    if (card <= 0)
        Over(p, card > -EdgeWidth ? EdgeColour : CardColour, 1);
    if (x >= FaceLeft && x < FaceRight && y >= FaceTop && y < FaceBottom) {
        double tone = FaceTone(face, (x - FaceLeft) / (FaceRight - FaceLeft),
                               (y - FaceTop) / (FaceBottom - FaceTop));
        Over(p,
             {Lerp(InkDark.r, InkLight.r, tone), Lerp(InkDark.g, InkLight.g, tone),
              Lerp(InkDark.b, InkLight.b, tone)},
             1);
    }
    double mark = Hypot(x - MarkX, y - MarkY);
    if (mark <= MarkRadius + MarkRim)
        Over(p, mark <= MarkRadius ? MarkColour : White, 1);
    double tick =
        std::min(SegmentDistance(x, y, MarkX - 0.085, MarkY + 0.005, MarkX - 0.025, MarkY + 0.065),
                 SegmentDistance(x, y, MarkX - 0.025, MarkY + 0.065, MarkX + 0.09, MarkY - 0.065));
    if (tick <= TickWidth / 2)
        Over(p, White, 1);
    return p;
}

// size x size pixels as RGBA bytes, each pixel the mean of 8 x 8 samples.
std::vector<uint8_t> DrawIcon(const ToneImage& face, int size) {
    constexpr int Samples = 8;
    std::vector<uint8_t> rgba(size_t(size) * size_t(size) * 4);
    for (int row = 0; row < size; ++row)
        for (int column = 0; column < size; ++column) {
            double r = 0, g = 0, b = 0, a = 0;
            for (int sy = 0; sy < Samples; ++sy)
                for (int sx = 0; sx < Samples; ++sx) {
                    Rgba p = SampleIcon(face, (column + (sx + 0.5) / Samples) / size,
                                        (row + (sy + 0.5) / Samples) / size);
                    r += p.r * p.a;
                    g += p.g * p.a;
                    b += p.b * p.a;
                    a += p.a;
                }
            uint8_t* out = &rgba[(size_t(row) * size_t(size) + size_t(column)) * 4];
            auto byte = [](double v) { return uint8_t(std::lround(Clamp01(v) * 255)); };
            out[0] = byte(a > 0 ? r / a : 0);
            out[1] = byte(a > 0 ? g / a : 0);
            out[2] = byte(a > 0 ? b / a : 0);
            out[3] = byte(a / (Samples * Samples));
        }
    return rgba;
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s OUTPUT_DIR SIZE...\n", argv[0]);
        return 2;
    }
    ToneImage face =
        RenderPortrait(ChooseFaceTraits(IconSeries, IconPosition), PortraitSize, FaceRows, 4);
    for (int i = 2; i < argc; ++i) {
        char* end = nullptr;
        long asked = std::strtol(argv[i], &end, 10);
        if (*end != '\0' || asked < 8 || asked > 1024) {
            std::fprintf(stderr, "make_icon: bad size %s\n", argv[i]);
            return 2;
        }
        const int size = int(asked);
        std::string name = std::to_string(size) + "x" + std::to_string(size);
        std::filesystem::path folder = std::filesystem::path(argv[1]) / name / "apps";
        std::error_code made;
        std::filesystem::create_directories(folder, made);
        std::string path = (folder / "tav.png").string();
        int error =
            made ? made.value() : WritePngFile(path, size, size, true, DrawIcon(face, size));
        if (error != 0) {
            std::fprintf(stderr, "make_icon: %s: %s\n", path.c_str(),
                         error > 0 ? std::strerror(error) : "the PNG encoder failed");
            return 1;
        }
    }
    return 0;
}
