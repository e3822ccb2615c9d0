// Deterministic choice of every portrait's face: a cast of 48 sitters who differ in sex, age, head,
// hair and expression, with the finer measures drawn by a seeded generator per portrait, so each
// file comes out the same on every build.
#include "tools/portrait_traits.h"

#include <array>

#include "tools/portrait_math.h"

namespace {

// Works out the measures of one face from a fixed table row and a small seeded generator.
// ChooseFaceTraits finds the sitter, seeds the dice and runs ShapeHead, ChooseFeatures and
// SetExpression in that order, since later steps read or scale what earlier ones set; it then
// picks skin, hair, clothes and backdrop itself. One Dice is passed by reference through all of
// them, so adding, removing or moving a draw shifts the values of the draws after it.
struct Dice {
    uint64_t state = 0;
};

// SplitMix64: the state is only a counter moved on by a fixed odd step, and the shifts and
// multiplications scramble a copy of it. The unsigned arithmetic wraps by design.
uint64_t NextBits(Dice& dice) {
    uint64_t z = (dice.state += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

double Roll(Dice& dice, double lo, double hi) {
    // The top 53 bits fit a double exactly, so dividing by 2^53 gives a fraction from 0 to just
    // under 1. A fraction of 0.5 between 0.9 and 1.1 gives 1.0.
    return lo + (hi - lo) * double(NextBits(dice) >> 11) / double(1ull << 53);
}

bool Chance(Dice& dice, double probability) {
    // The roll stays below 1, so a probability of 1 always succeeds and 0 never does. Either way
    // it uses up one draw.
    return Roll(dice, 0, 1) < probability;
}

template <typename T, size_t N> T Pick(Dice& dice, const std::array<T, N>& choices) {
    // The remainder keeps the index below N, so the array must not be empty.
    return choices[size_t(NextBits(dice) % N)];
}

// Hair shades from black to white.
constexpr double Black = 0.08, Dark = 0.17, Brown = 0.28, Blond = 0.5, Ash = 0.42, Grey = 0.64,
                 White = 0.78;

// The Cast rows fill these fields by position, so a field added or moved here needs the same
// change in every row.
struct Sitter {
    bool female;
    int age;
    HeadShape shape;
    double build; // thin (-1) to heavy (1)
    HairStyle hair;
    double hairTone;
    BeardStyle beard;
    GlassesStyle glasses;
    Expression expression;
    ClothesStyle clothes;
    double turn;  // to the viewer's right (positive)
    double pitch; // chin raised (positive) or lowered
};

// The aliases below keep apart names the enums share: S::Round is a head, G::Round a pair of
// glasses.
constexpr bool F = true, M = false;
using H = HairStyle;
using B = BeardStyle;
using G = GlassesStyle;
using E = Expression;
using C = ClothesStyle;
using S = HeadShape;

// Series by series: four women and four men in each, every expression at most once in a series,
// one sitter a row.
// clang-format off
constexpr std::array<Sitter, 48> Cast = {{
    {F, 26, S::Oval, -0.2, H::Bun, Brown, B::None, G::None, E::Smile, C::Blouse, -0.14, 0},
    {M, 64, S::Round, 0.9, H::Bald, Grey, B::None, G::None, E::Frown, C::JacketAndTie, 0, -0.7},
    {F, 44, S::Heart, -0.3, H::Bob, Black, B::None, G::None, E::Surprise, C::Dress, 0, 0.2},
    {M, 29, S::Square, 0.4, H::Short, Black, B::Stubble, G::None, E::Anger, C::Sweater, 0, 0.7},
    {M, 52, S::Round, 0.7, H::Receding, Dark, B::Moustache, G::None, E::Laugh, C::OpenShirt, 0.16, 0.3},
    {F, 68, S::Round, 0.4, H::Curly, White, B::None, G::Round, E::Neutral, C::Sweater, 0, 0},
    {M, 37, S::Narrow, -0.7, H::Short, Dark, B::Stubble, G::None, E::Squint, C::VNeck, -0.1, 0},
    {F, 20, S::Oval, -0.3, H::Long, Blond, B::None, G::None, E::Smirk, C::Blouse, 0.12, 0},

    {M, 34, S::Oval, 0.2, H::Curly, Black, B::Full, G::None, E::Smile, C::OpenShirt, 0, 0},
    {F, 57, S::Long, -0.4, H::Bun, Grey, B::None, G::Square, E::Tense, C::Dress, 0, 0},
    {M, 71, S::Round, 0.5, H::Receding, White, B::Moustache, G::Round, E::Squint, C::VNeck, 0.12, 0.3},
    {F, 31, S::Heart, -0.5, H::Long, Black, B::None, G::None, E::Anger, C::Blouse, 0, -0.6},
    {F, 42, S::Round, 0.5, H::Curly, Brown, B::None, G::None, E::Laugh, C::Dress, -0.12, 0.4},
    {M, 23, S::Square, 0, H::Short, Brown, B::Stubble, G::None, E::Surprise, C::ShirtAndTie, 0, 0},
    {F, 22, S::Oval, -0.4, H::Bob, Brown, B::None, G::None, E::Sad, C::Sweater, 0, -0.7},
    {M, 48, S::Square, 0.3, H::Parted, Dark, B::Moustache, G::Round, E::Neutral, C::JacketAndTie, 0, 0},

    {F, 36, S::Round, 0.7, H::Curly, Blond, B::None, G::None, E::Neutral, C::Dress, 0, 0},
    {F, 73, S::Heart, -0.6, H::Bob, White, B::None, G::None, E::Smile, C::Sweater, -0.15, 0},
    {M, 45, S::Square, 0.2, H::Receding, Ash, B::Goatee, G::None, E::Tense, C::JacketAndTie, 0, 0},
    {M, 21, S::Narrow, -0.6, H::Short, Dark, B::None, G::None, E::Laugh, C::OpenShirt, 0.12, 0.4},
    {M, 58, S::Long, -0.5, H::Receding, Ash, B::Moustache, G::Square, E::Sad, C::JacketAndTie, 0, -0.4},
    {M, 40, S::Long, 0, H::Parted, Black, B::None, G::None, E::Smirk, C::ShirtAndTie, -0.1, 0},
    {F, 27, S::Narrow, -0.5, H::Swept, Black, B::None, G::None, E::Squint, C::Blouse, -0.15, 0},
    {F, 50, S::Oval, 0.3, H::Curly, Dark, B::None, G::None, E::Surprise, C::Blouse, 0, 0},

    {M, 27, S::Long, -0.4, H::Curly, Brown, B::Moustache, G::None, E::Frown, C::Sweater, 0, 0},
    {M, 66, S::Square, 0.5, H::Receding, Grey, B::Full, G::None, E::Smile, C::JacketAndTie, 0.1, 0},
    {F, 34, S::Round, 0.1, H::Bun, Black, B::None, G::None, E::Anger, C::Blouse, 0, 0},
    {F, 59, S::Square, 0.6, H::Long, Ash, B::None, G::None, E::Neutral, C::Dress, 0, 0},
    {F, 24, S::Heart, -0.2, H::Long, Dark, B::None, G::None, E::Laugh, C::Turtleneck, 0, 0.4},
    {F, 47, S::Pear, 0.3, H::Long, Ash, B::None, G::Square, E::Surprise, C::Blouse, 0, 0},
    {M, 33, S::Oval, 0.3, H::Curly, Black, B::Stubble, G::None, E::Tense, C::OpenShirt, 0, -0.3},
    {M, 55, S::Round, 0.6, H::Short, Ash, B::Moustache, G::None, E::Sad, C::VNeck, 0.13, -0.5},

    {F, 63, S::Round, 0.3, H::Curly, Ash, B::None, G::None, E::Smile, C::Sweater, 0, 0},
    {M, 25, S::Square, 0.4, H::Parted, Black, B::None, G::None, E::Neutral, C::OpenShirt, 0, 0.3},
    {M, 49, S::Heart, 0, H::Curly, Ash, B::Moustache, G::Round, E::Surprise, C::Sweater, 0, 0},
    {F, 45, S::Oval, 0, H::Long, Dark, B::None, G::Round, E::Frown, C::Dress, 0, 0},
    {F, 29, S::Oval, -0.3, H::Long, Brown, B::None, G::None, E::Squint, C::Blouse, 0.14, 0},
    {M, 60, S::Round, 0.7, H::Curly, Grey, B::None, G::None, E::Anger, C::Turtleneck, 0, -0.4},
    {M, 36, S::Oval, 0.1, H::Short, Brown, B::Goatee, G::None, E::Laugh, C::ShirtAndTie, 0, 0},
    {F, 21, S::Heart, -0.2, H::Bob, Blond, B::None, G::None, E::Smirk, C::Turtleneck, 0, 0},

    {M, 42, S::Oval, 0.2, H::Receding, Dark, B::Stubble, G::None, E::Squint, C::Sweater, 0, 0},
    {F, 70, S::Long, -0.3, H::Curly, Ash, B::None, G::None, E::Sad, C::Blouse, 0, -0.5},
    {F, 25, S::Round, 0, H::Curly, Black, B::None, G::None, E::Smile, C::Dress, 0, 0},
    {M, 72, S::Narrow, -0.5, H::Parted, White, B::None, G::None, E::Anger, C::JacketAndTie, 0.15, 0},
    {M, 28, S::Long, -0.2, H::Short, Black, B::None, G::Square, E::Tense, C::Sweater, 0.12, 0},
    {F, 52, S::Square, 0.4, H::Swept, Grey, B::None, G::None, E::Laugh, C::Dress, 0, 0.3},
    {F, 33, S::Narrow, -0.3, H::Bun, Dark, B::None, G::None, E::Surprise, C::Blouse, 0, 0},
    {M, 46, S::Pear, 0.5, H::Parted, Dark, B::None, G::None, E::Frown, C::Turtleneck, -0.12, 0},
}};
// clang-format on

void ShapeHead(Dice& dice, const Sitter& sitter, FaceTraits& face) {
    // A scale of 1 stands for a head 40 display units in half-width; the shape and build below
    // multiply it further.
    double scale = face.female ? Roll(dice, 0.9, 0.95) : Roll(dice, 0.98, 1.04);
    // These are the oval's proportions. The other shapes overwrite what differs, so a value a case
    // leaves out, such as the cranium, keeps the one here.
    double aspect = 1.36, square = 2.4, taper = 0.25, cranium = 1;
    // The shapes with a high aspect also shrink the scale, so they grow narrower more than taller:
    // Long has 1.62 * 0.9 = 1.46 against the oval's 1.36.
    switch (sitter.shape) {
    case HeadShape::Oval:
        break;
    case HeadShape::Round:
        aspect = 1.13, square = 2.1, taper = 0.12, scale *= 1.04;
        break;
    case HeadShape::Square:
        aspect = 1.2, square = 3.4, taper = 0.1, scale *= 1.03;
        break;
    case HeadShape::Long:
        aspect = 1.62, square = 2.6, taper = 0.2, scale *= 0.9;
        break;
    case HeadShape::Heart:
        aspect = 1.38, square = 2.0, taper = 0.45, cranium = 1.07;
        break;
    case HeadShape::Pear:
        aspect = 1.26, square = 3.2, taper = 0.02, cranium = 0.86;
        break;
    case HeadShape::Narrow:
        aspect = 1.58, square = 2.3, taper = 0.28, scale *= 0.84;
        break;
    }
    // Applied after the switch, since the cases assign these values outright and would wipe out an
    // earlier adjustment.
    if (!face.female)
        square += 0.3, taper -= 0.05;
    // A heavy face is broader and fuller in the jaw, a thin one narrower and tapering.
    face.build = sitter.build;
    // A build of 0.9 widens the head by 6.3 percent.
    scale *= 1 + 0.07 * sitter.build;
    square += 0.3 * sitter.build, taper -= 0.07 * sitter.build;
    face.headHalfWidth = 40 * scale * Roll(dice, 0.98, 1.02);
    // Derived from the final half-width, so the aspect holds whatever the scale came to. A heavy
    // build lowers the ratio a little, which keeps the added width from adding as much height.
    face.headHalfHeight =
        face.headHalfWidth * aspect * (1 - 0.05 * sitter.build) * Roll(dice, 0.98, 1.02);
    face.jawSquareness = square + Roll(dice, -0.1, 0.1);
    // The taper can fall below zero: a pear-shaped man of build 0.5 reaches 0.02 - 0.05 - 0.035 =
    // -0.065 before the roll, and is held at 0.
    face.chinTaper = std::max(0.0, taper + Roll(dice, -0.03, 0.03));
    face.craniumWidth = cranium;
    // The head moves against its turn, leaving more room on the side it faces: a turn of 0.15
    // shifts it 2.1 units left.
    face.centerX = 80 + Roll(dice, -2, 2) - 14 * sitter.turn;
    // A taller head starts higher but also reaches lower: before the roll, a half-height of 56
    // puts the crown at 21.2 and the chin at 133.2.
    face.crownY = 38 - face.headHalfHeight * 0.3 + Roll(dice, -2, 2);
    // The small roll turns even a sitter listed at 0 slightly aside. The largest listed turn,
    // 0.16, stays within 0.2.
    face.turn = sitter.turn + Roll(dice, -0.03, 0.03);
    face.pitch = sitter.pitch;
}

void ChooseFeatures(Dice& dice, FaceTraits& face) {
    // The limit is strict: a sitter of 55 still counts as young here.
    bool old = face.age > 55;
    face.eyeY = Roll(dice, -0.02, 0.04);
    face.eyeSpacing = Roll(dice, 0.37, 0.43);
    face.eyeWidth = Roll(dice, 0.17, 0.21) * (face.female ? 1.08 : 1) * (1 - 0.05 * face.build);
    face.eyeHeight = Roll(dice, 0.056, 0.07) * (face.female ? 1.18 : 1) * (old ? 0.85 : 1);
    face.irisTone = Pick(dice, std::array{0.2, 0.3, 0.45, 0.55, 0.25});
    // The eyes turn back against the head: a turn of 0.12 moves the gaze by -0.18.
    face.gazeX = Roll(dice, -0.25, 0.25) - 1.5 * face.turn;
    // Men's brows are heavier, straighter and sit nearer the eyes.
    face.browY = face.eyeY - (face.female ? Roll(dice, 0.15, 0.18) : Roll(dice, 0.105, 0.13));
    face.browThickness = face.female ? Roll(dice, 0.015, 0.02) : Roll(dice, 0.038, 0.052);
    face.browArch = face.female ? Roll(dice, 0.045, 0.065) : Roll(dice, 0.0, 0.02);
    face.browTilt = Roll(dice, -0.04, 0.04);
    face.noseTipY = Roll(dice, 0.32, 0.39);
    face.noseWidth = Roll(dice, 0.9, 1.2) * (face.female ? 0.82 : 1.12) * (1 + 0.08 * face.build);
    face.noseHeight = Roll(dice, 0.22, 0.34) * (face.female ? 0.88 : 1.1);
    // Measured from the nose tip, so the gap between nose and mouth stays within 0.19 to 0.24
    // wherever the tip falls.
    face.mouthY = face.noseTipY + Roll(dice, 0.19, 0.24);
    face.mouthWidth = Roll(dice, 0.24, 0.3);
    face.lipFullness = Roll(dice, 0.8, 1.2) * (face.female ? 1.35 : 0.85) * (old ? 0.7 : 1);
    face.earSize = Roll(dice, 0.9, 1.1) * (old ? 1.12 : 1);
    // Grows evenly from 0 at age 33 to 1 at 68; age 54 gives 21 / 35 = 0.6.
    face.wrinkles = Clamp01((face.age - 33) / 35.0);
    // Sagging starts later than the lines: age 59 gives 11 / 22 = 0.5.
    face.sag = Clamp01((face.age - 48) / 22.0);

    // A raised chin shows the face from below: everything standing out from it rises in the
    // picture, the nose most; a lowered one the other way, the eyes looking up from under the
    // brows.
    double lift = 0.1 * face.pitch;
    // y grows downwards, so subtracting raises a feature. This must come after the brows and mouth
    // were placed from the eyes and nose, or they would take on those shifts as well. At pitch 0.7
    // the nose rises by 0.08 and the eyes by 0.056.
    face.eyeY -= 0.8 * lift;
    face.browY -= 0.75 * lift;
    face.noseTipY -= 1.15 * lift;
    face.mouthY -= 0.9 * lift;
    // Negative looks up: a pitch of -0.7 gives -0.35. Surprise and Sad later replace this value.
    face.gazeY = face.pitch < 0 ? 0.5 * face.pitch : 0.3 * face.pitch;
}

// How the expression moves the face, each with some strength of its own.
void SetExpression(Dice& dice, FaceTraits& f) {
    // Drawn for every expression, before the switch. Neutral and Smirk draw once more in their
    // cases, which shifts the draws that follow in ChooseFaceTraits.
    double k = Roll(dice, 0.9, 1.1);
    // Mouth width, nose width and lip fullness are multiplied, so the sitter's own measures still
    // show through. The muscle pulls are assigned, and those a case does not name keep their
    // defaults from FaceTraits, such as eyeOpen at 1.
    switch (f.expression) {
    case Expression::Neutral:
        f.smile = Roll(dice, -0.1, 0.15);
        break;
    case Expression::Smile:
        f.smile = 1.5 * k, f.squint = 0.35 * k, f.mouthWidth *= 1.12;
        f.mouthOpen = 0.025, f.teethShown = 0.9;
        f.browRaise = 0.01;
        break;
    case Expression::Laugh:
        // The mouth opens over four times as far as in a smile, so the upper teeth fill only half
        // of it instead of nine tenths.
        f.smile = 1.8 * k, f.mouthOpen = 0.11 * k, f.teethShown = 0.5, f.mouthWidth *= 1.18;
        f.squint = 0.8 * k, f.eyeOpen = 0.65;
        f.browRaise = 0.02;
        break;
    case Expression::Frown:
        f.smile = -1.5 * k, f.browKnit = 1.0 * k, f.browRaise = -0.015, f.eyeOpen = 0.9;
        break;
    case Expression::Surprise:
        f.browRaise = 0.12 * k, f.eyeOpen = 1.7, f.mouthOpen = 0.14 * k;
        // Narrowing goes with the tall opening to round the mouth: a width of 0.27 becomes about
        // 0.16. The gaze is set upwards whatever the pitch.
        f.mouthWidth *= 0.58, f.teethShown = 0.12, f.gazeY = -0.2;
        break;
    case Expression::Anger: // brows driven down, a glare, the teeth bared
        f.browKnit = 2.0 * k, f.browRaise = -0.05, f.eyeOpen = 0.78, f.jawTension = 0.8;
        f.smile = -0.9, f.noseWidth *= 1.2, f.lipFullness *= 0.7;
        f.mouthOpen = 0.085, f.teethShown = 0.6, f.mouthWidth *= 0.95;
        break;
    case Expression::Squint:
        f.squint = 1.5 * k, f.eyeOpen = 0.38, f.smirk = 0.5, f.browKnit = 0.5;
        f.browRaise = -0.02;
        break;
    case Expression::Sad:
        // A positive gaze looks down, and it overrides the upward look a lowered chin was given in
        // ChooseFeatures.
        f.browInnerRaise = 1.8 * k, f.smile = -1.4 * k, f.eyeOpen = 0.7, f.gazeY = 0.45;
        f.lipFullness *= 1.1;
        break;
    case Expression::Smirk:
        // The tilt replaces the small random one from ChooseFeatures, and the coin toss decides
        // which way the brows slant.
        f.smirk = 1.7 * k, f.browRaise = 0.0, f.browTilt = 0.18 * (Chance(dice, 0.5) ? 1 : -1);
        f.squint = 0.3, f.eyeOpen = 0.85;
        break;
    case Expression::Tense: // the jaw clenched, teeth set, the eyes staring under worried brows
        f.jawTension = 1.6 * k, f.smile = -0.5, f.browKnit = 0.6, f.browInnerRaise = 0.7;
        // With the lips cut to about a third and the mouth widened, the teeth fill the whole of a
        // narrow opening.
        f.eyeOpen = 1.2, f.lipFullness *= 0.35, f.noseWidth *= 1.08, f.mouthWidth *= 1.15;
        f.mouthOpen = 0.065, f.teethShown = 1;
        break;
    }
}

} // namespace

FaceTraits ChooseFaceTraits(int series, int position) {
    // Both numbers count from 1: series 2, position 3 gives index 8 + 2 = 10. The remainder wraps
    // a larger index back into the table.
    const Sitter& sitter = Cast[size_t((series - 1) * 8 + (position - 1)) % Cast.size()];
    FaceTraits face;
    // A seed of its own, separate from the dice. Series * 8 + position differs for each of the 48
    // portraits, running from 9 to 56.
    face.seed = uint32_t(series * 8 + position) * 7919u + 17u;
    // Positions stay below 10, so series * 10 + position gives every portrait its own starting
    // state, 23 for series 2, position 3.
    Dice dice = {0x5A0D1ull * uint64_t(series * 10 + position)};
    // Sex, age and expression must be set before the three calls below, which branch on them.
    face.female = sitter.female;
    face.age = sitter.age;
    face.expression = sitter.expression;
    ShapeHead(dice, sitter, face);
    ChooseFeatures(dice, face);
    SetExpression(dice, face);

    // Men's skin is the darker and ruddier, the more so with age.
    face.skinTone = Roll(dice, 0.66, 0.8) + (face.female ? 0.03 : -0.04 - 0.06 * face.wrinkles);
    face.hair = sitter.hair;
    // The roll is small enough to keep the named shades in order, though dark and brown remain
    // only 0.05 apart at the nearest.
    face.hairTone = sitter.hairTone + Roll(dice, -0.03, 0.03);
    // Values nearer -1 lie closer to the crown, so a receding hairline leaves a higher forehead.
    // Just one branch runs, so this takes one draw whichever applies.
    face.hairlineY = face.hair == HairStyle::Receding ? Roll(dice, -0.92, -0.82)
                     : face.female                    ? Roll(dice, -0.62, -0.54)
                                                      : Roll(dice, -0.68, -0.6);
    // The hairline rises with a raised chin like the other features, by 0.035 at pitch 0.7.
    face.hairlineY -= 0.05 * face.pitch;
    // Curls add to the rolled volume, and three times as much on a woman as on a man.
    face.hairVolume =
        Roll(dice, 0.05, 0.14) + (face.hair == HairStyle::Curly ? (face.female ? 0.12 : 0.04) : 0);
    face.partX = (Chance(dice, 0.5) ? 1 : -1) * Roll(dice, 0.25, 0.45); // a side parting
    // Every woman wears earrings where her ears show, or else a necklace.
    bool earsShow = face.hair != HairStyle::Long && face.hair != HairStyle::Bob;
    face.earrings = face.female && earsShow;
    // A woman in a dress whose ears show gets both earrings and a necklace.
    face.necklace = face.female && (!earsShow || sitter.clothes == ClothesStyle::Dress);
    // The chance is rolled only for long hair, because && stops early; the draws below therefore
    // depend on the hairstyle.
    face.fringe = face.hair == HairStyle::Long && Chance(dice, 0.5);

    face.glasses = sitter.glasses;
    face.beard = sitter.beard;
    face.clothes = sitter.clothes;
    // A first choice only: it is drawn again below when it comes within 0.3 of the backdrop's
    // tone, which must be known by then.
    face.clothesTone = Pick(dice, std::array{0.12, 0.25, 0.4, 0.55, 0.8, 0.2});

    // Dark and brown hair are never lost against a dark backdrop, grey and white seldom
    // against a light one.
    bool darkBackdrop = face.hairTone > 0.46 && Chance(dice, face.hairTone > 0.55 ? 0.75 : 0.5);
    // Blond hair, at 0.47 to 0.53 after its roll, gets the dark backdrop half the time, grey and
    // white three times in four. Ash reaches 0.45 at most, so it stays on the light one.
    face.backgroundTone = darkBackdrop ? Roll(dice, 0.28, 0.42) : Roll(dice, 0.72, 0.9);
    face.backgroundSlope = Roll(dice, 0.05, 0.2);
    // The light comes from the left in seven portraits out of ten on average, and slightly less
    // far to the side when it comes from the right.
    face.lightX = Chance(dice, 0.7) ? -0.5 : 0.45;
    // The shoulders stand off the backdrop, so the head never floats on it.
    if (std::abs(face.clothesTone - face.backgroundTone) < 0.3)
        face.clothesTone =
            face.backgroundTone > 0.5 ? Roll(dice, 0.12, 0.3) : Roll(dice, 0.66, 0.85);
    return face;
}
