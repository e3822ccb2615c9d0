// Deterministic choice of every portrait's face: a seeded generator per portrait, so each file
// comes out the same on every build.
#include "tools/portrait_traits.h"

#include <array>

#include "tools/portrait_math.h"

namespace {

// Four women in every series, at places that differ from series to series.
constexpr std::array<uint8_t, 6> FemaleMasks = {0b10100101, 0b01011010, 0b11000011,
                                                0b00111100, 0b10011001, 0b01100110};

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

HairStyle ChooseHairStyle(Dice& dice, bool female, int age) {
    if (female)
        return Pick(dice, std::array{HairStyle::Long, HairStyle::Bun, HairStyle::Bob,
                                     HairStyle::Curly, HairStyle::Long, HairStyle::Bob});
    if (age > 48 && Chance(dice, 0.5))
        return Chance(dice, 0.4) ? HairStyle::Bald : HairStyle::Receding;
    return Pick(dice, std::array{HairStyle::Short, HairStyle::Parted, HairStyle::Curly,
                                 HairStyle::Parted, HairStyle::Short, HairStyle::Receding});
}

double ChooseHairTone(Dice& dice, int age) {
    if (age > 55)
        return Roll(dice, 0.55, 0.72);
    if (age > 45 && Chance(dice, 0.5))
        return Roll(dice, 0.4, 0.52);
    return Pick(dice, std::array{0.08, 0.15, 0.22, 0.3, 0.45, 0.12});
}

BeardStyle ChooseBeard(Dice& dice, bool female) {
    if (female || Chance(dice, 0.55))
        return BeardStyle::None;
    return Pick(dice, std::array{BeardStyle::Moustache, BeardStyle::Full, BeardStyle::Stubble,
                                 BeardStyle::Goatee, BeardStyle::Moustache});
}

ClothesStyle ChooseClothes(Dice& dice, bool female) {
    if (female)
        return Pick(dice,
                    std::array{ClothesStyle::Blouse, ClothesStyle::Dress, ClothesStyle::Sweater});
    return Pick(dice, std::array{ClothesStyle::JacketAndTie, ClothesStyle::OpenShirt,
                                 ClothesStyle::Sweater, ClothesStyle::JacketAndTie});
}

void ChooseHead(Dice& dice, FaceTraits& face) {
    double scale = face.female ? Roll(dice, 0.9, 0.97) : Roll(dice, 0.95, 1.04);
    face.headHalfWidth = 46 * scale * Roll(dice, 0.95, 1.05);
    face.headHalfHeight = face.headHalfWidth * Roll(dice, 1.3, 1.45);
    face.centerX = 80 + Roll(dice, -3, 3);
    face.crownY = Roll(dice, 22, 30);
    face.jawSquareness = face.female ? Roll(dice, 2.1, 2.6) : Roll(dice, 2.4, 3.6);
    face.chinTaper = face.female ? Roll(dice, 0.25, 0.4) : Roll(dice, 0.1, 0.3);
    face.turn = Roll(dice, -0.08, 0.08);
}

void ChooseFeatures(Dice& dice, FaceTraits& face) {
    face.eyeY = Roll(dice, -0.02, 0.05);
    face.eyeSpacing = Roll(dice, 0.38, 0.44);
    face.eyeWidth = Roll(dice, 0.18, 0.22) * (face.female ? 1.05 : 1);
    face.eyeHeight =
        Roll(dice, 0.055, 0.072) * (face.female ? 1.1 : 1) * (face.age > 55 ? 0.85 : 1);
    face.irisTone = Pick(dice, std::array{0.2, 0.3, 0.45, 0.55, 0.25});
    face.gazeX = Roll(dice, -0.25, 0.25);
    face.browY = face.eyeY - Roll(dice, 0.12, 0.17);
    face.browThickness = face.female ? Roll(dice, 0.018, 0.026) : Roll(dice, 0.026, 0.045);
    face.browArch = Roll(dice, 0.01, 0.05) + (face.female ? 0.015 : 0);
    face.browTilt = Roll(dice, -0.06, 0.06);
    face.noseTipY = Roll(dice, 0.32, 0.4);
    face.noseWidth = Roll(dice, 0.85, 1.25) * (face.female ? 0.9 : 1);
    face.noseHeight = Roll(dice, 0.22, 0.36);
    face.mouthY = face.noseTipY + Roll(dice, 0.19, 0.25);
    face.mouthWidth = Roll(dice, 0.23, 0.31);
    face.lipFullness = Roll(dice, 0.7, 1.3) * (face.female ? 1.15 : 1);
    face.smile = Pick(dice, std::array{-0.5, 0.0, 0.3, 0.6, 1.0, 0.0, 0.4});
    face.earSize = Roll(dice, 0.9, 1.15);
    face.wrinkles = Clamp01((face.age - 35) / 35.0);
}

} // namespace

FaceTraits ChooseFaceTraits(int series, int position) {
    FaceTraits face;
    face.seed = uint32_t(series * 8 + position) * 7919u + 17u;
    Dice dice = {0x5A0D1ull * uint64_t(series * 10 + position)};
    face.female = (FemaleMasks[size_t(series - 1) % FemaleMasks.size()] >> (position - 1)) & 1;
    face.age = int(Roll(dice, 19, 72));
    ChooseHead(dice, face);
    ChooseFeatures(dice, face);

    face.skinTone = Roll(dice, 0.6, 0.82);
    face.hair = ChooseHairStyle(dice, face.female, face.age);
    face.hairTone = ChooseHairTone(dice, face.age);
    face.hairlineY = face.hair == HairStyle::Receding ? Roll(dice, -0.9, -0.8)
                     : face.female                    ? Roll(dice, -0.62, -0.52)
                                                      : Roll(dice, -0.7, -0.58);
    face.hairVolume = Roll(dice, 0.04, 0.16) + (face.hair == HairStyle::Curly ? 0.1 : 0);
    face.partX = (Chance(dice, 0.5) ? 1 : -1) * Roll(dice, 0.2, 0.5); // a side parting

    face.glasses = Chance(dice, 0.27)
                       ? (Chance(dice, 0.5) ? GlassesStyle::Round : GlassesStyle::Square)
                       : GlassesStyle::None;
    face.beard = ChooseBeard(dice, face.female);
    face.clothes = ChooseClothes(dice, face.female);
    face.clothesTone = Pick(dice, std::array{0.12, 0.25, 0.4, 0.55, 0.8, 0.2});

    face.backgroundTone = Chance(dice, 0.4) ? Roll(dice, 0.28, 0.42) : Roll(dice, 0.72, 0.92);
    face.backgroundSlope = Roll(dice, 0.05, 0.2);
    face.lightX = Chance(dice, 0.7) ? -0.5 : 0.45;
    return face;
}
