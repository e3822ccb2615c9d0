// The formula's counters and its lines, without screen or files.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "common/cp866.h"
#include "method/formula.h"
#include "tests/method/formula_example.h"

namespace {

using Pair = std::pair<int, int>;

// Main-round liked and disliked counts of h, s, e, hy, k, p, d, m; the comparative round is
// filled with counts that would change every sign if it were read.
ChoiceCounts MainRound(const std::vector<Pair>& pairs) {
    // The loop below overwrites only the main-round entries, and each list must hold at least
    // FactorCount pairs, since pairs[f] is not checked.
    ChoiceCounts counts;
    counts.fill(6);
    for (int f = 0; f < FactorCount; ++f) {
        counts[LikedIndex(f)] = int16_t(pairs[f].first);
        counts[DislikedIndex(f)] = int16_t(pairs[f].second);
    }
    return counts;
}

// The counters run on from one examination to the next, so they end as sums over the list. The
// tests pass the number of examinations to FormulaLines separately, and it has to match the list.
FormulaCounters CountAll(const std::vector<std::vector<Pair>>& examinations) {
    FormulaCounters counters;
    for (const auto& pairs : examinations)
        CountExamination(counters, MainRound(pairs));
    return counters;
}

std::vector<std::string> Cp(std::vector<std::string> utf8) {
    for (std::string& line : utf8)
        line = Utf8ToCp866(line);
    return utf8;
}

// Eight copies of 3 liked and 0 disliked, the sign + for each factor. Tests copy the list and
// change single pairs.
const std::vector<Pair> AllPlus(8, {3, 0});

} // namespace

TEST(Formula, TwoExaminationsOfOneSubject) {
    // Traced by hand, the zero signs are h and k, then h, e and m, which makes 5. The ambivalent
    // ones are e, then k and p, which makes 3, and 5/3 prints as 1.67. hy has one - and one +, and
    // such a tie prints as (-).
    FormulaCounters counters =
        CountAll({formula_example::FirstExamination, formula_example::SecondExamination});
    EXPECT_EQ(FormulaLines(counters, 2), Cp(formula_example::Lines));
    // +-! counts as signed, in both + and -.
    EXPECT_EQ(counters.signedReaction[7], 1);
    EXPECT_EQ(counters.plus[7], 1);
    EXPECT_EQ(counters.minus[7], 1);
}

TEST(Formula, SingleExaminationGivesOneLine) {
    const std::vector<std::string> single = Cp({"Только одно исследование, расчет невозможен"});
    // The number passed in decides here: 1 gives the message although the counters are filled, and
    // 0 gives the same one.
    EXPECT_EQ(FormulaLines(CountAll({AllPlus}), 1), single);
    EXPECT_EQ(FormulaLines(FormulaCounters{}, 0), single);
}

TEST(Formula, NoAmbivalentReaction) {
    std::vector<Pair> someZero = AllPlus;
    // One zero reaction and no ambivalent one would mean dividing by zero, so the last line
    // carries words in place of a quotient.
    someZero[2] = {1, 1};
    std::vector<std::string> lines = FormulaLines(CountAll({AllPlus, someZero, AllPlus}), 3);
    ASSERT_EQ(lines.size(), 9u);
    EXPECT_EQ(lines[8], Utf8ToCp866("        k2= Нет амбивалентных реакций"));
    EXPECT_EQ(lines[4], "  e1 ");
    EXPECT_EQ(lines[6], "  h0(+) s0(+) hy0(+) k0(+) p0(+) d0(+) m0(+) ");
}

TEST(Formula, QuotientSumsOverAllFactors) {
    // Eight examinations: h always zero, s zero once, p ambivalent twice, the rest signed.
    std::vector<std::vector<Pair>> examinations(8, AllPlus);
    // h is zero in all eight examinations and s once, which makes 9 zeros. p is ambivalent twice,
    // so the quotient is 9/2 = 4.50.
    for (auto& pairs : examinations)
        pairs[0] = {0, 0};
    examinations[0][1] = {1, 0};
    examinations[3][5] = {2, 2};
    examinations[5][5] = {3, 3};
    FormulaCounters counters = CountAll(examinations);
    std::vector<std::string> lines = FormulaLines(counters, 8);
    ASSERT_EQ(lines.size(), 9u);
    EXPECT_EQ(lines[8], "        k2=4.50");
    EXPECT_EQ(lines[2], "  h8 ");
    EXPECT_EQ(lines[4], "  ");
    EXPECT_EQ(lines[6], "  s1(+) e0(+) hy0(+) k0(+) p2(+) d0(+) m0(+) ");
}

TEST(Formula, QuotientRoundsHalfUp) {
    struct Case {
        int zeros;
        int ambivalents;
        const char* text;
    };
    // 1/8 is exactly 0.125 and must give 0.13, where rounding half to even would give 0.12.
    const Case cases[] = {{1, 8, "0.13"}, {3, 8, "0.38"}, {0, 3, "0.00"},
                          {2, 3, "0.67"}, {7, 1, "7.00"}, {100, 7, "14.29"}};
    for (const Case& c : cases) {
        FormulaCounters counters;
        counters.zero[0] = int16_t(c.zeros);
        counters.ambivalent[1] = int16_t(c.ambivalents);
        EXPECT_EQ(FormulaLines(counters, 2)[8], std::string("        k2=") + c.text)
            << c.zeros << "/" << c.ambivalents;
    }
}

TEST(Formula, ThresholdIsMoreThanHalf) {
    // In these cases the threshold equals three quarters of n rounded up: 3 gives 2.25 and so 3,
    // 10 gives 7.5 and so 8.
    const std::pair<int, int> cases[] = {{2, 2}, {3, 3}, {4, 3}, {5, 4}, {8, 6}, {10, 8}};
    for (auto [n, threshold] : cases)
        EXPECT_EQ(FormulaThreshold(n), threshold) << n;
}

TEST(Formula, CountsOutsideTheSignTableGiveTheEmptySign) {
    // Beyond 0..6, negative, or a sum over 6: signed, but neither "+" nor "-".
    const Pair outside[] = {{7, 0}, {0, 7}, {-1, 0},        {0, -3},
                            {4, 3}, {3, 4}, {32767, 32767}, {6, 6}};
    std::vector<Pair> pairs(outside, outside + 8);
    FormulaCounters counters = CountAll({pairs, pairs});
    for (int f = 0; f < FactorCount; ++f) {
        EXPECT_EQ(counters.zero[f], 0) << f;
        EXPECT_EQ(counters.ambivalent[f], 0) << f;
        EXPECT_EQ(counters.signedReaction[f], 2) << f;
        EXPECT_EQ(counters.plus[f], 0) << f;
        EXPECT_EQ(counters.minus[f], 0) << f;
    }
    // With no plus and no minus counted the mark is (-), as in any tie.
    EXPECT_EQ(FormulaLines(counters, 2)[6], "  h0(-) s0(-) e0(-) hy0(-) k0(-) p0(-) d0(-) m0(-) ");
}
