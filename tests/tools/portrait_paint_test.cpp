// The portrait painter: dithering onto the four greys, and the choice of faces across the test.
#include <gtest/gtest.h>

#include <set>
#include <tuple>

#include "tools/portrait_render.h"
#include "tools/portrait_traits.h"

namespace {

ToneImage Flat(int width, int height, float tone) {
    return {width, height, std::vector<float>(size_t(width) * size_t(height), tone)};
}

// The brightness the dithered picture shows on average, 0 to 1.
double MeanTone(const IndexedPicture& picture) {
    double sum = 0;
    for (uint8_t index : picture.pixels) {
        switch (index) {
        case 8:
            sum += 1.0 / 3;
            break;
        case 7:
            sum += 2.0 / 3;
            break;
        case 15:
            sum += 1;
            break;
        default:
            break;
        }
    }
    return sum / double(picture.pixels.size());
}

TEST(PortraitDither, KeepsTheMeanToneWithTheFourGreysOnly) {
    const float tones[] = {0.0f, 0.1f, 0.25f, 0.5f, 0.62f, 0.9f, 1.0f};
    for (float tone : tones) {
        IndexedPicture picture = DitherToGreys(Flat(64, 48, tone));
        ASSERT_EQ(size_t(64 * 48), picture.pixels.size());
        for (uint8_t index : picture.pixels)
            ASSERT_TRUE(index == 0 || index == 8 || index == 7 || index == 15)
                << "index " << int(index) << " at tone " << tone;
        EXPECT_NEAR(tone, MeanTone(picture), 0.01) << "tone " << tone;
    }
}

TEST(PortraitDither, ClampsTonesOutsideBlackAndWhite) {
    EXPECT_EQ(0.0, MeanTone(DitherToGreys(Flat(16, 16, -0.4f))));
    EXPECT_EQ(1.0, MeanTone(DitherToGreys(Flat(16, 16, 1.7f))));
}

TEST(PortraitFaces, EverySeriesHasFourWomenAndNoWomanHasABeard) {
    for (int series = 1; series <= 6; ++series) {
        int women = 0;
        for (int position = 1; position <= 8; ++position) {
            FaceTraits face = ChooseFaceTraits(series, position);
            women += face.female;
            if (face.female) {
                EXPECT_EQ(BeardStyle::None, face.beard) << series << position;
            }
        }
        EXPECT_EQ(4, women) << "series " << series;
    }
}

TEST(PortraitFaces, FacesDifferInTheirLooks) {
    std::set<std::tuple<int, int, int, int, int>> looks;
    std::set<int> hairStyles, beards, glasses;
    for (int series = 1; series <= 6; ++series)
        for (int position = 1; position <= 8; ++position) {
            FaceTraits face = ChooseFaceTraits(series, position);
            looks.insert({int(face.hair), int(face.beard), int(face.glasses),
                          int(face.hairTone * 100), int(face.headHalfWidth * 10)});
            hairStyles.insert(int(face.hair));
            beards.insert(int(face.beard));
            glasses.insert(int(face.glasses));
        }
    EXPECT_EQ(48u, looks.size());
    EXPECT_GE(hairStyles.size(), 6u);
    EXPECT_GE(beards.size(), 4u);
    EXPECT_EQ(3u, glasses.size());
}

// The choice within a series is between faces that differ in expression, and the whole test
// shows the young, the middle-aged and the old.
TEST(PortraitFaces, EverySeriesShowsEightExpressionsAndEveryAgeIsThere) {
    int young = 0, middle = 0, old = 0;
    for (int series = 1; series <= 6; ++series) {
        std::set<int> expressions;
        for (int position = 1; position <= 8; ++position) {
            FaceTraits face = ChooseFaceTraits(series, position);
            expressions.insert(int(face.expression));
            young += face.age < 33;
            middle += face.age >= 33 && face.age <= 55;
            old += face.age > 55;
        }
        EXPECT_EQ(8u, expressions.size()) << "series " << series;
    }
    EXPECT_GE(young, 10);
    EXPECT_GE(middle, 10);
    EXPECT_GE(old, 10);
}

TEST(PortraitRender, PortraitIsTheFullCellOfGreys) {
    IndexedPicture picture = MakePortrait(3, 5);
    EXPECT_EQ(PortraitSize, picture.width);
    EXPECT_EQ(PortraitSize, picture.height);
    std::set<uint8_t> used(picture.pixels.begin(), picture.pixels.end());
    EXPECT_EQ((std::set<uint8_t>{0, 7, 8, 15}), used);
}

} // namespace
