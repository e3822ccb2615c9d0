// Ears, neck, clothes and the studio backdrop around the face.
#include <cmath>

#include "tools/portrait_math.h"
#include "tools/portrait_scene.h"

namespace {

double NeckHalfWidth(const FaceTraits& f, double y) {
    return (f.female ? 0.44 : 0.6) + 0.3 * Smoothstep(1.1, 1.45, y);
}

// Where the jaw's outline crosses x, from the jaw's start down to the chin.
double JawBottomAt(const FaceTraits& f, double x) {
    double ax = std::abs(x), lo = JawStartY, hi = 1;
    if (HeadHalfWidthAt(f, lo) <= ax)
        return lo;
    for (int i = 0; i < 20; ++i) {
        double mid = (lo + hi) / 2;
        (HeadHalfWidthAt(f, mid) > ax ? lo : hi) = mid;
    }
    return lo;
}

double ShoulderY(const FaceTraits& f, double x) {
    return 1.24 + 0.25 * Smoothstep(0.5, 1.7, std::abs(x)) + (f.female ? 0.03 : 0);
}

// Bare skin below the neck: chest and the skin a neckline leaves open.
double ChestSkinTone(const FaceTraits& f, double x, double y) {
    double nx = std::clamp(x / 1.3, -0.9, 0.9);
    double shadow = 0.45 + 0.55 * Smoothstep(0.95, 1.45, y);
    return f.skinTone * 0.9 * shadow * Lighting(f, nx, -0.2, std::sqrt(1 - nx * nx));
}

double ClothTone(const FaceTraits& f, double tone, double x, double y) {
    double nx = std::clamp(x / 2.0, -0.9, 0.9);
    double folds = 0.85 + 0.3 * FractalNoise(x * 3, y * 5, f.seed + 21);
    return tone * Lighting(f, nx, -0.2, std::sqrt(1 - nx * nx)) * folds;
}

Paint JacketAndTie(const FaceTraits& f, double x, double y, double neck) {
    double ax = std::abs(x);
    double depth = y - neck;
    double opening = 0.12 + 0.45 * depth;
    if (depth < 0.55 && ax < opening) {
        double tieHalf = 0.06 + 0.04 * depth;
        if (ax < tieHalf && depth > 0.07)
            return {ClothTone(f, f.clothesTone < 0.4 ? 0.55 : 0.2, x, y) *
                        (0.85 + 0.15 * Sin((y - x) * 40)),
                    1};
        if (ax < 0.075)
            return {ClothTone(f, 0.45, x, y), 1}; // the knot
        double collar = Smoothstep(0.07, 0.0, std::abs(depth - 0.1 - ax * 0.3));
        return {ClothTone(f, 0.92, x, y) * (1 - 0.3 * collar), 1};
    }
    if (depth < 0.55 && ax < opening + 0.04)
        return {ClothTone(f, f.clothesTone * 0.6, x, y), 1}; // lapel edge
    return {ClothTone(f, f.clothesTone, x, y), 1};
}

Paint OpenShirt(const FaceTraits& f, double x, double y, double neck) {
    double ax = std::abs(x);
    double depth = y - neck;
    double tone = std::max(0.55, f.clothesTone);
    if (ax < 0.24 - 0.5 * depth)
        return {ChestSkinTone(f, x, y), 1};
    if (ax < 0.27 - 0.5 * depth)
        return {ClothTone(f, tone * 0.7, x, y), 1};
    // The collar lies open round the neck, its points reaching down beside the opening; it is
    // lighter than the shirt and casts a thin shadow below its edge.
    double collarDepth = 0.05 + 0.2 * Smoothstep(0.5, 0.24, ax);
    double below = depth - collarDepth;
    double collar = Smoothstep(0.015, -0.01, below) * Smoothstep(0.6, 0.5, ax);
    double shadow = Smoothstep(0.0, 0.01, below) * Smoothstep(0.045, 0.01, below);
    double shirt = Lerp(tone * (1 - 0.2 * shadow * Smoothstep(0.6, 0.5, ax)), tone * 1.1, collar);
    return {ClothTone(f, shirt, x, y), 1};
}

Paint Neckline(const FaceTraits& f, double x, double y, double neck, double halfWidth,
               double drop) {
    double ax = std::abs(x);
    double bottom = neck + drop * std::sqrt(std::max(0.0, 1 - (ax / halfWidth) * (ax / halfWidth)));
    if (ax < halfWidth && y < bottom)
        return {ChestSkinTone(f, x, y), 1};
    if (ax < halfWidth + 0.05 && y < bottom + 0.05)
        return {ClothTone(f, f.clothesTone * 0.75, x, y), 1};
    return {ClothTone(f, f.clothesTone, x, y), 1};
}

Paint Sweater(const FaceTraits& f, double x, double y, double neck) {
    double rib = y - neck < 0.08 ? 0.8 + 0.2 * Sin(x * 60) : 1;
    double knit = 0.92 + 0.08 * Sin(x * 45) * Sin(y * 30);
    return {ClothTone(f, f.clothesTone, x, y) * rib * knit, 1};
}

// A small round earring below each lobe, lit on its upper side.
Paint PaintEarring(const FaceTraits& f, double x, double y) {
    if (!f.earrings)
        return {};
    double earY = (f.browY + f.noseTipY) / 2 + 0.03;
    double cx = HeadHalfWidthAt(f, earY) + 0.01, cy = earY + 0.23 * f.earSize + 0.03;
    double aspect = f.headHalfHeight / f.headHalfWidth;
    double dx = std::abs(x) - cx, dy = (y - cy) * aspect;
    double r = std::sqrt(dx * dx + dy * dy) / 0.055;
    if (r >= 1)
        return {};
    double lit = Smoothstep(0.2, -0.6, dy / 0.055) * Smoothstep(1, 0.5, r);
    return {0.15 + 0.8 * lit, 1};
}

} // namespace

Paint PaintEars(const FaceTraits& f, double x, double y) {
    if (f.hair == HairStyle::Long || f.hair == HairStyle::Bob)
        return {};
    Paint earring = PaintEarring(f, x, y);
    if (earring.cover > 0)
        return earring;
    double earY = (f.browY + f.noseTipY) / 2 + 0.03;
    double rx = 0.1 * f.earSize, ry = 0.23 * f.earSize;
    double centre = HeadHalfWidthAt(f, earY) + 0.01;
    double dy = (y - earY) / ry;
    double lobe = 1 - 0.35 * Smoothstep(0, 1, dy);
    double dx = (std::abs(x) - centre) / (rx * lobe);
    double r = dx * dx + dy * dy;
    if (r >= 1)
        return {};
    double side = x < 0 ? -1 : 1;
    double light = Lighting(f, side * 0.7, 0, 0.7);
    double bowl = 1 - 0.45 * Bell(std::abs(x), y, centre - 0.01, earY + 0.02, rx * 0.45, ry * 0.45);
    double rim = 1 - 0.2 * Smoothstep(0.45, 0.7, r) * Smoothstep(0.95, 0.75, r);
    return {f.skinTone * 0.9 * light * bowl * rim, 1};
}

Paint PaintNeck(const FaceTraits& f, double x, double y) {
    double half = NeckHalfWidth(f, y);
    if (y < 0.4 || std::abs(x) >= half || std::abs(x) < HeadHalfWidthAt(f, y)) // or the face hides it
        return {};
    double nx = x / half * 0.9;
    double light = Lighting(f, nx, 0, std::sqrt(1 - nx * nx));
    // The jaw's shadow falls on the neck just below its outline.
    double below = y - JawBottomAt(f, x);
    double underChin = 0.66 + 0.34 * Smoothstep(0.0, 0.25, below);
    double tone = f.skinTone * 0.9 * light * underChin;
    if (!f.female) // the larynx: lit above, shaded below
        tone *= 1 + 0.1 * Bell(x, y, 0, 1.1, 0.07, 0.04) - 0.1 * Bell(x, y, 0, 1.16, 0.07, 0.03);
    if (f.sag > 0) // cords of the older neck
        tone *=
            1 - 0.12 * f.sag * Smoothstep(0.03, 0.0, std::abs(std::abs(x) - 0.2 - 0.2 * (y - 1)));
    return {tone, 1};
}

Paint PaintClothes(const FaceTraits& f, double x, double y) {
    double shoulder = ShoulderY(f, x);
    if (y < shoulder)
        return {};
    double neck = ShoulderY(f, 0);
    Paint paint;
    switch (f.clothes) {
    case ClothesStyle::JacketAndTie:
        paint = JacketAndTie(f, x, y, neck);
        break;
    case ClothesStyle::OpenShirt:
        paint = OpenShirt(f, x, y, neck);
        break;
    case ClothesStyle::Sweater:
        paint = Sweater(f, x, y, neck);
        break;
    case ClothesStyle::Blouse:
        paint = Neckline(f, x, y, neck, 0.36, 0.3);
        break;
    case ClothesStyle::Dress:
        paint = Neckline(f, x, y, neck, 0.62, 0.4);
        break;
    }
    // The shoulder's edge against the backdrop is soft.
    paint.cover = Smoothstep(shoulder, shoulder + 0.02, y);
    return paint;
}

double BackdropTone(const FaceTraits& f, double u, double v) {
    double across = (u - 80) / 80;
    double tone = f.backgroundTone - f.backgroundSlope * across * (f.lightX < 0 ? 1 : -1);
    tone -= 0.15 * ((u - 80) * (u - 80) + (v - 100) * (v - 100)) / (120.0 * 120.0);
    tone += 0.06 * Bell(u, v, f.centerX, 90, 70, 80);
    return tone * (0.97 + 0.06 * ValueNoise(u * 0.15, v * 0.15, f.seed + 31));
}
