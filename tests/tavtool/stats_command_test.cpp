// tavtool stats: sign counts and shares per factor, over all records or a sex and age range.
#include <gtest/gtest.h>

#include "tavtool/commands.h"
#include "tavtool/exit_codes.h"
#include "tests/common/test_files.h"
#include "tests/tavtool/tool_fixture.h"

using namespace tool_fixture;

namespace {

// A factor without any choice has the sign 0, not "none". As a second round it adds nothing, so
// the second plan then repeats the main round.
const Pairs AllZero = {{{0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}}};
// Six liked and none disliked give +!!! for every factor.
const Pairs Liked = {{{6, 0}, {6, 0}, {6, 0}, {6, 0}, {6, 0}, {6, 0}, {6, 0}, {6, 0}}};
// The signs are +-, -, 0, +-!, -!!!, +!, 0 and none, in factor order. The last pair adds up to 7,
// more than the 6 a factor can have, and so falls into the row "none".
const Pairs Mixed = {{{3, 3}, {0, 2}, {1, 1}, {2, 4}, {0, 6}, {4, 0}, {1, 0}, {3, 4}}};

std::vector<BaseRecord> Records() {
    // Ages 30, 40 and 50 with the sexes М, Ж, М let the filter test tell the three records apart
    // by their number alone. The two free slots at the end must not be counted, so n is 3.
    return {Record("94/03/11", "А А А А", "М", 30, "", CountsOf(Mixed, AllZero)),
            Record("94/03/11", "Б Б Б Б", "Ж", 40, "", CountsOf(Liked, AllZero)),
            Record("94/03/11", "В В В В", "М", 50, "", CountsOf(AllZero, Liked)), FreeSlot(),
            FreeSlot()};
}

} // namespace

// The third record shows how the plans differ: its main round is all 0, but with Liked added in
// the second plan it becomes +!!!.
TEST(StatsCommand, CountsAndSharesOfEachSignInBothPlans) {
    WriteFileBytes("tav.BAZ", Image(Records()));
    Captured c;
    ASSERT_EQ(ShowStats("tav.BAZ", StatsFilter{}, c.out, c.err), ExitOk);
    // The same heading stands over all four tables, so it is written once and joined in.
    const std::string factors = "            h      s      e     hy      k      p      d      m\n";
    // In the main round the third record gives one 0 to every factor, and Mixed adds one for e and
    // d, hence 2 there and 66.7% of 3. In the second plan only those two zeros of Mixed remain,
    // while +!!! rises from 1 to 2. Signs that no record has, such as a plain +, get no row.
    EXPECT_EQ(c.Out(), "n = 3\n"
                       "\n"
                       "Main round, examinations:\n" +
                           factors +
                           "0           1      1      2      1      1      1      2      1\n"
                           "+!          0      0      0      0      0      1      0      0\n"
                           "+!!!        1      1      1      1      1      1      1      1\n"
                           "-           0      1      0      0      0      0      0      0\n"
                           "-!!!        0      0      0      0      1      0      0      0\n"
                           "+-          1      0      0      0      0      0      0      0\n"
                           "+-!         0      0      0      1      0      0      0      0\n"
                           "none        0      0      0      0      0      0      0      1\n"
                           "\n"
                           "Main round, per cent of n:\n" +
                           factors +
                           "0       33.3%  33.3%  66.7%  33.3%  33.3%  33.3%  66.7%  33.3%\n"
                           "+!       0.0%   0.0%   0.0%   0.0%   0.0%  33.3%   0.0%   0.0%\n"
                           "+!!!    33.3%  33.3%  33.3%  33.3%  33.3%  33.3%  33.3%  33.3%\n"
                           "-        0.0%  33.3%   0.0%   0.0%   0.0%   0.0%   0.0%   0.0%\n"
                           "-!!!     0.0%   0.0%   0.0%   0.0%  33.3%   0.0%   0.0%   0.0%\n"
                           "+-      33.3%   0.0%   0.0%   0.0%   0.0%   0.0%   0.0%   0.0%\n"
                           "+-!      0.0%   0.0%   0.0%  33.3%   0.0%   0.0%   0.0%   0.0%\n"
                           "none     0.0%   0.0%   0.0%   0.0%   0.0%   0.0%   0.0%  33.3%\n"
                           "\n"
                           "Second plan, examinations:\n" +
                           factors +
                           "0           0      0      1      0      0      0      1      0\n"
                           "+!          0      0      0      0      0      1      0      0\n"
                           "+!!!        2      2      2      2      2      2      2      2\n"
                           "-           0      1      0      0      0      0      0      0\n"
                           "-!!!        0      0      0      0      1      0      0      0\n"
                           "+-          1      0      0      0      0      0      0      0\n"
                           "+-!         0      0      0      1      0      0      0      0\n"
                           "none        0      0      0      0      0      0      0      1\n"
                           "\n"
                           "Second plan, per cent of n:\n" +
                           factors +
                           "0        0.0%   0.0%  33.3%   0.0%   0.0%   0.0%  33.3%   0.0%\n"
                           "+!       0.0%   0.0%   0.0%   0.0%   0.0%  33.3%   0.0%   0.0%\n"
                           "+!!!    66.7%  66.7%  66.7%  66.7%  66.7%  66.7%  66.7%  66.7%\n"
                           "-        0.0%  33.3%   0.0%   0.0%   0.0%   0.0%   0.0%   0.0%\n"
                           "-!!!     0.0%   0.0%   0.0%   0.0%  33.3%   0.0%   0.0%   0.0%\n"
                           "+-      33.3%   0.0%   0.0%   0.0%   0.0%   0.0%   0.0%   0.0%\n"
                           "+-!      0.0%   0.0%   0.0%  33.3%   0.0%   0.0%   0.0%   0.0%\n"
                           "none     0.0%   0.0%   0.0%   0.0%   0.0%   0.0%   0.0%  33.3%\n");
}

TEST(StatsCommand, FiltersBySexAndAge) {
    WriteFileBytes("tav.BAZ", Image(Records()));
    struct Case {
        // The values are the sex as a CP866 letter, the lowest age and the highest age. 0x8C is М,
        // 0x86 is Ж, and 0 takes both. The age limits are included: 40 to 50 finds two records, 41
        // to 49 finds none.
        StatsFilter filter;
        const char* n;
    } cases[] = {
        {{0x8C, 0, 255}, "n = 2\n"}, {{0x86, 0, 255}, "n = 1\n"}, {{0x8C, 0, 40}, "n = 1\n"},
        {{0, 40, 50}, "n = 2\n"},    {{0, 41, 49}, "n = 0\n"},
    };
    for (const Case& k : cases) {
        Captured c;
        ASSERT_EQ(ShowStats("tav.BAZ", k.filter, c.out, c.err), ExitOk);
        // Only the first line is compared here, because the tables follow it whenever a record was
        // found.
        EXPECT_TRUE(c.Out().starts_with(k.n)) << k.n << c.Out();
        // With no record there is nothing to divide by for the shares, so the line with n is the
        // whole output. It still counts as success.
        if (std::string_view(k.n) == "n = 0\n") {
            EXPECT_EQ(c.Out(), k.n) << "no tables for no record";
        }
    }
}

// Shares rounded half up, as the formula rounds: 1 of 16 is 6.25 %, shown 6.3 %.
TEST(StatsCommand, SharesRoundHalfUp) {
    // Fifteen records with the sign 0 and one with +!!! make 16, so the shares are 93.75 and 6.25,
    // both exactly halfway between two tenths.
    std::vector<BaseRecord> records(
        15, Record("94/03/11", "А А А А", "М", 30, "", CountsOf(AllZero, AllZero)));
    // This is the record that tells the roundings apart. 6.25 is exact in binary, and rounding
    // halves to even, as printf commonly does, would show 6.2. 93.75 becomes 93.8 either way.
    records.push_back(Record("94/03/11", "Б Б Б Б", "М", 30, "", CountsOf(Liked, AllZero)));
    WriteFileBytes("tav.BAZ", Image(records));
    Captured c;
    ASSERT_EQ(ShowStats("tav.BAZ", StatsFilter{}, c.out, c.err), ExitOk);
    const std::string out = c.Out();
    // The search text includes the title because the second plan has the same shares here, and
    // without it a match there would hide a fault in the main round.
    EXPECT_NE(out.find("Main round, per cent of n:\n"
                       "            h      s      e     hy      k      p      d      m\n"
                       "0       93.8%  93.8%  93.8%  93.8%  93.8%  93.8%  93.8%  93.8%\n"
                       "+!!!     6.3%   6.3%   6.3%   6.3%   6.3%   6.3%   6.3%   6.3%\n"),
              std::string::npos)
        << out;
}
