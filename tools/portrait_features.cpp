// Eyes, brows, lips, nostrils and wrinkles painted over the face's shaded skin.
#include "tools/portrait_features.h"

#include <cmath>

#include "tools/portrait_math.h"

namespace {

// Converts a height in head half-heights into head half-widths, so that distances taken in both
// directions come out round on screen.
double Aspect(const FaceTraits& f) {
    return f.headHalfHeight / f.headHalfWidth;
}

// Position across one eye: -1 inner corner, +1 outer corner.
double EyeAcross(const FaceTraits& f, double x) {
    // Taking the absolute value folds both eyes onto one formula. The result is 0 at the eye's
    // centre, so eyeWidth is half the eye's full width.
    return (std::abs(FeatureX(f, x)) - f.eyeSpacing) / f.eyeWidth;
}

// Height within the eye, measured from its middle line, which rises a little outwards.
double EyeDown(const FaceTraits& f, double across, double y) {
    // y grows downwards: at the outer corner the result is zero at 0.12 eyeHeight above eyeY, and
    // at the inner corner the same amount below it.
    return y - f.eyeY + 0.12 * f.eyeHeight * across;
}

// Negative, because the lid lies above the middle line: -eyeHeight * eyeOpen at the centre, and
// zero at the corners and beyond.
double UpperLid(const FaceTraits& f, double across) {
    double t = std::max(0.0, 1 - across * across);
    return -f.eyeHeight * f.eyeOpen * Pow(t, 0.7) * (1 - 0.12 * across);
}

// A squint lifts the lower lid, most of all towards the outer corner.
double LowerLid(const FaceTraits& f, double across) {
    double t = std::max(0.0, 1 - across * across);
    // At a squint of 1 the lid keeps 0.65 of its depth on the inner half and 0.45 at the outer
    // corner.
    double lift = 1 - f.squint * (0.35 + 0.2 * std::max(0.0, across));
    return f.eyeHeight * 0.6 * lift * Pow(t, 0.9);
}

// The corners' lift: the smile on both sides, a smirk on one.
double CornerLift(const FaceTraits& f, double xf) {
    // The smirk rises on the side away from the light while the other side sinks by a quarter as
    // much: with no smile, a smirk of 0.4 gives 0.4 and -0.1.
    return f.smile + f.smirk * (xf * (f.lightX < 0 ? 1 : -1) > 0 ? 1 : -0.25);
}

// The open mouth's upper and lower edges about the line the closed lips would meet on.
struct Opening {
    double top = 0, bottom = 0;
};

Opening MouthOpeningAt(const FaceTraits& f, double xf) {
    double line = MouthLineY(f, xf);
    double t = xf / f.mouthWidth;
    if (f.mouthOpen <= 0 || std::abs(t) >= 1)
        return {line, line};
    double shape = Pow(1 - t * t, 0.55);
    bool round = f.expression == Expression::Surprise;
    // The two shares add up to 1, so mouthOpen is the whole gap at the middle. Surprise opens both
    // ways; otherwise the lower edge does most of the moving, as a dropping jaw would.
    return {line - f.mouthOpen * (round ? 0.4 : 0.15) * shape,
            line + f.mouthOpen * (round ? 0.6 : 0.85) * shape};
}

// Returns -1 outside the iris, which PaintEye takes as a sign to paint the white instead.
double IrisTone(const FaceTraits& f, double x, double y, double side) {
    double xf = FeatureX(f, x);
    double radius = f.eyeWidth * 0.43;
    double cx = side * f.eyeSpacing + f.gazeX * f.eyeWidth * 0.3;
    double cy = f.eyeY + (0.1 + 0.5 * f.gazeY) * f.eyeHeight;
    double dx = xf - cx, dy = (y - cy) * Aspect(f);
    double r = std::sqrt(dx * dx + dy * dy) / radius;
    if (r > 1)
        return -1;
    // The highlight sits towards the light.
    double hx = dx / radius - f.lightX * 0.5, hy = dy / radius + 0.35;
    // Tested before the pupil so that the highlight lies over it.
    if (hx * hx + hy * hy < 0.06)
        return 0.97;
    if (r < 0.42)
        return 0.05;
    // The noise changes quickly with the angle and slowly with the radius, which draws streaks
    // running out from the pupil. They vary the tone between 0.85 and 1.15 times.
    double fibres = 0.85 + 0.3 * ValueNoise(Atan2(dy, dx) * 5, r * 2, f.seed + 7);
    return f.irisTone * fibres * (r > 0.82 ? 0.55 : 1);
}

} // namespace

// The middle stays at mouthY, and a lift of 1 raises the corners by 0.075. Beyond them the fourth
// power takes over (0.84 at twice the width), so callers reaching past the mouth may need to clamp
// xf, as PaintBeard does for its moustache.
double MouthLineY(const FaceTraits& f, double xf) {
    double t = xf / f.mouthWidth, t2 = t * t;
    return f.mouthY - CornerLift(f, xf) * (0.03 * t2 + 0.045 * t2 * t2);
}

// Works from the front layer to the back, and the first match wins: lashes, lower rim, iris, then
// white.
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
    // This comes before the test for the opening because the lashes reach both above the lid and a
    // little way down over the eye.
    if (std::abs(across) < 1.12 && down > upper - lashWidth && down < upper + lash * 0.35)
        return {0.1 * shade, 0.95};
    if (std::abs(across) >= 1 || down <= upper || down >= lower)
        return {};
    if (down > lower - f.eyeHeight * 0.12)
        return {0.45 * shade, 0.6};

    double side = FeatureX(f, x) < 0 ? -1 : 1;
    double iris = IrisTone(f, x, y, side);
    double lidShadow = 0.7 + 0.3 * Smoothstep(upper, upper + f.eyeHeight * 0.9, down);
    if (iris >= 0)
        return {iris * lidShadow * shade + (iris > 0.9 ? 0.05 : 0), 1};
    double corners = 1 - 0.25 * Smoothstep(0.5, 1, std::abs(across));
    return {0.84 * lidShadow * corners * shade, 1};
}

Paint PaintBrow(const FaceTraits& f, double x, double y, double light) {
    double xf = FeatureX(f, x);
    // Runs from -1 at the inner end to 1 at the outer, like EyeAcross but over a wider span
    // centred slightly further in. Knitting draws both brows towards the middle.
    double across = (std::abs(xf) - f.eyeSpacing + 0.02 + 0.025 * f.browKnit) / (f.eyeWidth * 1.45);
    if (std::abs(across) > 1)
        return {};
    // across points outwards on both sides, so the flipped sign makes the two brows slope the same
    // way across the face instead of mirroring each other.
    double tilt = f.browTilt * (xf < 0 ? 1 : -1);
    // Smoothstep also accepts falling edges: inner is 1 at the inner end and fades to 0 by 0.3.
    double inner = Smoothstep(0.3, -1, across), outer = Smoothstep(0, 1, across);
    // Subtracting moves the brow up. Knitting pulls the inner end down, while browInnerRaise lifts
    // it and lets the outer end sink slightly.
    double middle = f.browY - f.browArch * (1 - (across - 0.15) * (across - 0.15)) +
                    tilt * across * 0.5 + 0.03 * std::max(0.0, across) * across -
                    f.browRaise * (1.1 - 0.3 * std::abs(across)) + 0.07 * f.browKnit * inner -
                    f.browInnerRaise * (0.05 * inner - 0.015 * outer);
    double thick = f.browThickness * (1.15 - 0.55 * std::max(0.0, across)) *
                   (1 + 0.5 * std::min(1.5, f.browKnit));
    double off = std::abs(y - middle);
    if (off > thick)
        return {};
    double hairs = 0.7 + 0.3 * ValueNoise(across * 14, (y - middle) / thick * 1.5, f.seed + 3);
    double cover =
        hairs * Smoothstep(thick, thick * 0.55, off) * Smoothstep(1, 0.8, std::abs(across));
    // Brows stay darker than light or grey hair, and darken further when drawn together.
    double tone = std::min(f.hairTone * 0.75, 0.32) * (1 - 0.3 * std::min(1.0, f.browKnit));
    return {tone * (0.6 + 0.4 * light), cover};
}

Paint PaintMouthLine(const FaceTraits& f, double x, double y) {
    double xf = FeatureX(f, x);
    double t = std::abs(xf) / f.mouthWidth;
    if (t > 1.08)
        return {};
    Opening open = MouthOpeningAt(f, xf);
    if (y > open.top && y < open.bottom) {
        // The upper teeth under the lip, then the dark of the mouth.
        double teethBottom = open.top + f.teethShown * (open.bottom - open.top);
        if (y < teethBottom && t < 0.85) {
            // The remainder is the signed distance to the nearest multiple of 0.065, so gaps fall
            // on the middle line and at even steps to both sides.
            double gap = Smoothstep(0.006, 0.0, std::abs(std::remainder(xf, 0.065)));
            return {0.82 - 0.25 * t - 0.3 * gap, 1};
        }
        return {0.08, 1};
    }
    // With the mouth closed both edges coincide and give one line; open, each edge gets its own.
    double off = std::min(std::abs(y - open.top), std::abs(y - open.bottom));
    double pressed = 0.005 * f.jawTension;
    double thick = 0.009 * (1.2 - 0.4 * t) + (t > 0.9 ? 0.004 : 0) + pressed;
    if (off > thick)
        return {};
    return {0.12, Smoothstep(thick, thick * 0.4, off) * Smoothstep(1.08, 0.9, t)};
}

double LipShade(const FaceTraits& f, double x, double y) {
    double xf = FeatureX(f, x);
    double t = xf / f.mouthWidth;
    if (std::abs(t) >= 1)
        return 1;
    Opening open = MouthOpeningAt(f, xf);
    // With y and its centre both 0, the bell depends on xf alone. It notches the top of the upper
    // lip at the middle.
    double bow = 0.008 * Bell(xf, 0, 0, 0, 0.05, 1);
    double upper = 0.032 * f.lipFullness * Pow(1 - t * t, 0.6) - bow;
    double lower = 0.048 * f.lipFullness * Pow(std::max(0.0, 1 - t * t / 0.85), 0.6);
    // Lipstick darkens the women's lips, the more so the younger they are.
    double paint = f.female ? (f.age < 45 ? 0.66 : 0.76) : 0.97;
    // Each lip is measured from its own edge of the opening, so the lips part with it. Points
    // between them keep 1, since PaintMouthLine covers those.
    if (y < open.top && y > open.top - upper)
        return 0.72 * paint;
    if (y >= open.bottom && y < open.bottom + lower)
        return 0.82 * paint + 0.1 * Bell(xf, y, 0, open.bottom + lower * 0.45, 0.07, 0.01);
    return 1;
}

double NostrilShade(const FaceTraits& f, double x, double y) {
    double xn = FeatureX(f, x) - 0.45 * f.turn, ax = std::abs(xn);
    // A raised chin shows the nostrils from below, larger.
    double seen = 1 + 0.8 * std::max(0.0, f.pitch);
    double nostril = Bell(ax, y, 0.07 * f.noseWidth, f.noseTipY + 0.035, 0.035 * f.noseWidth * seen,
                          0.017 * seen);
    double underside = Bell(xn, y, 0, f.noseTipY + 0.05, 0.1 * f.noseWidth, 0.02 * seen);
    // The step turns the soft bell into a hole with a definite edge. Even where both terms are
    // full, 0.05 of the brightness remains.
    return 1 - 0.75 * Smoothstep(0.35, 0.7, nostril) - 0.2 * underside;
}

double LidCreaseShade(const FaceTraits& f, double x, double y) {
    double across = EyeAcross(f, x);
    if (std::abs(across) > 1.1)
        return 1;
    // The lid's height is negative, so 1.9 times it lies higher, and the crease follows the lid as
    // the eye opens. Narrowing across keeps it arched at the corners, where the lid itself is
    // already flat.
    double crease = UpperLid(f, across * 0.95) * 1.9 - 0.01;
    double off = std::abs(EyeDown(f, across, y) - crease);
    return 1 - 0.22 * Smoothstep(0.012, 0.0, off) * (1 - across * across * 0.6);
}

double ForeheadLineShade(const FaceTraits& f, double x, double y) {
    double ax = std::abs(FeatureX(f, x));
    // Raised brows fold the whole forehead; grief folds only its middle.
    double strength = std::min(1.0, f.wrinkles + 10 * std::max(0.0, f.browRaise));
    double middle = 0.7 * f.browInnerRaise;
    if ((strength <= 0 && middle <= 0) || ax > 0.6)
        return 1;
    double shade = 1;
    for (int i = 1; i <= 3; ++i) {
        // The lines ride up with the brows. Their wobble leaves neighbours at least 0.046 apart,
        // more than two lines' fades can span, so no point is darkened twice.
        double line = f.browY - f.browRaise - 0.07 * i - 0.012 * Sin(x * 5 + i);
        double on = Smoothstep(0.01, 0.0, std::abs(y - line));
        shade -= 0.2 * on *
                 std::max(strength * Smoothstep(0.6, 0.2, ax), middle * Smoothstep(0.2, 0.05, ax));
    }
    return shade;
}

double FrownLineShade(const FaceTraits& f, double x, double y) {
    double strength = f.browKnit * 0.7 + 0.3 * f.wrinkles;
    if (strength <= 0)
        return 1;
    double ax = std::abs(FeatureX(f, x));
    // The lines lean apart upwards: 0.055 from the middle at brow height, 0.07 at 0.1 above it.
    double on = Smoothstep(0.013, 0.0, std::abs(ax - 0.055 - 0.15 * (f.browY - y))) *
                Smoothstep(f.browY - 0.1, f.browY - 0.05, y) *
                Smoothstep(f.browY + 0.07, f.browY + 0.02, y);
    return 1 - 0.3 * std::min(1.0, strength) * on;
}

double CrowsFeetShade(const FaceTraits& f, double x, double y) {
    double strength = 0.7 * f.wrinkles + 0.6 * f.squint;
    double across = EyeAcross(f, x);
    if (strength <= 0.05 || across < 1 || across > 1.9)
        return 1;
    double ax = std::abs(FeatureX(f, x));
    double cx = f.eyeSpacing + f.eyeWidth * 1.12, cy = f.eyeY - 0.005;
    double shade = 1;
    for (int i = -1; i <= 1; ++i) {
        double angle = 0.45 * i;
        double length = 0.075 * (i == 0 ? 1.0 : 0.85);
        double d = SegmentDistance(ax, y, cx, cy, cx + length * Cos(angle),
                                   cy + length * 1.3 * Sin(angle));
        // The three lines share a starting point, where their shading adds up to leave 0.34 at
        // full strength.
        shade -= 0.22 * std::min(1.0, strength) * Smoothstep(0.011, 0.0, d);
    }
    return shade;
}
