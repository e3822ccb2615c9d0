// Eyes, brows, lips, nostrils and wrinkles painted over the face's shaded skin.
#include "tools/portrait_features.h"

#include <cmath>

#include "tools/portrait_math.h"

namespace {

double Aspect(const FaceTraits& f) {
    return f.headHalfHeight / f.headHalfWidth;
}

// Position across one eye: -1 inner corner, +1 outer corner.
double EyeAcross(const FaceTraits& f, double x) {
    return (std::abs(x - f.turn) - f.eyeSpacing) / f.eyeWidth;
}

// Height within the eye, measured from its middle line, which rises a little outwards.
double EyeDown(const FaceTraits& f, double across, double y) {
    return y - f.eyeY + 0.12 * f.eyeHeight * across;
}

double UpperLid(const FaceTraits& f, double across) {
    double t = std::max(0.0, 1 - across * across);
    return -f.eyeHeight * std::pow(t, 0.7) * (1 - 0.12 * across);
}

double LowerLid(const FaceTraits& f, double across) {
    double t = std::max(0.0, 1 - across * across);
    return f.eyeHeight * 0.6 * std::pow(t, 0.9);
}

double MouthLineY(const FaceTraits& f, double xf) {
    double t = xf / f.mouthWidth;
    return f.mouthY - f.smile * 0.035 * t * t;
}

double IrisTone(const FaceTraits& f, double x, double y, double side) {
    double xf = x - f.turn;
    double radius = f.eyeWidth * 0.43;
    double cx = side * f.eyeSpacing + f.gazeX * f.eyeWidth * 0.3;
    double cy = f.eyeY + 0.1 * f.eyeHeight;
    double dx = xf - cx, dy = (y - cy) * Aspect(f);
    double r = std::sqrt(dx * dx + dy * dy) / radius;
    if (r > 1)
        return -1;
    // The highlight sits towards the light.
    double hx = dx / radius - f.lightX * 0.5, hy = dy / radius + 0.35;
    if (hx * hx + hy * hy < 0.06)
        return 0.97;
    if (r < 0.42)
        return 0.05;
    double fibres = 0.85 + 0.3 * ValueNoise(std::atan2(dy, dx) * 5, r * 2, f.seed + 7);
    return f.irisTone * fibres * (r > 0.82 ? 0.55 : 1);
}

} // namespace

Paint PaintEye(const FaceTraits& f, double x, double y, double light) {
    double across = EyeAcross(f, x);
    if (std::abs(across) > 1.25)
        return {};
    double down = EyeDown(f, across, y);
    double upper = UpperLid(f, across), lower = LowerLid(f, across);
    double lash = f.eyeHeight * (f.female ? 0.42 : 0.3);
    double shade = 0.55 + 0.45 * light;

    // The lash line along the upper lid, a little longer than the opening, thicker outwards.
    double lashWidth = lash * (0.7 + 0.5 * std::max(0.0, across));
    if (std::abs(across) < 1.12 && down > upper - lashWidth && down < upper + lash * 0.35)
        return {0.1 * shade, 0.95};
    if (std::abs(across) >= 1 || down <= upper || down >= lower)
        return {};
    if (down > lower - f.eyeHeight * 0.12)
        return {0.45 * shade, 0.6};

    double side = x - f.turn < 0 ? -1 : 1;
    double iris = IrisTone(f, x, y, side);
    double lidShadow = 0.7 + 0.3 * Smoothstep(upper, upper + f.eyeHeight * 0.9, down);
    if (iris >= 0)
        return {iris * lidShadow * shade + (iris > 0.9 ? 0.05 : 0), 1};
    double corners = 1 - 0.25 * Smoothstep(0.5, 1, std::abs(across));
    return {0.84 * lidShadow * corners * shade, 1};
}

Paint PaintBrow(const FaceTraits& f, double x, double y, double light) {
    double xf = x - f.turn;
    double across = (std::abs(xf) - f.eyeSpacing + 0.02) / (f.eyeWidth * 1.45);
    if (std::abs(across) > 1)
        return {};
    double middle = f.browY - f.browArch * (1 - (across - 0.15) * (across - 0.15)) +
                    f.browTilt * across * 0.5 + 0.03 * std::max(0.0, across) * across;
    double thick = f.browThickness * (1.15 - 0.55 * std::max(0.0, across));
    double off = std::abs(y - middle);
    if (off > thick)
        return {};
    double hairs = 0.7 + 0.3 * ValueNoise(across * 14, (y - middle) / thick * 1.5, f.seed + 3);
    double cover =
        hairs * Smoothstep(thick, thick * 0.55, off) * Smoothstep(1, 0.8, std::abs(across));
    return {f.hairTone * 0.75 * (0.6 + 0.4 * light), cover};
}

Paint PaintMouthLine(const FaceTraits& f, double x, double y) {
    double xf = x - f.turn;
    double t = std::abs(xf) / f.mouthWidth;
    if (t > 1.08)
        return {};
    double off = std::abs(y - MouthLineY(f, xf));
    double thick = 0.009 * (1.2 - 0.4 * t) + (t > 0.9 ? 0.004 : 0);
    if (off > thick)
        return {};
    return {0.12, Smoothstep(thick, thick * 0.4, off) * Smoothstep(1.08, 0.9, t)};
}

double LipShade(const FaceTraits& f, double x, double y) {
    double xf = x - f.turn;
    double t = xf / f.mouthWidth;
    if (std::abs(t) >= 1)
        return 1;
    double line = MouthLineY(f, xf);
    double bow = 0.008 * Bell(xf, 0, 0, 0, 0.05, 1);
    double upper = 0.032 * f.lipFullness * std::pow(1 - t * t, 0.6) - bow;
    double lower = 0.048 * f.lipFullness * std::pow(std::max(0.0, 1 - t * t / 0.85), 0.6);
    double paint = f.female ? 0.78 : 1;
    if (y < line && y > line - upper)
        return 0.72 * paint;
    if (y >= line && y < line + lower)
        return 0.82 * paint + 0.1 * Bell(xf, y, 0, line + lower * 0.45, 0.07, 0.01);
    return 1;
}

double NostrilShade(const FaceTraits& f, double x, double y) {
    double ax = std::abs(x - f.turn);
    double nostril =
        Bell(ax, y, 0.07 * f.noseWidth, f.noseTipY + 0.035, 0.035 * f.noseWidth, 0.017);
    double underside = Bell(x - f.turn, y, 0, f.noseTipY + 0.05, 0.1 * f.noseWidth, 0.02);
    return 1 - 0.75 * Smoothstep(0.35, 0.7, nostril) - 0.2 * underside;
}

double LidCreaseShade(const FaceTraits& f, double x, double y) {
    double across = EyeAcross(f, x);
    if (std::abs(across) > 1.1)
        return 1;
    double crease = UpperLid(f, across * 0.95) * 1.9 - 0.01;
    double off = std::abs(EyeDown(f, across, y) - crease);
    return 1 - 0.22 * Smoothstep(0.012, 0.0, off) * (1 - across * across * 0.6);
}

double ForeheadLineShade(const FaceTraits& f, double x, double y) {
    if (f.wrinkles <= 0 || std::abs(x) > 0.6)
        return 1;
    double shade = 1;
    for (int i = 1; i <= 3; ++i) {
        double line = f.browY - 0.07 * i - 0.012 * std::sin(x * 5 + i);
        shade -= 0.18 * f.wrinkles * Smoothstep(0.01, 0.0, std::abs(y - line)) *
                 Smoothstep(0.6, 0.2, std::abs(x));
    }
    return shade;
}
