// Ears, neck, clothes and the studio backdrop around the face.
#include <cmath>

#include "tools/portrait_math.h"
#include "tools/portrait_scene.h"

namespace {

// Below the chin the body is measured in units of its own, the same for every head: x across
// from the middle, y down from the chin.
constexpr double BodyUnit = 40;

struct BodyPoint {
    double x = 0, y = 0;
};

BodyPoint ToBody(const FaceTraits& f, double x, double y) {
    return {x * f.headHalfWidth / BodyUnit, (y - 1) * f.headHalfHeight / BodyUnit};
}

// From the chin down to where the neck meets the chest in front.
double NeckLength(const FaceTraits& f) {
    return (f.female ? 0.42 : 0.34) + 0.1 * f.pitch;
}

double NeckHalfWidth(const FaceTraits& f, double by) {
    double base = f.female ? 0.5 + 0.06 * f.build : 0.68 + 0.12 * f.build;
    // It widens into the muscles that run down to the shoulders.
    return base + 0.12 * Smoothstep(NeckLength(f) - 0.35, NeckLength(f) + 0.1, by);
}

// The top of the shoulders: from the neck's side the slope runs down steeply, then flattens
// out to the shoulder's point and turns down into the arm.
double ShoulderLine(const FaceTraits& f, double ax) {
    double neck = NeckHalfWidth(f, NeckLength(f));
    double top = NeckLength(f) - 0.2;
    double point = f.female ? 1.5 + 0.1 * f.build : 1.8 + 0.15 * f.build;
    double drop = f.female ? 0.46 : 0.38;
    if (ax <= neck)
        return top;
    double u = std::min(1.0, (ax - neck) / (point - neck));
    double line = top + drop * (1 - (1 - u) * (1 - u));
    return ax > point ? line + 2.5 * (ax - point) * (ax - point) : line;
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

// Bare skin below the neck: chest and the skin a neckline leaves open.
double ChestSkinTone(const FaceTraits& f, BodyPoint b) {
    double nx = std::clamp(b.x / 1.5, -0.9, 0.9);
    double shadow = 0.55 + 0.45 * Smoothstep(NeckLength(f) - 0.05, NeckLength(f) + 0.35, b.y);
    return f.skinTone * 0.9 * shadow * Lighting(f, nx, -0.2, std::sqrt(1 - nx * nx));
}

double ClothTone(const FaceTraits& f, double tone, BodyPoint b) {
    double nx = std::clamp(b.x / 2.2, -0.9, 0.9);
    double folds = 0.88 + 0.24 * FractalNoise(b.x * 3, b.y * 4, f.seed + 21);
    return tone * Lighting(f, nx, -0.2, std::sqrt(1 - nx * nx)) * folds;
}

// A shade between the clothes' own tone and one that stands off it.
double Contrasting(double tone, double amount) {
    return tone < 0.45 ? tone + amount : tone - amount;
}

// The shirt's collar closed round the neck, its two points meeting below the throat, and the
// shirt below them; with a tie, its knot between the points and the blade running down.
Paint ClosedShirt(const FaceTraits& f, BodyPoint b, double shirt, bool tie, double tieTone) {
    double d = b.y - NeckLength(f), ax = std::abs(b.x);
    double neck = NeckHalfWidth(f, NeckLength(f));
    if (tie) {
        if (d > -0.08 && d < 0.1 && ax < 0.1 - 0.22 * (d + 0.08))
            return {ClothTone(f, tieTone, b) * (1 - 0.2 * Smoothstep(-0.02, 0.1, d)), 1};
        double blade = 0.07 + 0.07 * Smoothstep(0.1, 1.0, d);
        if (d >= 0.1 && ax < blade) {
            double stripe = 0.85 + 0.15 * Sin((b.y - b.x * 1.2) * 45);
            double edge = Smoothstep(blade, blade - 0.02, ax);
            return {ClothTone(f, tieTone, b) * stripe * (0.75 + 0.25 * edge), 1};
        }
    }
    // Each collar point: from the neck's side and from the throat down to a tip below.
    double u = Clamp01((d + 0.12) / 0.42);
    double inner = Lerp(0.03, 0.17, u), outer = Lerp(neck + 0.06, 0.2, u);
    if (d > -0.3 && d < 0.3 && ax > inner && ax < outer) {
        double edge = Smoothstep(0.025, 0.0, std::min(ax - inner, outer - ax));
        return {ClothTone(f, std::min(0.92, shirt + 0.14) * (1 - 0.45 * edge), b), 1};
    }
    double shadow = d < 0.36 ? Smoothstep(0.05, 0.0, ax - outer) * Smoothstep(0.3, 0.22, d) : 0;
    double buttons = tie ? 0 : Smoothstep(0.012, 0.0, ax) * 0.15;
    return {ClothTone(f, shirt * (1 - 0.3 * shadow - buttons), b), 1};
}

Paint JacketAndTie(const FaceTraits& f, BodyPoint b) {
    double d = b.y - NeckLength(f), ax = std::abs(b.x);
    // The jacket's fronts close from the collar down to the button, a point below.
    double neck = NeckHalfWidth(f, NeckLength(f));
    constexpr double Button = 1.15;
    double opening = (neck + 0.02) * (1 - std::max(0.0, d) / Button);
    double shirt = f.clothesTone < 0.5 ? 0.76 : 0.6;
    if (d < Button && ax < opening) {
        // The tie stands off both the shirt and the jacket.
        double tieTone = f.clothesTone < 0.35 ? 0.45 : 0.14;
        Paint inside = ClosedShirt(f, b, shirt, true, tieTone);
        inside.tone *= 1 - 0.35 * Smoothstep(opening - 0.05, opening, ax); // the lapel's shadow
        return inside;
    }
    // The lapels lie along the opening, cut by a notch below the collar.
    double lapel = ax - opening;
    double lapelWidth = 0.12 + 0.1 * Smoothstep(0.0, 0.35, d) - 0.12 * Smoothstep(0.5, Button, d);
    bool notch = d > 0.28 && d < 0.35 && lapel > 0.03 && lapel < 0.14;
    if (d < Button && lapel < lapelWidth && !notch) {
        double fold = Smoothstep(lapelWidth - 0.03, lapelWidth, lapel);
        return {ClothTone(f, f.clothesTone * (1.15 - 0.35 * fold), b), 1};
    }
    return {ClothTone(f, f.clothesTone, b), 1};
}

Paint OpenShirt(const FaceTraits& f, BodyPoint b) {
    double d = b.y - NeckLength(f), ax = std::abs(b.x);
    double tone = std::max(0.55, f.clothesTone);
    double opening = 0.2 + 0.22 * d;
    if (d < 0.45 && ax < opening - 0.04)
        return {ChestSkinTone(f, b), 1};
    // The collar lies open, its points reaching down beside the opening, lighter than the
    // shirt and casting a thin shadow below its edge.
    double collarBottom = 0.1 + 0.32 * Smoothstep(0.75, opening, ax);
    double below = d - collarBottom;
    if (d < 0.45 && ax < opening)
        return {ClothTone(f, tone * 0.7, b), 1};
    double collar = Smoothstep(0.015, -0.01, below) * Smoothstep(0.85, 0.7, ax);
    double shadow = Smoothstep(0.0, 0.015, below) * Smoothstep(0.06, 0.015, below);
    double shirt = Lerp(tone * (1 - 0.25 * shadow * Smoothstep(0.85, 0.7, ax)), tone * 1.1, collar);
    double buttons = d > 0.45 ? Smoothstep(0.012, 0.0, ax) * 0.2 : 0;
    return {ClothTone(f, shirt * (1 - buttons), b), 1};
}

Paint Sweater(const FaceTraits& f, BodyPoint b) {
    double d = b.y - NeckLength(f), ax = std::abs(b.x);
    double neckline = 0.04 * (1 - Smoothstep(0, 0.6, ax));
    double rib = d < neckline + 0.1 && ax < 0.75 ? 0.8 + 0.2 * Sin(b.x * 70) : 1;
    double knit = 0.92 + 0.08 * Sin(b.x * 50) * Sin(b.y * 38);
    return {ClothTone(f, f.clothesTone, b) * rib * knit, 1};
}

Paint VNeck(const FaceTraits& f, BodyPoint b) {
    double d = b.y - NeckLength(f), ax = std::abs(b.x);
    double opening = 0.22 + 0.05 * std::max(0.0, d) - 0.45 * std::max(0.0, d);
    double shirt = f.clothesTone < 0.5 ? 0.78 : 0.3;
    if (ax < opening)
        return ClosedShirt(f, b, shirt, false, 0);
    double rib = ax < opening + 0.07 ? 0.78 + 0.2 * Sin((b.y + ax) * 80) : 1;
    double knit = 0.93 + 0.07 * Sin(b.x * 50) * Sin(b.y * 38);
    return {ClothTone(f, f.clothesTone, b) * rib * knit, 1};
}

Paint Turtleneck(const FaceTraits& f, BodyPoint b) {
    double d = b.y - NeckLength(f);
    // The rolled collar folds round the neck in soft rings.
    double roll = d < 0.05 ? 0.85 + 0.15 * Sin(b.y * 28) : 1;
    double rib = 0.9 + 0.1 * Sin(b.x * 60);
    return {ClothTone(f, f.clothesTone, b) * roll * rib, 1};
}

// A blouse: a small rounded collar either side of a short opening, buttons down the middle.
Paint Blouse(const FaceTraits& f, BodyPoint b) {
    double d = b.y - NeckLength(f), ax = std::abs(b.x);
    double tone = f.clothesTone;
    double opening = 0.2 - 0.55 * std::max(0.0, d);
    if (ax < opening)
        return {ChestSkinTone(f, b), 1};
    double cx = (ax - opening - 0.12) / 0.16, cy = (d - 0.02) / 0.16;
    double lobe = cx * cx + cy * cy;
    if (lobe < 1 && d > -0.1) {
        double collar = Contrasting(tone, 0.25);
        return {ClothTone(f, collar * (1 - 0.2 * Smoothstep(0.6, 1, lobe)), b), 1};
    }
    double buttons = d > 0.3 && std::abs(std::remainder(d, 0.22)) < 0.025 && ax < 0.025 ? 0.3 : 0;
    return {ClothTone(f, tone * (1 - buttons), b), 1};
}

Paint Dress(const FaceTraits& f, BodyPoint b) {
    double d = b.y - NeckLength(f), ax = std::abs(b.x);
    constexpr double Half = 0.85, Drop = 0.4;
    double bottom = Drop * std::sqrt(std::max(0.0, 1 - (ax / Half) * (ax / Half)));
    if (ax < Half && d < bottom)
        return {ChestSkinTone(f, b), 1};
    if (ax < Half + 0.05 && d < bottom + 0.05)
        return {ClothTone(f, f.clothesTone * 0.75, b), 1};
    return {ClothTone(f, f.clothesTone, b), 1};
}

// A string of small beads lying round the neck and down onto the chest.
Paint Necklace(const FaceTraits& f, BodyPoint b) {
    if (!f.necklace)
        return {};
    double neck = NeckHalfWidth(f, NeckLength(f));
    double t = b.x / (neck + 0.15);
    if (std::abs(t) > 1)
        return {};
    double line = NeckLength(f) - 0.1 + 0.32 * (1 - t * t);
    double along = b.x / 0.07;
    double bx = (along - std::floor(along) - 0.5) * 0.07, by = b.y - line;
    double r = std::sqrt(bx * bx + by * by) / 0.032;
    if (r >= 1)
        return {};
    double lit = Smoothstep(0.4, -0.6, by / 0.032);
    return {0.2 + 0.75 * lit, Smoothstep(1, 0.7, r)};
}

double EarY(const FaceTraits& f) {
    return (f.browY + f.noseTipY) / 2 + 0.03 + 0.15 * f.pitch;
}

// The ear on the side turned towards the viewer shows more, the other less.
double EarScale(const FaceTraits& f, double x) {
    bool away = x * f.turn > 0;
    return f.earSize * (1 + (away ? -2.5 : 1.5) * std::abs(f.turn));
}

// A small round earring below each lobe, lit on its upper side.
Paint PaintEarring(const FaceTraits& f, double x, double y) {
    if (!f.earrings)
        return {};
    double earY = EarY(f);
    double cx = HeadHalfWidthAt(f, earY) + 0.01, cy = earY + 0.23 * EarScale(f, x) + 0.04;
    double aspect = f.headHalfHeight / f.headHalfWidth;
    double dx = std::abs(x) - cx, dy = (y - cy) * aspect;
    double r = std::sqrt(dx * dx + dy * dy) / 0.065;
    if (r >= 1)
        return {};
    double lit = Smoothstep(0.2, -0.6, dy / 0.065) * Smoothstep(1, 0.5, r);
    return {0.15 + 0.8 * lit, 1};
}

} // namespace

Paint PaintEars(const FaceTraits& f, double x, double y) {
    if (f.hair == HairStyle::Long || f.hair == HairStyle::Bob)
        return {};
    Paint earring = PaintEarring(f, x, y);
    if (earring.cover > 0)
        return earring;
    double earY = EarY(f);
    double size = EarScale(f, x);
    double rx = 0.1 * size, ry = 0.23 * f.earSize;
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
    BodyPoint b = ToBody(f, x, y);
    double half = NeckHalfWidth(f, b.y);
    if (y < 0.4 || std::abs(b.x) >= half ||
        std::abs(x) < HeadHalfWidthAt(f, y)) // or the face hides it
        return {};
    double nx = b.x / half * 0.9;
    double light = Lighting(f, nx, 0, std::sqrt(1 - nx * nx));
    // The jaw's shadow falls on the neck just below its outline.
    double below = (y - JawBottomAt(f, x)) * f.headHalfHeight / BodyUnit;
    double underChin = 0.62 + 0.38 * Smoothstep(0.0, 0.35, below);
    double tone = f.skinTone * 0.9 * light * underChin;
    double throat = NeckLength(f) * 0.55;
    if (!f.female) // the larynx: lit above, shaded below
        tone *= 1 + 0.12 * Bell(b.x, b.y, 0, throat, 0.08, 0.06) -
                0.12 * Bell(b.x, b.y, 0, throat + 0.08, 0.08, 0.04);
    // Cords running down to the breastbone, plain in the old and the thin.
    double cords = std::max(f.sag, 0.6 * std::max(0.0, -f.build));
    if (cords > 0)
        tone *= 1 - 0.14 * cords *
                        Smoothstep(0.04, 0.0, std::abs(std::abs(b.x) - 0.3 * half - 0.4 * b.y));
    return {tone, 1};
}

Paint PaintClothes(const FaceTraits& f, double x, double y) {
    BodyPoint b = ToBody(f, x, y);
    double top = ShoulderLine(f, std::abs(b.x));
    // In front the garment dips round the neck.
    double neck = NeckHalfWidth(f, NeckLength(f));
    if (std::abs(b.x) < neck)
        top += 0.2 * (1 - (b.x / neck) * (b.x / neck));
    if (f.clothes == ClothesStyle::Turtleneck && std::abs(b.x) < NeckHalfWidth(f, b.y) + 0.05)
        top = std::min(top, 0.12);
    if (b.y < top)
        return {};
    Paint paint;
    switch (f.clothes) {
    case ClothesStyle::JacketAndTie:
        paint = JacketAndTie(f, b);
        break;
    case ClothesStyle::ShirtAndTie:
        // A light shirt against a dark backdrop, a mid one against a light backdrop.
        paint = f.backgroundTone > 0.6 ? ClosedShirt(f, b, 0.5, true, 0.12)
                                       : ClosedShirt(f, b, 0.76, true, 0.22);
        break;
    case ClothesStyle::OpenShirt:
        paint = OpenShirt(f, b);
        break;
    case ClothesStyle::Sweater:
        paint = Sweater(f, b);
        break;
    case ClothesStyle::VNeck:
        paint = VNeck(f, b);
        break;
    case ClothesStyle::Turtleneck:
        paint = Turtleneck(f, b);
        break;
    case ClothesStyle::Blouse:
        paint = Blouse(f, b);
        break;
    case ClothesStyle::Dress:
        paint = Dress(f, b);
        break;
    }
    paint.tone = Over(paint.tone, Necklace(f, b));
    // The shoulder's edge against the backdrop is soft.
    paint.cover = Smoothstep(top, top + 0.025, b.y);
    return paint;
}

double BackdropTone(const FaceTraits& f, double u, double v) {
    double across = (u - 80) / 80;
    double tone = f.backgroundTone - f.backgroundSlope * across * (f.lightX < 0 ? 1 : -1);
    tone -= 0.15 * ((u - 80) * (u - 80) + (v - 100) * (v - 100)) / (120.0 * 120.0);
    tone += 0.06 * Bell(u, v, f.centerX, 90, 70, 80);
    return tone * (0.97 + 0.06 * ValueNoise(u * 0.15, v * 0.15, f.seed + 31));
}
