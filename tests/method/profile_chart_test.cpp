// The profile chart's bytes, the second plan and the totals check with its messages.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/cp866.h"
#include "method/profile.h"
#include "method/profile_chart.h"
#include "screens/build_report.h"
#include "shell/exam_state.h"
#include "tests/common/test_files.h"
#include "tests/screens/message_capture.h"

namespace {

// Liked/disliked pairs of h, s, e, hy, k, p, d, m.
Profile ProfileOf(std::initializer_list<std::pair<int, int>> factors) {
    // Liked and disliked counts alternate, so factor f sits at 2f and 2f + 1.
    Profile profile = {};
    int i = 0;
    for (auto [liked, disliked] : factors) {
        profile[std::size_t(i++)] = int16_t(liked);
        profile[std::size_t(i++)] = int16_t(disliked);
    }
    return profile;
}

// The texts are typed in UTF-8 but the chart is CP866 bytes, so each line is converted before it
// is compared. An empty string stands for a bare line end, the blank line that closes a chart.
std::string CrLfLines(std::initializer_list<std::string_view> utf8Lines) {
    std::string text;
    for (std::string_view line : utf8Lines)
        text += Utf8ToCp866(line) + "\r\n";
    return text;
}

constexpr std::string_view Labels = "   h  s  e  hy k  p  d  m      ";

} // namespace

TEST(ProfileChart, ExampleProfileByteForByte) {
    // The highest liked count is 4 (k) and the highest disliked count is 4 (m), so there are four
    // rows on each side of the rule. A cell is full when the count reaches its row: h 3/1 fills
    // rows 3, 2, 1 and -1.
    Profile profile = ProfileOf({{3, 1}, {1, 2}, {0, 0}, {2, 2}, {4, 0}, {0, 3}, {2, 0}, {0, 4}});
    std::string expected = CrLfLines({
        " 4 ░  ░  ░  ░  █  ░  ░  ░  ",
        " 3 █  ░  ░  ░  █  ░  ░  ░  ",
        " 2 █  ░  ░  █  █  ░  █  ░  ",
        " 1 █  █  ░  █  █  ░  █  ░  ",
        "   -----------------------",
        "-1 █  █  ░  █  ░  █  ░  █  ",
        "-2 ░  █  ░  █  ░  █  ░  █  ",
        "-3 ░  ░  ░  ░  ░  █  ░  █  ",
        "-4 ░  ░  ░  ░  ░  ░  ░  █  ",
        "   h  s  e  hy k  p  d  m      h+.s-.  e0.hy+-.  k+!.p-.  d+.m-!.",
        "",
    });
    EXPECT_EQ(ProfileChartText(profile), expected);
    // A row opens with two places for the level and a space, so the first cell is byte 3. Columns
    // are three bytes wide, which puts k, the fifth, at 3 + 4 * 3 = 15. In row 4 only k is full.
    EXPECT_EQ(expected[3], '\xB0') << "light shade is CP866 176";
    EXPECT_EQ(expected[15], '\xDB') << "full block is CP866 219";
}

TEST(ProfileChart, SidesWithoutCountsHaveNoRows) {
    // Rows follow the counts and not the signs: h 0/1 still gets a block in row -1, though its
    // code is h0.
    Profile noLiked = ProfileOf({{0, 1}, {0, 2}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}});
    EXPECT_EQ(ProfileChartText(noLiked),
              CrLfLines({"   -----------------------", "-1 █  █  ░  ░  ░  ░  ░  ░  ",
                         "-2 ░  █  ░  ░  ░  ░  ░  ░  ",
                         "   h  s  e  hy k  p  d  m      h0.s-.  e0.hy0.  k0.p0.  d0.m0.", ""}));
    Profile noDisliked =
        ProfileOf({{0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {1, 0}});
    EXPECT_EQ(ProfileChartText(noDisliked),
              CrLfLines({" 1 ░  ░  ░  ░  ░  ░  ░  █  ", "   -----------------------",
                         "   h  s  e  hy k  p  d  m      h0.s0.  e0.hy0.  k0.p0.  d0.m0.", ""}));
}

TEST(ProfileChart, NegativeCountsNeverReachALevel) {
    // The 1 of s is the only count above zero, so it alone makes a row. A factor with a negative
    // count gets the empty sign, hence the bare codes h. and s. on the last line.
    Profile profile =
        ProfileOf({{-3, -2}, {1, -1}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}});
    EXPECT_EQ(ProfileChartText(profile),
              CrLfLines({" 1 ░  █  ░  ░  ░  ░  ░  ░  ", "   -----------------------",
                         "   h  s  e  hy k  p  d  m      h.s.  e0.hy0.  k0.p0.  d0.m0.", ""}));
    Profile allNegative =
        ProfileOf({{-1, -1}, {-1, -1}, {-1, -1}, {-1, -1}, {-1, -1}, {-1, -1}, {-1, -1}, {-1, -1}});
    // The rule has 26 characters and its line end 2, so 28 bytes from the start prove that no row
    // stands above it.
    EXPECT_EQ(ProfileChartText(allNegative).substr(0, 28), "   -----------------------\r\n");
}

TEST(ProfileChart, SevenCharacterCodeLosesItsFullStopOnTheCodeLine) {
    Profile profile = ProfileOf({{0, 0}, {0, 0}, {0, 0}, {6, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}});
    std::string text = ProfileChartText(profile);
    std::string codeLine = std::string(Labels) + "h0.s0.  e0.hy+!!!  k0.p0.  d0.m0.\r\n\r\n";
    // Without this check a text shorter than the code line would make the unsigned subtraction
    // below wrap round.
    ASSERT_GE(text.size(), codeLine.size());
    EXPECT_EQ(text.substr(text.size() - codeLine.size()), codeLine);
}

TEST(ProfileChart, WritingAppendsToTheReportAndGivesTheProfileCodes) {
    Profile profile = ProfileOf({{4, 0}, {0, 5}, {2, 2}, {6, 0}, {1, 1}, {0, 3}, {2, 4}, {3, 0}});
    std::string report = "before\r\n";
    ProfileCodeSet codes = WriteProfileChart(report, profile);
    EXPECT_EQ(report, "before\r\n" + ProfileChartText(profile));
    // The codes come back in factor order, each with its full stop, except hy+!!!, which would be
    // seven characters long with it.
    EXPECT_EQ(codes,
              (ProfileCodeSet{"h+!.", "s-!!.", "e+-.", "hy+!!!", "k0.", "p-.", "d+-!.", "m+."}));
}

TEST(SecondPlan, AddsTheRoundsFactorByFactor) {
    ChoiceCounts counts = {};
    for (int i = 0; i < 32; ++i)
        counts[i] = int16_t(i);
    Profile second = SecondPlanCounts(counts);
    // The main round lies at 0 to 15 and the comparative round at 16 to 31 in the same order, so
    // index 3 gives 3 + 19 = 22.
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(second[i], i + (i + 16)) << i;
    EXPECT_EQ(MainProfile(counts)[15], 15);
}

TEST(TotalsCheck, ValidCountsPassSilently) {
    MessageCapture capture;
    ChoiceCounts counts = {};
    // Each factor has to add up to 6 over both rounds and both kinds of choice. Here the main
    // liked count f % 4 and the comparative disliked count 6 - f % 4 do so, such as 3 + 3 for f =
    // 3.
    for (int f = 0; f < 8; ++f) {
        counts[2 * f] = int16_t(f % 4);
        counts[17 + 2 * f] = int16_t(6 - f % 4);
    }
    EXPECT_EQ(FactorsWithWrongTotals(counts), FactorFlags{});
    TellWrongTotals(FactorsWithWrongTotals(counts));
    EXPECT_TRUE(capture.messages.empty());
}

TEST(TotalsCheck, OneMessagePerFailingFactorInFactorOrder) {
    MessageCapture capture;
    ChoiceCounts counts = {};
    // Each factor starts valid at 6, so only the two changes below can fail. They are made in the
    // order p, s, while the messages must come as s, p.
    for (int f = 0; f < 8; ++f)
        counts[2 * f] = 6;
    counts[LikedIndex(5)] = 5;               // p adds up to 5
    counts[ComparativeDislikedIndex(1)] = 1; // s adds up to 7
    EXPECT_EQ(FactorsWithWrongTotals(counts),
              (FactorFlags{false, true, false, false, false, true, false, false}));
    TellWrongTotals(FactorsWithWrongTotals(counts));
    EXPECT_EQ(capture.messages, (std::vector<std::string>{"Неверные значения по фактору s",
                                                          "Неверные значения по фактору p"}));
    EXPECT_EQ(capture.BoxesShown(), 2);
}
