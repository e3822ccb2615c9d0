// The order of the profession keys: one-sided reactions by strength, then the pair rules.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "method/key_selection.h"

namespace {

// Liked/disliked pairs of h, s, e, hy, k, p, d, m.
Profile ProfileOf(std::initializer_list<std::pair<int, int>> factors) {
    // Liked and disliked counts alternate, so factor f sits at 2f and 2f + 1; factors left out of
    // the list would stay 0.
    Profile profile = {};
    std::size_t i = 0;
    for (auto [liked, disliked] : factors) {
        profile[i++] = int16_t(liked);
        profile[i++] = int16_t(disliked);
    }
    return profile;
}

using Keys = std::vector<std::string>;

} // namespace

TEST(KeyCandidates, StrongestOneSidedFirstThenThePairRules) {
    struct Case {
        const char* name;
        Profile profile;
        Keys keys;
    };
    // In the first case k 6/0, s 0/4, h 3/0 and p 0/3 come before e 5/1, d 4/1 and hy 1/3,
    // although e is stronger than s: an opposite choice weighs more than the level. The pair rules
    // take the factors as h-s, e-hy, k-p and d-m. In the third case h yields to s with its 4
    // disliked and e to hy with its 2 liked, while k stays beside p 4/2.
    const Case cases[] = {
        {"levels 6 to 3 without an opposite choice, then with one",
         ProfileOf({{3, 0}, {0, 4}, {5, 1}, {1, 3}, {6, 0}, {0, 3}, {4, 1}, {1, 1}}),
         {"k+.", "s-.", "h+.", "p-.", "e+.", "d+.", "hy-."}},
        {"second member 4:2 and 2:4 before first member 4:2 and 2:4",
         ProfileOf({{4, 2}, {1, 1}, {2, 4}, {1, 1}, {0, 0}, {4, 2}, {0, 0}, {2, 4}}),
         {"p+.", "m-.", "h+.", "e-."}},
        {"first member 4:2 is given up when its partner has 4 disliked or 2 liked",
         ProfileOf({{4, 2}, {2, 4}, {4, 2}, {2, 0}, {4, 2}, {4, 2}, {0, 0}, {0, 0}}),
         {"p+.", "s-.", "k+."}},
        {"first member 2:4 is given up when its partner has 4 liked or 2 disliked",
         ProfileOf({{2, 4}, {4, 2}, {2, 4}, {0, 2}, {2, 4}, {2, 4}, {0, 0}, {0, 0}}),
         {"s+.", "p-.", "k-."}},
        {"ambivalent and weak reactions give no key",
         ProfileOf({{3, 3}, {2, 2}, {2, 3}, {1, 1}, {0, 2}, {2, 0}, {3, 2}, {0, 0}}),
         {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(KeyCandidates(c.profile), c.keys) << c.name;
}
