// The portrait painter: dithering onto the four greys, and the choice of faces across the test.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <tuple>
#include <vector>

#include "tools/portrait_render.h"
#include "tools/portrait_scene.h"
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

std::vector<FaceTraits> AllFaces() {
    std::vector<FaceTraits> faces;
    for (int series = 1; series <= 6; ++series)
        for (int position = 1; position <= 8; ++position)
            faces.push_back(ChooseFaceTraits(series, position));
    return faces;
}

// The head's outline as the screen shows it: its greatest width against its height.
double OutlineWidthToHeight(const FaceTraits& face) {
    double widest = 0;
    for (double y = -1; y <= 1; y += 0.001)
        widest = std::max(widest, HeadHalfWidthAt(face, y));
    return widest * face.headHalfWidth / face.headHalfHeight;
}

// Round, square and heavy heads beside long and narrow ones, each kind several times over, not
// one head shape throughout with small changes.
TEST(PortraitFaces, HeadOutlinesRangeFromLongToBroad) {
    std::vector<double> ratios;
    for (const FaceTraits& face : AllFaces())
        ratios.push_back(OutlineWidthToHeight(face));
    auto [narrowest, broadest] = std::minmax_element(ratios.begin(), ratios.end());
    EXPECT_GE(*broadest / *narrowest, 1.45) << *narrowest << " to " << *broadest;
    auto count = [&](double lo, double hi) {
        return std::count_if(ratios.begin(), ratios.end(),
                             [&](double r) { return r >= lo && r < hi; });
    };
    EXPECT_GE(count(0, 0.66), 6) << "long and narrow heads";
    EXPECT_GE(count(0.68, 0.8), 6) << "oval heads";
    EXPECT_GE(count(0.84, 2), 6) << "round, square and heavy heads";
}

// Where the face's shaded edge meets a dark backdrop the outline is hard to see: spectacles that
// reach it seem to stand out into the backdrop.
TEST(PortraitLayers, SpectaclesEndWellInsideTheHeadsOutline) {
    int withGlasses = 0;
    for (const FaceTraits& face : AllFaces()) {
        if (face.glasses == GlassesStyle::None)
            continue;
        ++withGlasses;
        double clearance = 3.0 / face.headHalfWidth; // three display units
        for (double y = -0.3; y <= 0.3; y += 0.004)
            for (double x = -1.3; x <= 1.3; x += 0.004)
                if (PaintGlasses(face, x, y).cover > 0) {
                    ASSERT_LT(std::abs(x), HeadHalfWidthAt(face, y) - clearance)
                        << "seed " << face.seed << " at " << x << ", " << y;
                }
    }
    EXPECT_GT(withGlasses, 0);
}

// Below the chin a full beard narrows row by row to a rounded end, never a flat-bottomed block.
TEST(PortraitLayers, FullBeardsNarrowToARoundedEndBelowTheChin) {
    int bearded = 0;
    for (const FaceTraits& face : AllFaces()) {
        if (face.beard != BeardStyle::Full)
            continue;
        ++bearded;
        auto halfWidth = [&](double y) {
            double widest = 0;
            for (double x = -1.3; x <= 1.3; x += 0.002)
                if (PaintBeard(face, x, y).cover > 0)
                    widest = std::max(widest, std::abs(x));
            return widest;
        };
        double above = halfWidth(1.0);
        EXPECT_GT(above, 0) << "seed " << face.seed;
        double y = 1.0;
        for (; above > 0 && y < 1.4; y += 0.02) {
            double width = halfWidth(y + 0.02);
            EXPECT_LT(width, above) << "seed " << face.seed << " at " << y + 0.02;
            above = width;
        }
        EXPECT_LT(y, 1.25) << "seed " << face.seed;
    }
    EXPECT_GT(bearded, 0);
}

// Hair hanging beside the face shades smoothly from the temples to its ends: a step in tone
// shows as a straight-edged block in the hair.
TEST(PortraitLayers, HangingHairHasNoStepsInTone) {
    constexpr double Step = 0.002;
    for (const FaceTraits& face : AllFaces()) {
        if (face.hair != HairStyle::Long && face.hair != HairStyle::Bob)
            continue;
        auto onlyHair = [&](double x, double y) {
            return std::abs(x) >= HeadHalfWidthAt(face, y) &&
                   PaintHairBack(face, x, y).cover == 1 && PaintNeck(face, x, y).cover == 0 &&
                   PaintClothes(face, x, y).cover == 0;
        };
        auto tone = [&](double x, double y) {
            return Over(PaintHairBack(face, x, y).tone, PaintHairFront(face, x, y));
        };
        for (double x = -1.3; x <= 1.3; x += 0.05)
            for (double y = -0.6; y < 1.4; y += Step)
                if (onlyHair(x, y) && onlyHair(x, y + Step)) {
                    ASSERT_NEAR(tone(x, y), tone(x, y + Step), 0.025)
                        << "seed " << face.seed << " at " << x << ", " << y;
                }
    }
}

TEST(PortraitRender, PortraitIsTheFullCellOfGreys) {
    IndexedPicture picture = MakePortrait(3, 5);
    EXPECT_EQ(PortraitSize, picture.width);
    EXPECT_EQ(PortraitSize, picture.height);
    std::set<uint8_t> used(picture.pixels.begin(), picture.pixels.end());
    EXPECT_EQ((std::set<uint8_t>{0, 7, 8, 15}), used);
}

} // namespace
