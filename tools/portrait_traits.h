// The features of one demo portrait's face, chosen deterministically from its series and position.
#pragma once

#include <cstdint>

// Swept: long hair drawn back from the face and tied behind, leaving the ears free.
enum class HairStyle : uint8_t { Bald, Receding, Short, Parted, Curly, Long, Bun, Bob, Swept };
enum class BeardStyle : uint8_t { None, Stubble, Moustache, Full, Goatee };
enum class GlassesStyle : uint8_t { None, Round, Square };
enum class ClothesStyle : uint8_t {
    JacketAndTie,
    ShirtAndTie,
    OpenShirt,
    Sweater,
    VNeck, // a sweater over a collared shirt
    Turtleneck,
    Blouse,
    Dress
};
enum class HeadShape : uint8_t { Oval, Round, Square, Long, Heart, Pear, Narrow };
enum class Expression : uint8_t {
    Neutral,
    Smile,
    Laugh,
    Frown,
    Surprise,
    Anger,
    Squint,
    Sad,
    Smirk,
    Tense
};

// Sizes are in head half-widths across and head half-heights down, positions in the face's own
// frame (0 at the middle of the head, -1 at the crown, +1 at the chin); tones are 0 black to
// 1 white.
struct FaceTraits {
    uint32_t seed = 0;
    bool female = false;
    int age = 30;
    Expression expression = Expression::Neutral;

    // Head in display units of the 160-unit-wide cell.
    double centerX = 80, crownY = 40, headHalfWidth = 40, headHalfHeight = 56;
    double jawSquareness = 2; // 2 round, up to 3.5 square
    double chinTaper = 0.3;   // how much the jaw narrows to the chin
    double craniumWidth = 1;  // the temples' width against the cheeks'
    double turn = 0;          // the head turned to the viewer's right (positive), -0.2 to 0.2
    double pitch = 0;         // the chin raised (positive) or lowered (negative), -1 to 1
    double build = 0;         // a thin (-1) to a heavy (1) face, neck and shoulders

    double skinTone = 0.75;
    double hairTone = 0.2;
    HairStyle hair = HairStyle::Short;
    double hairlineY = -0.55;
    double hairVolume = 0.1;
    double partX = -0.35;

    double eyeY = 0.02, eyeSpacing = 0.38, eyeWidth = 0.17, eyeHeight = 0.055;
    double irisTone = 0.3;
    double gazeX = 0, gazeY = 0;
    double browY = -0.14, browThickness = 0.03, browArch = 0.03, browTilt = 0;
    double noseTipY = 0.36, noseWidth = 1, noseHeight = 0.3;
    double mouthY = 0.58, mouthWidth = 0.27, lipFullness = 1;
    double earSize = 1;

    // Age: lines on forehead, round the eyes and mouth; sag of the cheeks and jaw.
    double wrinkles = 0;
    double sag = 0;

    // Expression: the muscles' pull on brows, lids, mouth and jaw.
    double smile = 0;          // mouth corners up (positive) or down (negative)
    double smirk = 0;          // one corner more than the other
    double mouthOpen = 0;      // height of the open mouth
    double teethShown = 0;     // share of the opening the upper teeth fill
    double browRaise = 0;      // both brows lifted
    double browKnit = 0;       // inner ends drawn down and together
    double browInnerRaise = 0; // inner ends lifted, as in grief
    double eyeOpen = 1;        // the lids' opening against the resting eye
    double squint = 0;         // lower lids lifted, lines at the outer corners
    double jawTension = 0;     // clenched jaw: lips pressed thin, the chewing muscles bulging

    bool earrings = false;
    bool necklace = false;
    bool fringe = false; // long hair cut straight above the brows
    GlassesStyle glasses = GlassesStyle::None;
    BeardStyle beard = BeardStyle::None;
    ClothesStyle clothes = ClothesStyle::OpenShirt;
    double clothesTone = 0.3;

    double backgroundTone = 0.7;
    double backgroundSlope = 0.1; // brighter towards the light side
    double lightX = -0.5;         // light from the left (negative) or the right
};

// Series 1 to 6, position 1 to 8.
FaceTraits ChooseFaceTraits(int series, int position);
