// The face layer: head outline, the relief that gives it light and shade, and the skin's own marks.
#include <cmath>

#include "tools/portrait_features.h"
#include "tools/portrait_math.h"
#include "tools/portrait_scene.h"

namespace {

// The cranium's width at the temples against its width at the cheeks, at height y.
// The head a little hollow at the temples, the more so in a thin face.
double TemplesWidth(const FaceTraits& f, double y) {
    double hollow = (0.03 + 0.03 * std::max(0.0, -f.build)) * Bell(y, 0, -0.2, 0, 0.15, 1);
    return (1 + (f.craniumWidth - 1) * Smoothstep(JawStartY, -0.5, y)) * (1 - hollow);
}

// The cheekbones stand out from the outline just below the eyes.
double CheekbonesWidth(const FaceTraits& f, double y) {
    return (0.02 + 0.025 * std::max(0.0, -f.build)) * Bell(y, 0, JawStartY, 0, 0.1, 1);
}

// Height of the face's surface towards the viewer, in head half-widths.
double FaceRelief(const FaceTraits& f, double x, double y) {
    double w = HeadHalfWidthAt(f, y);
    if (w <= 0.02)
        return 0;
    // A turned head shows its rounding's crest off the outline's middle.
    double crest = 0.6 * f.turn * w;
    double q = std::min(1.0, x > crest ? (x - crest) / (w - crest) : (crest - x) / (w + crest));
    double h = Pow(1 - q * q, 0.6) * 0.75;
    if (y < -0.3) // the forehead leans back towards the crown
        h *= std::sqrt(std::max(0.0, 1 - (y + 0.3) * (y + 0.3) / 0.81));

    double xf = FeatureX(f, x), ax = std::abs(xf);
    double nw = f.noseWidth;
    double along = Smoothstep(f.eyeY - 0.06, f.noseTipY, y);
    // The nose stands out from the face, so a turn carries its tip further than the eyes.
    double xn = xf - 0.45 * f.turn * (0.3 + 0.7 * along);
    double under = Smoothstep(f.noseTipY - 0.015, f.noseTipY + 0.06, y);
    double ridge = (0.3 + 0.7 * along * along) * (1 - under) * Smoothstep(f.browY, f.eyeY, y);
    double ridgeWidth = (0.05 + 0.07 * along) * nw;
    h += f.noseHeight * ridge * Exp(-(xn / ridgeWidth) * (xn / ridgeWidth));
    h += 0.05 * Bell(xn, y, 0, f.noseTipY - 0.02, 0.08 * nw, 0.04);
    h += 0.045 * Bell(std::abs(xn), y, 0.11 * nw, f.noseTipY, 0.055, 0.035);

    h -= 0.1 * Bell(ax, y, f.eyeSpacing, f.eyeY - 0.01, 0.2, 0.09);
    h += 0.05 * Bell(ax, y, f.eyeSpacing, f.eyeY, 0.13, 0.055);
    h += 0.045 * Bell(ax, y, f.eyeSpacing, f.browY, 0.26, 0.05);
    h += 0.05 * Bell(ax, y, 0.52, f.noseTipY - 0.12, 0.2, 0.1);
    h -= 0.03 * f.wrinkles * Bell(ax, y, 0.55, f.mouthY - 0.05, 0.12, 0.12);
    // A smile lifts the cheeks; a squint bunches them under the eyes; age leaves bags there.
    double lift = std::max(0.0, f.smile);
    h += 0.05 * lift * Bell(ax, y, 0.46, f.noseTipY - 0.02 - 0.03 * lift, 0.17, 0.1);
    h += 0.03 * f.squint * Bell(ax, y, f.eyeSpacing + 0.03, f.eyeY + 0.1, 0.16, 0.04);
    h += 0.025 * f.sag * Bell(ax, y, f.eyeSpacing, f.eyeY + f.eyeHeight * 2.6, 0.13, 0.03);
    // A thin face shows its cheekbones above hollow cheeks; a heavy one is full below them.
    double thin = std::max(0.0, -f.build), heavy = std::max(0.0, f.build);
    h += 0.035 * thin * Bell(ax, y, 0.62, f.eyeY + 0.16, 0.16, 0.06);
    h -= 0.06 * thin * Bell(ax, y, 0.62, f.mouthY - 0.08, 0.14, 0.14);
    h += 0.05 * heavy * Bell(ax, y, 0.6, f.mouthY - 0.02, 0.25, 0.2);
    // The clenched jaw's chewing muscles.
    h += 0.03 * f.jawTension * Bell(ax, y, 0.76, 0.62, 0.12, 0.15);

    double lips = f.lipFullness;
    double drop = f.mouthOpen * 0.85; // the open mouth lowers the lower lip and the chin
    h += 0.045 * lips * Bell(xf, y, 0, f.mouthY - 0.022, f.mouthWidth * 0.8, 0.025);
    h += 0.055 * lips * Bell(xf, y, 0, f.mouthY + 0.03 + drop, f.mouthWidth * 0.7, 0.03);
    h -= 0.025 * Bell(xf, y, 0, f.mouthY + 0.095 + drop, f.mouthWidth * 0.7, 0.022);
    // A pout of the chin below a mouth turned down.
    double pout = 1 + 0.6 * std::max(0.0, -f.smile) + 0.4 * f.jawTension;
    h += 0.06 * pout * Bell(xf, y, 0, 0.86 + drop * 0.4, 0.22, 0.08);

    // From the nostril wing to beyond the mouth's corner, deeper with age and with a smile.
    double cornerX = f.mouthWidth + 0.05 + 0.03 * lift;
    double cornerY = MouthLineY(f, xf < 0 ? -f.mouthWidth : f.mouthWidth) + 0.05;
    double fold = SegmentDistance(ax, y, 0.13 * nw, f.noseTipY - 0.01, cornerX, cornerY);
    double foldDepth = 0.012 + 0.035 * f.wrinkles + 0.03 * lift;
    h -= foldDepth * Exp(-(fold / 0.025) * (fold / 0.025));
    // Lines down from the corners as the cheeks sag.
    double marionette = SegmentDistance(ax, y, f.mouthWidth + 0.03, f.mouthY + 0.04,
                                        f.mouthWidth + 0.07, f.mouthY + 0.22);
    h -= 0.025 * f.sag * Exp(-(marionette / 0.025) * (marionette / 0.025));
    return h;
}

struct Normal {
    double x = 0, y = 0, z = 1;
};

Normal FaceNormal(const FaceTraits& f, double x, double y) {
    constexpr double Step = 0.008;
    double aspect = f.headHalfHeight / f.headHalfWidth;
    double dx = (FaceRelief(f, x + Step, y) - FaceRelief(f, x - Step, y)) / (2 * Step);
    double dy = (FaceRelief(f, x, y + Step) - FaceRelief(f, x, y - Step)) / (2 * Step) / aspect;
    double length = std::sqrt(dx * dx + dy * dy + 1);
    return {-dx / length, -dy / length, 1 / length};
}

// The grey of a shaven man's jaw and upper lip.
double ShaveShadow(const FaceTraits& f, double x, double y) {
    if (f.female || f.beard == BeardStyle::Full)
        return 0;
    double ax = std::abs(FeatureX(f, x));
    double cheekTop = Lerp(f.noseTipY + 0.12, f.noseTipY - 0.02, Smoothstep(0.35, 0.9, ax));
    double jaw = Smoothstep(cheekTop, cheekTop + 0.12, y);
    double lips = Bell(ax, y, 0, f.mouthY + f.mouthOpen * 0.4, f.mouthWidth * 0.9, 0.05);
    double strength = 0.11 * (1 - 0.3 * f.sag);
    return strength * jaw * (1 - lips) * Smoothstep(1.0, 0.9, y);
}

// The skin's brightness before lighting: lips, nostrils, shadows of sockets and hair, lines.
double SkinAlbedo(const FaceTraits& f, double x, double y) {
    double xf = FeatureX(f, x), ax = std::abs(xf);
    double skin = f.skinTone * (0.93 + 0.07 * FractalNoise(x * 9, y * 12, f.seed));
    skin *= 1 - 0.16 * Bell(ax, y, f.eyeSpacing - 0.06, f.eyeY - 0.02, 0.17, 0.07);
    skin *= 1 - (0.06 + 0.12 * f.wrinkles) *
                    Bell(ax, y, f.eyeSpacing, f.eyeY + f.eyeHeight * 2.2, 0.15, 0.03);
    // The nose's shadow on the cheek away from the light.
    double away = f.lightX < 0 ? 1 : -1;
    skin *= 1 - 0.18 * Bell(xf, y, away * 0.1 * f.noseWidth, (f.eyeY + f.noseTipY) / 2 + 0.05, 0.06,
                            0.14);
    skin *= LipShade(f, x, y);
    skin *= NostrilShade(f, x, y);
    skin *= LidCreaseShade(f, x, y);
    skin *= ForeheadLineShade(f, x, y);
    skin *= FrownLineShade(f, x, y);
    skin *= CrowsFeetShade(f, x, y);
    skin *= 1 - ShaveShadow(f, x, y);
    if (HasFrontHair(f))
        skin *= 1 - 0.3 * Smoothstep(0.1, 0.0, y - HairlineAt(f, x));
    // A raised chin shows the jaw's underside, in the shade.
    if (f.pitch > 0 && y > 0.5 && std::abs(x) >= HeadHalfWidthAt(f, y + 0.08 * f.pitch))
        skin *= 0.72;
    return skin;
}

double SkinSheen(const FaceTraits& f, Normal n) {
    // Half-way vector between the light and the viewer.
    double hx = f.lightX * 0.5, hy = -0.3, hz = 1.4;
    double length = std::sqrt(hx * hx + hy * hy + hz * hz);
    double cosine = std::max(0.0, (n.x * hx + n.y * hy + n.z * hz) / length);
    return 0.09 * Pow(cosine, 40);
}

} // namespace

double CraniumPower(const FaceTraits& f) {
    return std::clamp(2 + 2.2 * (f.headHalfHeight / f.headHalfWidth - 1.3), 2.0, 2.7);
}

double HeadHalfWidthAt(const FaceTraits& f, double y) {
    if (y <= -1 || y >= 1)
        return 0;
    if (y < JawStartY) {
        double k = std::abs(y - JawStartY) / (1 + JawStartY), n = CraniumPower(f);
        return Pow(std::max(0.0, 1 - Pow(k, n)), 1 / n) * TemplesWidth(f, y) +
               CheekbonesWidth(f, y);
    }
    double k = (y - JawStartY) / (1 - JawStartY);
    double n = f.jawSquareness + 0.3 * f.jawTension;
    double width = Pow(std::max(0.0, 1 - Pow(k, n)), 1 / n);
    // Sagging cheeks fill the jaw out below the mouth, into jowls.
    double jowls = 0.05 * f.sag * Bell(k, 0, 0.72, 0, 0.2, 1);
    return width * (1 - f.chinTaper * Pow(k, 1.5)) + jowls + CheekbonesWidth(f, y);
}

double OutsideHead(const FaceTraits& f, double x, double y) {
    if (y >= JawStartY)
        return std::abs(x) - HeadHalfWidthAt(f, y);
    // Over the cranium the distance runs outwards from the middle, so the crown has it too.
    // It meets the jaw's measure at the jaw's start, cheekbones and all.
    double k = std::abs(y - JawStartY) / (1 + JawStartY), n = CraniumPower(f);
    double temples = TemplesWidth(f, y);
    double radius = Pow(Pow(std::abs(x) / temples, n) + Pow(k, n), 1 / n);
    return (radius - 1) * temples - CheekbonesWidth(f, y);
}

double Lighting(const FaceTraits& f, double nx, double ny, double nz) {
    double lx = f.lightX, ly = -0.55, lz = 0.75;
    double length = std::sqrt(lx * lx + ly * ly + lz * lz);
    double cosine = (nx * lx + ny * ly + nz * lz) / length;
    return 0.42 + 0.68 * std::max(0.0, (cosine + 0.25) / 1.25);
}

Paint PaintFace(const FaceTraits& f, double x, double y) {
    double w = HeadHalfWidthAt(f, y);
    if (std::abs(x) >= w)
        return {};
    Normal n = FaceNormal(f, x, y);
    double light = Lighting(f, n.x, n.y, n.z);
    double tone = SkinAlbedo(f, x, y) * light + SkinSheen(f, n);
    tone = Over(tone, PaintEye(f, x, y, light));
    tone = Over(tone, PaintMouthLine(f, x, y));
    tone = Over(tone, PaintBrow(f, x, y, light));
    return {tone, 1};
}
