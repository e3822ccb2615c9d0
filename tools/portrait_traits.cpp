// Deterministic choice of every portrait's face: a cast of 48 sitters who differ in sex, age, head,
// hair and expression, with the finer measures drawn by a seeded generator per portrait, so each
// file comes out the same on every build.
#include "tools/portrait_traits.h"

#include <array>

#include "tools/portrait_math.h"

namespace {

struct Dice {
    uint64_t state = 0;
};

uint64_t NextBits(Dice& dice) {
    uint64_t z = (dice.state += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

double Roll(Dice& dice, double lo, double hi) {
    return lo + (hi - lo) * double(NextBits(dice) >> 11) / double(1ull << 53);
}

bool Chance(Dice& dice, double probability) {
    return Roll(dice, 0, 1) < probability;
}

template <typename T, size_t N> T Pick(Dice& dice, const std::array<T, N>& choices) {
    return choices[size_t(NextBits(dice) % N)];
}

// Hair shades from black to white.
constexpr double Black = 0.08, Dark = 0.17, Brown = 0.28, Blond = 0.5, Ash = 0.42, Grey = 0.64,
                 White = 0.78;

struct Sitter {
    bool female;
    int age;
    HeadShape shape;
    HairStyle hair;
    double hairTone;
    BeardStyle beard;
    GlassesStyle glasses;
    Expression expression;
    ClothesStyle clothes;
};

constexpr bool F = true, M = false;
using H = HairStyle;
using B = BeardStyle;
using G = GlassesStyle;
using E = Expression;
using C = ClothesStyle;
using S = HeadShape;

// Series by series: four women and four men in each, every expression at most once in a series.
constexpr std::array<Sitter, 48> Cast = {{
    {F, 26, S::Oval, H::Bun, Brown, B::None, G::None, E::Smile, C::Blouse},
    {M, 64, S::Round, H::Bald, Grey, B::None, G::None, E::Frown, C::JacketAndTie},
    {F, 44, S::Heart, H::Bob, Black, B::None, G::None, E::Surprise, C::Dress},
    {M, 29, S::Square, H::Short, Black, B::Stubble, G::None, E::Anger, C::Sweater},
    {M, 52, S::Round, H::Receding, Dark, B::Moustache, G::None, E::Laugh, C::OpenShirt},
    {F, 68, S::Round, H::Curly, White, B::None, G::Round, E::Neutral, C::Sweater},
    {M, 37, S::Long, H::Short, Ash, B::Stubble, G::None, E::Squint, C::JacketAndTie},
    {F, 20, S::Oval, H::Long, Blond, B::None, G::None, E::Smirk, C::Blouse},

    {M, 34, S::Oval, H::Curly, Black, B::Full, G::None, E::Smile, C::OpenShirt},
    {F, 57, S::Long, H::Bun, Grey, B::None, G::Square, E::Tense, C::Dress},
    {M, 71, S::Long, H::Bald, White, B::None, G::None, E::Squint, C::Sweater},
    {F, 31, S::Heart, H::Long, Black, B::None, G::None, E::Anger, C::Blouse},
    {F, 42, S::Round, H::Curly, Brown, B::None, G::None, E::Laugh, C::Dress},
    {M, 23, S::Oval, H::Short, Blond, B::None, G::None, E::Surprise, C::OpenShirt},
    {F, 22, S::Oval, H::Bob, Brown, B::None, G::None, E::Sad, C::Sweater},
    {M, 48, S::Square, H::Parted, Dark, B::Moustache, G::Round, E::Neutral, C::JacketAndTie},

    {F, 36, S::Round, H::Long, Blond, B::None, G::None, E::Neutral, C::Blouse},
    {F, 73, S::Round, H::Bun, White, B::None, G::None, E::Smile, C::Sweater},
    {M, 45, S::Square, H::Receding, Ash, B::Goatee, G::None, E::Tense, C::JacketAndTie},
    {M, 21, S::Long, H::Short, Dark, B::None, G::None, E::Laugh, C::JacketAndTie},
    {M, 58, S::Pear, H::Parted, Grey, B::None, G::Square, E::Sad, C::Sweater},
    {M, 40, S::Square, H::Parted, Black, B::None, G::None, E::Smirk, C::JacketAndTie},
    {F, 27, S::Heart, H::Bob, Black, B::None, G::None, E::Squint, C::Dress},
    {F, 50, S::Oval, H::Curly, Dark, B::None, G::None, E::Surprise, C::Blouse},

    {M, 27, S::Long, H::Curly, Brown, B::Moustache, G::None, E::Frown, C::Sweater},
    {M, 66, S::Square, H::Receding, Grey, B::Full, G::None, E::Smile, C::JacketAndTie},
    {F, 34, S::Round, H::Bun, Black, B::None, G::None, E::Anger, C::Blouse},
    {F, 59, S::Oval, H::Bob, Grey, B::None, G::None, E::Neutral, C::Dress},
    {F, 24, S::Long, H::Long, Blond, B::None, G::None, E::Laugh, C::Sweater},
    {F, 47, S::Pear, H::Long, Ash, B::None, G::Square, E::Surprise, C::Blouse},
    {M, 33, S::Square, H::Bald, Dark, B::Stubble, G::None, E::Tense, C::OpenShirt},
    {M, 55, S::Long, H::Short, Grey, B::None, G::Round, E::Sad, C::JacketAndTie},

    {F, 63, S::Round, H::Curly, Ash, B::None, G::None, E::Smile, C::Sweater},
    {M, 25, S::Long, H::Parted, Dark, B::None, G::None, E::Neutral, C::OpenShirt},
    {M, 49, S::Heart, H::Curly, Ash, B::Moustache, G::Round, E::Surprise, C::Sweater},
    {F, 45, S::Oval, H::Long, Dark, B::None, G::Round, E::Frown, C::Dress},
    {F, 29, S::Oval, H::Long, Brown, B::None, G::None, E::Squint, C::Blouse},
    {M, 60, S::Pear, H::Bald, Dark, B::Goatee, G::None, E::Anger, C::Sweater},
    {M, 36, S::Round, H::Short, Brown, B::Goatee, G::None, E::Laugh, C::OpenShirt},
    {F, 21, S::Pear, H::Long, Black, B::None, G::None, E::Smirk, C::Sweater},

    {M, 42, S::Oval, H::Receding, Dark, B::Stubble, G::None, E::Squint, C::Sweater},
    {F, 70, S::Heart, H::Curly, Brown, B::None, G::None, E::Sad, C::Blouse},
    {F, 25, S::Round, H::Curly, Black, B::None, G::None, E::Smile, C::Dress},
    {M, 72, S::Square, H::Receding, White, B::None, G::None, E::Anger, C::Sweater},
    {M, 28, S::Square, H::Parted, Brown, B::None, G::Square, E::Tense, C::OpenShirt},
    {F, 52, S::Oval, H::Long, Grey, B::None, G::None, E::Laugh, C::Sweater},
    {F, 33, S::Round, H::Curly, Blond, B::None, G::None, E::Surprise, C::Blouse},
    {M, 46, S::Pear, H::Short, Dark, B::Full, G::None, E::Frown, C::Sweater},
}};

void ShapeHead(Dice& dice, HeadShape shape, FaceTraits& face) {
    double scale = face.female ? Roll(dice, 0.9, 0.96) : Roll(dice, 0.97, 1.04);
    double aspect = 1.36, square = 2.4, taper = 0.25, cranium = 1;
    switch (shape) {
    case HeadShape::Oval:
        break;
    case HeadShape::Round:
        aspect = 1.22, square = 2.2, taper = 0.18, scale *= 1.02;
        break;
    case HeadShape::Square:
        aspect = 1.3, square = 2.9, taper = 0.16, scale *= 1.02;
        break;
    case HeadShape::Long:
        aspect = 1.56, square = 2.5, taper = 0.22, scale *= 0.92;
        break;
    case HeadShape::Heart:
        aspect = 1.38, square = 2.1, taper = 0.42, cranium = 1.06;
        break;
    case HeadShape::Pear:
        aspect = 1.3, square = 3.0, taper = 0.06, cranium = 0.9;
        break;
    }
    if (!face.female)
        square += 0.2, taper -= 0.04;
    face.headHalfWidth = 44 * scale * Roll(dice, 0.97, 1.03);
    face.headHalfHeight = face.headHalfWidth * aspect * Roll(dice, 0.98, 1.02);
    face.jawSquareness = square + Roll(dice, -0.1, 0.1);
    face.chinTaper = std::max(0.0, taper + Roll(dice, -0.03, 0.03));
    face.craniumWidth = cranium;
    face.centerX = 80 + Roll(dice, -2.5, 2.5);
    face.crownY = 36 - face.headHalfHeight * 0.25 + Roll(dice, -2, 2);
    face.turn = Roll(dice, -0.07, 0.07);
}

void ChooseFeatures(Dice& dice, FaceTraits& face) {
    bool old = face.age > 55;
    face.eyeY = Roll(dice, -0.02, 0.04);
    face.eyeSpacing = Roll(dice, 0.37, 0.43);
    face.eyeWidth = Roll(dice, 0.17, 0.21) * (face.female ? 1.06 : 1);
    face.eyeHeight = Roll(dice, 0.056, 0.07) * (face.female ? 1.12 : 1) * (old ? 0.85 : 1);
    face.irisTone = Pick(dice, std::array{0.2, 0.3, 0.45, 0.55, 0.25});
    face.gazeX = Roll(dice, -0.25, 0.25);
    // Men's brows are heavier, straighter and sit nearer the eyes.
    face.browY = face.eyeY - (face.female ? Roll(dice, 0.15, 0.18) : Roll(dice, 0.11, 0.14));
    face.browThickness = face.female ? Roll(dice, 0.016, 0.022) : Roll(dice, 0.032, 0.045);
    face.browArch = face.female ? Roll(dice, 0.04, 0.06) : Roll(dice, 0.0, 0.025);
    face.browTilt = Roll(dice, -0.04, 0.04);
    face.noseTipY = Roll(dice, 0.32, 0.39);
    face.noseWidth = Roll(dice, 0.9, 1.2) * (face.female ? 0.85 : 1.05);
    face.noseHeight = Roll(dice, 0.22, 0.34) * (face.female ? 0.9 : 1.05);
    face.mouthY = face.noseTipY + Roll(dice, 0.19, 0.24);
    face.mouthWidth = Roll(dice, 0.24, 0.3);
    face.lipFullness = Roll(dice, 0.8, 1.2) * (face.female ? 1.25 : 0.9) * (old ? 0.7 : 1);
    face.earSize = Roll(dice, 0.9, 1.1) * (old ? 1.12 : 1);
    face.wrinkles = Clamp01((face.age - 33) / 35.0);
    face.sag = Clamp01((face.age - 48) / 22.0);
}

// How the expression moves the face, each with some strength of its own.
void SetExpression(Dice& dice, FaceTraits& f) {
    double k = Roll(dice, 0.85, 1.15);
    switch (f.expression) {
    case Expression::Neutral:
        f.smile = Roll(dice, -0.1, 0.15);
        break;
    case Expression::Smile:
        f.smile = 1.1 * k, f.squint = 0.25 * k;
        f.browRaise = 0.01;
        break;
    case Expression::Laugh:
        f.smile = 1.4 * k, f.mouthOpen = 0.075 * k, f.teethShown = 0.55;
        f.squint = 0.55 * k, f.eyeOpen = 0.8;
        f.browRaise = 0.015;
        break;
    case Expression::Frown:
        f.smile = -1.1 * k, f.browKnit = 0.7 * k, f.browRaise = -0.01;
        break;
    case Expression::Surprise:
        f.browRaise = 0.08 * k, f.eyeOpen = 1.4, f.mouthOpen = 0.1 * k;
        f.mouthWidth *= 0.62, f.teethShown = 0.15;
        break;
    case Expression::Anger:
        f.browKnit = 1.3 * k, f.browRaise = -0.03, f.eyeOpen = 0.8, f.jawTension = 0.8;
        f.smile = -0.6, f.noseWidth *= 1.1, f.lipFullness *= 0.7;
        break;
    case Expression::Squint:
        f.squint = 1.2 * k, f.eyeOpen = 0.5, f.smirk = 0.4, f.browKnit = 0.4;
        break;
    case Expression::Sad:
        f.browInnerRaise = 1.3 * k, f.smile = -1.0 * k, f.eyeOpen = 0.75, f.gazeY = 0.3;
        break;
    case Expression::Smirk:
        f.smirk = 1.2 * k, f.browRaise = 0.0, f.browTilt = 0.12 * (Chance(dice, 0.5) ? 1 : -1);
        f.squint = 0.2;
        break;
    case Expression::Tense:
        f.jawTension = 1.2 * k, f.smile = -0.3, f.browKnit = 0.5, f.browRaise = -0.015;
        f.eyeOpen = 0.88, f.lipFullness *= 0.5, f.noseWidth *= 1.06;
        break;
    }
}

} // namespace

FaceTraits ChooseFaceTraits(int series, int position) {
    const Sitter& sitter = Cast[size_t((series - 1) * 8 + (position - 1)) % Cast.size()];
    FaceTraits face;
    face.seed = uint32_t(series * 8 + position) * 7919u + 17u;
    Dice dice = {0x5A0D1ull * uint64_t(series * 10 + position)};
    face.female = sitter.female;
    face.age = sitter.age;
    face.expression = sitter.expression;
    ShapeHead(dice, sitter.shape, face);
    ChooseFeatures(dice, face);
    SetExpression(dice, face);

    face.skinTone = Roll(dice, 0.64, 0.8) + (face.female ? 0.03 : -0.02);
    face.hair = sitter.hair;
    face.hairTone = sitter.hairTone + Roll(dice, -0.03, 0.03);
    face.hairlineY = face.hair == HairStyle::Receding ? Roll(dice, -0.92, -0.82)
                     : face.female                    ? Roll(dice, -0.62, -0.54)
                                                      : Roll(dice, -0.68, -0.6);
    face.hairVolume =
        Roll(dice, 0.05, 0.14) + (face.hair == HairStyle::Curly ? (face.female ? 0.1 : 0.04) : 0);
    face.partX = (Chance(dice, 0.5) ? 1 : -1) * Roll(dice, 0.25, 0.45); // a side parting
    face.earrings = face.female && (face.hair == HairStyle::Bun || face.hair == HairStyle::Curly);

    face.glasses = sitter.glasses;
    face.beard = sitter.beard;
    face.clothes = sitter.clothes;
    face.clothesTone = Pick(dice, std::array{0.12, 0.25, 0.4, 0.55, 0.8, 0.2});

    // Dark and brown hair are never lost against a dark backdrop, grey and white seldom
    // against a light one.
    bool darkBackdrop = face.hairTone > 0.46 && Chance(dice, face.hairTone > 0.55 ? 0.75 : 0.5);
    face.backgroundTone = darkBackdrop ? Roll(dice, 0.28, 0.42) : Roll(dice, 0.72, 0.9);
    face.backgroundSlope = Roll(dice, 0.05, 0.2);
    face.lightX = Chance(dice, 0.7) ? -0.5 : 0.45;
    return face;
}
