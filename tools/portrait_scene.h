// The layers a demo portrait is painted from, each evaluated at one point of the face's frame.
//
// A point is (x, y) in the face's frame: x in head half-widths from the head's middle line,
// y in head half-heights from the head's middle (-1 crown, +1 chin).
#pragma once

#include "tools/portrait_traits.h"

// A layer's tone (0 black to 1 white) and how much of the point it covers (0 to 1).
struct Paint {
    double tone = 0;
    double cover = 0;
};

inline double Over(double below, Paint paint) {
    return below + (paint.tone - below) * paint.cover;
}

// Where the cranium ends and the jaw begins.
inline constexpr double JawStartY = 0.1;

// Across the features from the face's middle line: a turned head shifts them towards the side it
// turns to and shows the side turned away foreshortened.
inline double FeatureX(const FaceTraits& face, double x) {
    double xf = x - face.turn;
    double sideways = face.turn < 0 ? -face.turn : face.turn;
    bool away = xf * face.turn > 0;
    return xf / (away ? 1 - 1.3 * sideways : 1 + 0.4 * sideways);
}

// The cranium's outline is a rounded square of this power: a long head is no taller in the
// crown than a round one, so its top is the fuller.
double CraniumPower(const FaceTraits& face);
// Half the head's width at height y, 0 above the crown and below the chin.
double HeadHalfWidthAt(const FaceTraits& face, double y);
// How far (x, y) lies outside the head's outline, in head half-widths: negative inside.
double OutsideHead(const FaceTraits& face, double x, double y);

// Light falling on a surface with normal (nx, ny, nz), x right, y down, z to the viewer:
// 0 in full shadow to about 1 fully lit.
double Lighting(const FaceTraits& face, double nx, double ny, double nz);

// The skin of the face with its relief, eyes, brows, nose, mouth and lines.
Paint PaintFace(const FaceTraits& face, double x, double y);
// The hair over the forehead and around the head.
Paint PaintHairFront(const FaceTraits& face, double x, double y);
// Long hair and buns seen behind the head, neck and shoulders.
Paint PaintHairBack(const FaceTraits& face, double x, double y);
// Where the hair begins on the forehead at x; a face layer darkens the skin just below it.
double HairlineAt(const FaceTraits& face, double x);
bool HasFrontHair(const FaceTraits& face);
Paint PaintBeard(const FaceTraits& face, double x, double y);
Paint PaintGlasses(const FaceTraits& face, double x, double y);
Paint PaintEars(const FaceTraits& face, double x, double y);
Paint PaintNeck(const FaceTraits& face, double x, double y);
Paint PaintClothes(const FaceTraits& face, double x, double y);
// The studio backdrop at display position (u, v) of the 160-unit-wide cell.
double BackdropTone(const FaceTraits& face, double u, double v);
