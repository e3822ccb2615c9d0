// The painted features of the face: eyes, brows, lips, nostrils and lines, in the face's frame.
#pragma once

#include "tools/portrait_scene.h"

// light: how lit the skin around is, so the features darken in shadow with it.
Paint PaintEye(const FaceTraits& face, double x, double y, double light);
Paint PaintBrow(const FaceTraits& face, double x, double y, double light);
Paint PaintMouthLine(const FaceTraits& face, double x, double y);

// Factors on the skin's brightness, 1 where the feature is not.
double LipShade(const FaceTraits& face, double x, double y);
double NostrilShade(const FaceTraits& face, double x, double y);
double LidCreaseShade(const FaceTraits& face, double x, double y);
double ForeheadLineShade(const FaceTraits& face, double x, double y);
// The upright lines between knitted brows.
double FrownLineShade(const FaceTraits& face, double x, double y);
double CrowsFeetShade(const FaceTraits& face, double x, double y);
// Where the closed lips meet at xf across the face (from its middle line).
double MouthLineY(const FaceTraits& face, double xf);
