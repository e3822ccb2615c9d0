// Reaction signs and profile codes.
#include <gtest/gtest.h>

#include <string>

#include "method/sign_table.h"

namespace {

// The sign by the method's own rules, written out independently of the table.
std::string SignByRule(int liked, int disliked) {
    // This test must come first: the later branches would give 4 and 3 a sign although their sum
    // is 7.
    if (liked + disliked > 6)
        return "";
    if (liked <= 1 && disliked <= 1)
        return "0";
    // One mark for each choice above three: 3 gives none, 4 gives "!", 6 gives "!!!".
    auto strength = [](int count) {
        return std::string(std::size_t(count <= 3 ? 0 : count - 3), '!');
    };
    // Disliked is at least 2 here, since the neutral case has already returned; 1 and 5 give
    // "-!!".
    if (liked <= 1)
        return "-" + strength(disliked);
    if (disliked <= 1)
        return "+" + strength(liked);
    // Both counts are now at least 2 and their sum at most 6, so 4 is the highest possible and its
    // partner is then 2.
    return liked == 4 || disliked == 4 ? "+-!" : "+-";
}

} // namespace

TEST(SignTable, EveryCellFollowsTheRules) {
    for (int liked = 0; liked < SignLevels; ++liked)
        for (int disliked = 0; disliked < SignLevels; ++disliked)
            EXPECT_EQ(SignTable[liked][disliked], SignByRule(liked, disliked))
                << "[" << liked << "][" << disliked << "]";
}

TEST(SignTable, CountsOutsideTheTableGiveTheEmptySign) {
    const int outside[][2] = {{-1, 0}, {0, -1}, {7, 0}, {0, 7}, {-32768, 3}, {3, 32767}, {12, 12}};
    for (const auto& counts : outside)
        EXPECT_EQ(LookUpSign(counts[0], counts[1]), "") << counts[0] << "/" << counts[1];
    // The far corners are still inside the table, so a bound drawn one too tight fails here.
    EXPECT_EQ(LookUpSign(6, 0), "+!!!");
    EXPECT_EQ(LookUpSign(0, 6), "-!!!");
}

TEST(ProfileCode, NameSignAndFullStopCutToSixCharacters) {
    struct Case {
        int factor;
        int liked;
        int disliked;
        const char* code;
    };
    // The cut falls on the end of the code: "hy+!!!." has seven characters and loses its full
    // stop, while "m-!!!." has six and keeps it. Counts without a sign, such as 6 and 1, leave
    // only the name and the full stop.
    const Case cases[] = {
        {0, 4, 0, "h+!."},   {1, 1, 1, "s0."},    {2, 0, 3, "e-."},    {3, 2, 3, "hy+-."},
        {3, 6, 0, "hy+!!!"}, {3, 0, 6, "hy-!!!"}, {3, 0, 5, "hy-!!."}, {4, 4, 2, "k+-!."},
        {7, 0, 6, "m-!!!."}, {0, 6, 0, "h+!!!."}, {1, 6, 1, "s."},     {5, -1, 2, "p."},
    };
    for (const Case& c : cases)
        EXPECT_EQ(MakeProfileCode(c.factor, c.liked, c.disliked), c.code)
            << c.factor << " " << c.liked << "/" << c.disliked;
}
