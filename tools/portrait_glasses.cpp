// Spectacles: frames, bridge, side pieces and a glint on the lenses.
#include <cmath>

#include "tools/portrait_math.h"
#include "tools/portrait_scene.h"

namespace {

struct Lens {
    double cx = 0, cy = 0; // in the face's frame
    double rx = 0, ry = 0; // half sizes in display units
    double power = 2;      // 2 round, larger squarer
};

Lens LensOf(const FaceTraits& f, double side) {
    Lens lens;
    lens.cx = side * f.eyeSpacing;
    lens.cy = f.eyeY + 0.01;
    bool round = f.glasses == GlassesStyle::Round;
    lens.rx = (round ? 0.22 : 0.25) * f.headHalfWidth;
    lens.ry = round ? lens.rx * 0.92 : 0.15 * f.headHalfHeight;
    lens.power = round ? 2 : 5;
    return lens;
}

// How far short of the head's outline the side pieces end, in head half-widths.
constexpr double ArmClearance = 0.1;

// 1 on the lens outline, less inside, more outside.
double LensRadius(const Lens& lens, double dx, double dy) {
    return Pow(Pow(std::abs(dx / lens.rx), lens.power) + Pow(std::abs(dy / lens.ry), lens.power),
               1 / lens.power);
}

} // namespace

Paint PaintGlasses(const FaceTraits& f, double x, double y) {
    if (f.glasses == GlassesStyle::None)
        return {};
    // The frame sits on the features, turned with them.
    double xv = FeatureX(f, x);
    double side = xv < 0 ? -1 : 1;
    Lens lens = LensOf(f, side);
    double dx = (xv - lens.cx) * f.headHalfWidth, dy = (y - lens.cy) * f.headHalfHeight;
    bool heavy = f.glasses == GlassesStyle::Square;
    double thick = heavy ? 2.6 : 1.4;
    double frameTone = heavy ? 0.08 : 0.2;
    double r = LensRadius(lens, dx, dy);
    double ringDistance = std::abs(r - 1) * std::min(lens.rx, lens.ry);
    if (ringDistance < thick / 2) {
        double glint = heavy ? 0 : 0.5 * Smoothstep(0, -1, dy / lens.ry) * (side * f.lightX < 0);
        return {frameTone + glint, 1};
    }
    // The bridge between the lenses and the side pieces out to the ears.
    double barY = lens.cy * f.headHalfHeight - lens.ry * 0.35;
    double yd = y * f.headHalfHeight;
    double innerX = side * f.eyeSpacing * f.headHalfWidth - side * lens.rx;
    double xd = xv * f.headHalfWidth;
    if (std::abs(yd - barY) < thick * 0.45 && side * (xd - innerX) < 0 &&
        std::abs(xv) < f.eyeSpacing)
        return {frameTone, 1};
    double outerX = innerX + side * 2 * lens.rx;
    // The side pieces run back over the temples and turn out of sight before the head's outline,
    // whose shaded edge is often no lighter than the backdrop; hair hides them too.
    double armEnd = (HeadHalfWidthAt(f, y) - ArmClearance) * f.headHalfWidth;
    if (std::abs(yd - barY) < thick * 0.4 && side * (xd - outerX) > 0 &&
        std::abs(x * f.headHalfWidth) < armEnd && PaintHairFront(f, x, y).cover < 0.3)
        return {frameTone, Smoothstep(armEnd, armEnd - 2, std::abs(x * f.headHalfWidth))};
    if (r < 1) {
        double streak = Smoothstep(0.25, 0.0, std::abs((dx + dy * 0.8) / lens.rx + 0.35));
        return {0.97, 0.08 + 0.3 * streak};
    }
    return {};
}
