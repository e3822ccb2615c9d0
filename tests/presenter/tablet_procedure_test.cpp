// The tablet's procedure: what it does with the marks a page sends for a screen.
#include <gtest/gtest.h>

#include <vector>

#include "presenter/tablet_procedure.h"

namespace {

using Marks = std::vector<PortraitMark>;
constexpr PortraitMark N = PortraitMark::None, L = PortraitMark::Liked, D = PortraitMark::Disliked;
// Two likes and two dislikes per screen is the split these tests expect to pass. The main round
// takes eight marks, the comparative round four. The four N at positions 4 to 7 are what the
// comparative round later shows.
const Marks MainFour = {L, D, L, D, N, N, N, N};
const Marks ComparativeFour = {L, D, L, D};

// The helper returns void because ASSERT_EQ needs it. A failed assertion leaves only this
// function, so a caller that depends on the round being complete must check that itself.
void PassMainRound(TabletProcedure& procedure) {
    for (int series = 1; series <= SeriesCount; ++series)
        ASSERT_EQ(SubmitTabletSeries(procedure, Round::Main, series, MainFour),
                  SeriesAnswer::Passed);
}

} // namespace

TEST(TabletProcedure, ScreensNotShownOrMalformedChangeNothing) {
    TabletProcedure procedure;
    StartTabletProcedure(procedure);
    ASSERT_EQ(SubmitTabletSeries(procedure, Round::Main, 1, MainFour), SeriesAnswer::Passed);
    // Series 1 has passed here, so series 2 of the main round is the screen awaited, and each case
    // below must leave that state as it is.
    const TabletProcedure before = procedure;
    struct Case {
        Round round;
        int series;
        Marks marks;
    };
    // The last three cases name the awaited screen and fail on the marks alone. The final one has
    // the right length, but holds a mark value cast from 3.
    const Case cases[] = {
        {Round::Main, 1, MainFour},                    // sent again after its answer was lost
        {Round::Main, 3, MainFour},                    // ahead of the current one
        {Round::Comparative, 2, ComparativeFour},      // the other round
        {Round::Main, 2, {L, D, L, D}},                // too few marks
        {Round::Main, 2, {L, D, L, D, N, N, N, N, N}}, // too many
        {Round::Main, 2, {L, D, L, PortraitMark(3), N, N, N, N}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(SubmitTabletSeries(procedure, c.round, c.series, c.marks),
                  SeriesAnswer::NotShown);
        EXPECT_EQ(procedure.series, before.series);
        EXPECT_EQ(procedure.mainMarks, before.mainMarks);
    }
}

TEST(TabletProcedure, RefusalsKeepTheMainRoundsMarksAndClearTheComparativeRounds) {
    TabletProcedure procedure;
    StartTabletProcedure(procedure);
    const Marks threeLiked = {L, L, L, D, N, N, N, N};
    // Three likes and one dislike are rejected without moving on to series 2, yet the marks are
    // kept. Series count from 1 in the calls and from 0 in mainMarks.
    EXPECT_EQ(SubmitTabletSeries(procedure, Round::Main, 1, threeLiked), SeriesAnswer::Rejected);
    EXPECT_EQ(procedure.series, 1);
    EXPECT_EQ(procedure.mainMarks[0][2], L);
    PassMainRound(procedure);
    ASSERT_TRUE(TabletMainRoundDone(procedure));
    // The comparative screen of series 1 shows the four left unmarked, in position order.
    const std::vector<int> shown(ShownPositions(procedure).begin(),
                                 ShownPositions(procedure).end());
    EXPECT_EQ(shown, (std::vector<int>{4, 5, 6, 7}));
    EXPECT_EQ(SubmitTabletSeries(procedure, Round::Comparative, 1, Marks{L, L, L, N}),
              SeriesAnswer::Rejected);
    EXPECT_EQ(procedure.comparativeMarks[0], SeriesMarks{});
    for (int series = 1; series <= SeriesCount; ++series)
        ASSERT_EQ(SubmitTabletSeries(procedure, Round::Comparative, series, ComparativeFour),
                  SeriesAnswer::Passed);
    EXPECT_TRUE(TabletProcedureFinished(procedure));
    EXPECT_TRUE(ShownPositions(procedure).empty());
    ChoiceCounts counts = {};
    CountTabletMainRound(procedure, counts);
    CountTabletComparativeRound(procedure, counts);
    // Both rounds are added into the same counts. Factor 0 sums entries 0, 1, 16 and 17, factor 7
    // sums entries 14, 15, 30 and 31.
    for (int factor = 0; factor < 8; ++factor)
        EXPECT_EQ(counts[2 * factor] + counts[2 * factor + 1] + counts[16 + 2 * factor] +
                      counts[17 + 2 * factor],
                  6);
}
