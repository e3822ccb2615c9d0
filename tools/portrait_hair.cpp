// Hair and beards: where they lie around the face, and their strands in light and shade.
#include <cmath>

#include "tools/portrait_features.h"
#include "tools/portrait_math.h"
#include "tools/portrait_scene.h"

namespace {

bool IsLong(const FaceTraits& f) {
    return f.hair == HairStyle::Long || f.hair == HairStyle::Bob;
}

bool IsThinning(const FaceTraits& f) {
    return f.hair == HairStyle::Bald || f.hair == HairStyle::Receding;
}

// Light hair is held below white so its sheen does not burn out into flat patches.
double SoftCeiling(double tone) {
    constexpr double Knee = 0.5, Top = 0.82;
    if (tone < Knee)
        return tone;
    return Knee + (Top - Knee) * Tanh((tone - Knee) / (Top - Knee));
}

double CapHalfWidth(const FaceTraits& f) {
    return 1 + f.hairVolume;
}
double CapHalfHeight(const FaceTraits& f) {
    return 1 + JawStartY + f.hairVolume * 1.3;
}

// The outline of the hair's mass seen from the front: half its width at height y.
double HairOuterHalfWidth(const FaceTraits& f, double x, double y) {
    double ax = CapHalfWidth(f), ay = CapHalfHeight(f);
    double width = 0;
    if (IsThinning(f)) // what is left lies close to the head
        return y < JawStartY && y > -1.02 ? HeadHalfWidthAt(f, y) + 0.035 : 0;
    if (y < JawStartY) {
        double k = std::abs(y - JawStartY) / ay, n = CraniumPower(f);
        width = ax * Pow(std::max(0.0, 1 - Pow(k, n)), 1 / n);
        // Short hair, men's curls too, closes in on the head towards the ears.
        if (!IsLong(f) && !(f.hair == HairStyle::Curly && f.female))
            width = Lerp(width, HeadHalfWidthAt(f, y) + 0.03, Smoothstep(-0.6, f.eyeY, y));
    } else if (IsLong(f)) {
        width = ax + (f.hair == HairStyle::Long ? 0.25 : 0.1) * Smoothstep(JawStartY, 1.2, y);
        // Hanging hair is never cut along a ruler at its sides.
        width += 0.035 * Smoothstep(JawStartY, 0.5, y) *
                 (ValueNoise(y * 7, x < 0 ? 0.5 : 3.5, f.seed + 12) - 0.5);
    }
    // No hair ends in a smooth curve: curls least of all.
    double ragged = f.hair == HairStyle::Curly ? 0.1 : 0.035;
    width *= 1 + ragged * (ValueNoise(Atan2(y, x) * (f.hair == HairStyle::Curly ? 6 : 14), 0.5,
                                      f.seed + 11) -
                           0.5);
    return width;
}

// The lowest point the hair reaches at the side of the head.
double HairBottomAt(const FaceTraits& f, double x) {
    switch (f.hair) {
    case HairStyle::Long:
        return 1.5 + 0.08 * Sin(x * 7 + f.seed);
    case HairStyle::Bob:
        return f.mouthY + 0.12 + 0.1 * std::abs(x);
    case HairStyle::Curly:
        return f.female ? 0.6 : f.eyeY + 0.05;
    default:
        return f.eyeY + 0.02;
    }
}

// Light on the hair's rounded mass.
double HairLighting(const FaceTraits& f, double x, double y) {
    double ax = CapHalfWidth(f) + 0.15, ay = CapHalfHeight(f) + 0.1;
    double nx = std::clamp(x / ax, -0.95, 0.95);
    double ny = y < JawStartY ? std::clamp((y - JawStartY) / ay, -0.95, 0.95)
                              : 0.1 * Smoothstep(JawStartY, JawStartY + 0.3, y);
    double nz = std::sqrt(std::max(0.02, 1 - nx * nx - ny * ny));
    return Lighting(f, nx, ny, nz);
}

// Strands: streaks fanning out from the crown or the parting, falling straight lower down.
// Curls: small rounded tufts on a jittered grid, each lit on its upper side.
double CurlPattern(const FaceTraits& f, double x, double y) {
    double cx = x * 6.5, cy = y * 8.5;
    int ix = int(std::floor(cx)), iy = int(std::floor(cy));
    double best = 9, bestDy = 0;
    for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx) {
            uint32_t h = HashCell(ix + dx, iy + dy, f.seed + 5);
            double px = ix + dx + 0.2 + 0.6 * double(h & 0xFF) / 255;
            double py = iy + dy + 0.2 + 0.6 * double((h >> 8) & 0xFF) / 255;
            double d2 = (cx - px) * (cx - px) + (cy - py) * (cy - py);
            if (d2 < best) {
                best = d2;
                bestDy = cy - py;
            }
        }
    double bump = std::max(0.0, 1 - best / 0.45);
    return 0.3 + 0.7 * std::sqrt(bump) * Clamp01(0.7 - 0.6 * bestDy);
}

// Long hair falling past the jaw: fine strands and coarser locks of them, each strand changing
// along its length, so that no lock runs down as one even stripe.
double FallingStrands(const FaceTraits& f, double x, double y) {
    double wave = 0.04 * Sin(y * 5 + x * 2);
    double locks = ValueNoise((x + wave) * 13, y * 1.2, f.seed + 6);
    double strands = ValueNoise((x + wave) * 41, y * 4, f.seed + 17);
    return 0.5 + 0.8 * (0.45 * locks + 0.55 * strands - 0.5);
}

double StrandPattern(const FaceTraits& f, double x, double y) {
    if (f.hair == HairStyle::Curly)
        return CurlPattern(f, x, y);
    double originX = f.hair == HairStyle::Parted ? f.partX : 0;
    double angle = Atan2(x - originX, y + 1.35 + f.hairVolume);
    double radius = Hypot(x - originX, y + 1.35);
    // Short hair shows its strands less than long hair does.
    bool drawnBack = f.hair == HairStyle::Bun || f.hair == HairStyle::Swept;
    double contrast = IsLong(f) || drawnBack ? 1 : 0.45;
    double fanned = 0.5 + contrast * (ValueNoise(angle * 40, radius * 3, f.seed + 6) - 0.5);
    if (!IsLong(f))
        return fanned;
    // Below the temples the strands turn from fanning out to falling straight.
    double falling = Smoothstep(JawStartY - 0.25, JawStartY + 0.15, y);
    if (falling <= 0)
        return fanned;
    return Lerp(fanned, FallingStrands(f, x, y), falling);
}

double HairTone(const FaceTraits& f, double x, double y) {
    double light = HairLighting(f, x, y);
    double strands = StrandPattern(f, x, y);
    double base = std::max(f.hairTone, 0.1);
    // Sheen across the top of the head.
    double sheen = Bell(x, y, f.lightX * 0.6, -0.7, 0.45, 0.2) * light;
    double mass = SoftCeiling(base * (0.4 + 0.75 * light) + sheen * (0.15 + 0.1 * base));
    // Curls and the thin hair left on a bald head show more of their pattern.
    double depth = f.hair == HairStyle::Curly || f.hair == HairStyle::Bald ? 0.9 : 0.65;
    return std::min(0.9, mass * (1 - depth / 2 + depth * strands));
}

bool InCap(const FaceTraits& f, double x, double y) {
    return std::abs(x) < HairOuterHalfWidth(f, x, y) && y < HairBottomAt(f, x);
}

bool InBun(const FaceTraits& f, double x, double y) {
    if (f.hair != HairStyle::Bun)
        return false;
    double aspect = f.headHalfHeight / f.headHalfWidth;
    double dx = x / 0.42, dy = (y + 1.17 + f.hairVolume * 1.3) * aspect / 0.36;
    return dx * dx + dy * dy < 1;
}

// The bun: hair wound round and lit as a ball.
double BunTone(const FaceTraits& f, double x, double y) {
    double aspect = f.headHalfHeight / f.headHalfWidth;
    double dx = x / 0.42, dy = (y + 1.17 + f.hairVolume * 1.3) * aspect / 0.36;
    double r = std::sqrt(dx * dx + dy * dy);
    double wound = ValueNoise(Atan2(dy, dx) * 6 + r * 9, r * 3, f.seed + 16);
    double light = Lighting(f, dx * 0.8, dy * 0.8, std::sqrt(std::max(0.05, 1 - r * r * 0.64)));
    double base = std::max(f.hairTone, 0.1);
    double tone = base * (0.5 + 0.7 * light) * (0.75 + 0.5 * wound);
    // A darker rim sets the bun off from the hair it rests on.
    return SoftCeiling(tone) * (1 - 0.45 * Smoothstep(0.7, 1.0, r));
}

// A full beard hangs this far below the chin, in head half-heights.
constexpr double FullBeardBottom = 1.1;

// The full beard's outline: the jaw's drawn out below the chin, rounder than a square jaw so
// that it ends in a rounded tip, a little fuller than the face and uneven at its edge.
double FullBeardHalfWidthAt(const FaceTraits& f, double x, double y) {
    double k = std::max(0.0, (y - JawStartY) / (FullBeardBottom - JawStartY));
    if (k >= 1)
        return 0;
    double n = std::min(f.jawSquareness, 2.1);
    double width = Pow(1 - Pow(k, n), 1 / n) * (1 - f.chinTaper * Pow(k, 1.5));
    double uneven = 0.04 * (ValueNoise(x * 14, y * 14, f.seed + 10) - 0.5);
    return width * (1.06 + uneven);
}

// Parted hair leaves a line of skin from the forehead back over the head.
bool InParting(const FaceTraits& f, double x, double y) {
    return f.hair == HairStyle::Parted && std::abs(x - f.partX) < 0.014 && y < f.hairlineY + 0.02;
}

} // namespace

bool HasFrontHair(const FaceTraits& f) {
    return f.hair != HairStyle::Bald;
}

double HairlineAt(const FaceTraits& f, double x) {
    double ax = std::abs(x);
    // Rounded across the forehead, a little higher at the temples, never ruler-straight.
    double top = f.hairlineY + 0.12 * x * x - 0.07 * Bell(ax, 0, 0.55, 0, 0.15, 1) +
                 0.02 * (ValueNoise(x * 12, 0, f.seed + 13) - 0.5);
    // Sideburns come lower on men, if not in the light hair of age.
    double side = f.female ? f.eyeY - 0.05 : f.eyeY + (f.hairTone > 0.55 ? 0.0 : 0.12);
    switch (f.hair) {
    case HairStyle::Bald:
        return -2;
    case HairStyle::Receding:
        top = f.hairlineY + 0.1 * Smoothstep(0.05, 0.35, ax) - 0.1 * Smoothstep(0.35, 0.6, ax);
        break;
    case HairStyle::Bob:
        top = f.browY - 0.09 + 0.015 * Sin(x * 23 + f.seed);
        return Lerp(top, 2.0, Smoothstep(0.62, 0.8, ax));
    case HairStyle::Long:
        if (f.fringe)
            top = f.browY - 0.08 + 0.012 * Sin(x * 29 + f.seed) + 0.05 * x * x;
        else
            top += 0.05 * (x - f.partX);
        return Lerp(top, 2.0, Smoothstep(0.66, 0.86, ax));
    case HairStyle::Swept: // drawn back from a high, even hairline
        top = f.hairlineY - 0.04 + 0.1 * x * x;
        break;
    default:
        break;
    }
    return Lerp(top, side, Smoothstep(f.female ? 0.72 : 0.86, 0.98, ax));
}

// A bald head keeps a fringe above and behind the ears: a band along the head's outline that
// thins out towards the crown and the temples.
Paint BaldFringe(const FaceTraits& f, double x, double y) {
    double w = HeadHalfWidthAt(f, y) + 0.035;
    double ax = std::abs(x);
    double top = -0.5 + 0.06 * (ValueNoise(x * 9, y * 3, f.seed + 15) - 0.5);
    double bottom = f.eyeY + 0.02;
    if (ax >= w || y < top - 0.1 || y > bottom + 0.08)
        return {};
    // Narrow at the top, widest at the temple, narrowing again over the ear.
    double depth = 0.08 + 0.12 * Smoothstep(top, -0.15, y) - 0.08 * Smoothstep(-0.15, bottom, y);
    double inner = Smoothstep(w - depth - 0.05, w - depth + 0.03, ax);
    double edge = Smoothstep(top - 0.1, top + 0.08, y) * Smoothstep(bottom + 0.08, bottom, y);
    return {HairTone(f, x, y), inner * edge};
}

Paint PaintHairBack(const FaceTraits& f, double x, double y) {
    if (InBun(f, x, y))
        return {BunTone(f, x, y), 1};
    bool covered = InCap(f, x, y) && !(f.hair == HairStyle::Bald && y < -0.42);
    if (!covered)
        return {};
    // The hair beyond the head's outline lies deeper, the more so the further out it is.
    double deeper = Smoothstep(0, 0.12, OutsideHead(f, x, y));
    return {HairTone(f, x, y) * (1 - 0.15 * deeper), 1};
}

Paint PaintHairFront(const FaceTraits& f, double x, double y) {
    if (f.hair == HairStyle::Bald)
        return BaldFringe(f, x, y);
    if (InParting(f, x, y))
        return {};
    double hairline = HairlineAt(f, x);
    if (std::abs(x) >= HeadHalfWidthAt(f, y) || y >= hairline)
        return {};
    // A soft, uneven edge where the hair meets the skin.
    double ragged = (IsLong(f) ? 0.015 : 0.04) * (ValueNoise(x * 30, y * 6, f.seed + 14) - 0.5);
    double edge = Smoothstep(0, IsLong(f) ? 0.035 : 0.06, hairline - y + ragged);
    return {HairTone(f, x, y), edge};
}

Paint PaintBeard(const FaceTraits& f, double x, double y) {
    if (f.beard == BeardStyle::None)
        return {};
    double xf = FeatureX(f, x), ax = std::abs(xf);
    double mouthHalf = f.mouthWidth;
    // A moustache broader than the mouth, thinning and drooping towards its ends; beyond the
    // mouth's corners it keeps to their height.
    double reach = ax / (mouthHalf + 0.09);
    double lipTop = MouthLineY(f, std::clamp(xf, -mouthHalf, mouthHalf));
    bool moustache = reach < 1 && y > f.noseTipY + 0.055 + 0.05 * reach * reach &&
                     y < lipTop - 0.15 * f.mouthOpen + 0.006 + 0.07 * Smoothstep(0.55, 1, reach) -
                             0.03 * Smoothstep(0.8, 1, reach);
    double lipLine = MouthLineY(f, xf);
    bool lowerLip = ax < mouthHalf * 0.9 && y > lipLine - 0.01 && y < lipLine + 0.05 + f.mouthOpen;
    double w = FullBeardHalfWidthAt(f, x, y);
    double cheekTop = Lerp(f.noseTipY + 0.1, f.noseTipY - 0.06, Smoothstep(0.35, 0.9, std::abs(x)));
    bool jaw = y > cheekTop && std::abs(x) < w && !lowerLip;
    // The chin's tuft: a rounded patch below the lip that keeps within the jaw's outline.
    double chinTop = MouthLineY(f, xf) + 0.06 + f.mouthOpen;
    double chinMiddle = (chinTop + 1) / 2, chinHalfHeight = (1.02 - chinTop) / 2;
    double cx = xf / 0.2, cy = (y - chinMiddle) / chinHalfHeight;
    bool chin = cx * cx + cy * cy < 1 && ax < HeadHalfWidthAt(f, y) - 0.01;
    // A goatee joins the moustache to the tuft round both corners of the mouth, alike on each
    // side.
    double cornerX = mouthHalf + 0.05;
    bool corners =
        std::abs(ax - cornerX) < 0.035 && y > MouthLineY(f, mouthHalf) - 0.02 && y < chinTop + 0.08;
    chin = chin || (f.beard == BeardStyle::Goatee && corners);

    bool covered = false;
    double density = 1;
    switch (f.beard) {
    case BeardStyle::Moustache:
        covered = moustache;
        break;
    case BeardStyle::Goatee:
        covered = moustache || chin;
        break;
    case BeardStyle::Full:
        covered = moustache || jaw;
        break;
    case BeardStyle::Stubble: // grows on the skin only
        covered = (jaw || moustache) && std::abs(x) < HeadHalfWidthAt(f, y);
        density = 0.3 * ValueNoise(x * 60, y * 80, f.seed + 9);
        break;
    case BeardStyle::None:
        break;
    }
    if (!covered)
        return {};
    double nx = std::clamp(x / (HeadHalfWidthAt(f, std::min(y, 0.9)) + 0.16), -0.9, 0.9);
    // The beard's underside below the chin turns away from the light.
    double ny = 0.25 + 0.5 * Smoothstep(0.9, FullBeardBottom, y);
    double light = Lighting(f, nx, ny, std::sqrt(std::max(0.05, 1 - nx * nx - ny * ny)));
    double strands = FractalNoise(x * 34, y * 16, f.seed + 8);
    double fade = Smoothstep(cheekTop, cheekTop + 0.16, y + 0.06 * strands);
    if (moustache || chin)
        fade = 0.9 + 0.1 * strands;
    // Even a white beard shows its hairs in shade, and never as a flat light patch.
    double base = std::clamp(f.hairTone, 0.12, 0.66);
    // A moustache stands off the skin: darker than the hair, or when grey, lighter than the skin.
    if (moustache || chin)
        base = f.hairTone > 0.55 ? std::min(0.8, f.hairTone * 1.1) : f.hairTone * 0.75;
    // Round the mouth the hair lies flat and takes the light alike on both sides.
    if (f.beard == BeardStyle::Goatee || f.beard == BeardStyle::Moustache)
        light = 0.8 + 0.2 * light;
    double tone = base * (0.45 + 0.6 * light) * (0.6 + 0.8 * strands);
    return {std::min(tone, moustache || chin ? 0.85 : 0.75), density * fade};
}
