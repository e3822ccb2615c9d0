// One subject's two examinations whose formula is worked out by hand, for the formula's tests.
#pragma once

#include <string>
#include <utility>
#include <vector>

namespace formula_example {

// Main-round liked and disliked counts of h, s, e, hy, k, p, d, m; the signs are
// 0 + +- - 0 + - +-! and 0 + 0 + +- +- -! 0.
const std::vector<std::pair<int, int>> FirstExamination = {{0, 1}, {2, 0}, {2, 2}, {0, 2},
                                                           {1, 1}, {3, 1}, {0, 3}, {4, 2}};
const std::vector<std::pair<int, int>> SecondExamination = {{0, 1}, {3, 1}, {1, 0}, {2, 0},
                                                            {2, 3}, {2, 2}, {1, 4}, {1, 1}};

// The nine lines, in UTF-8: 5 zero reactions over 3 ambivalent ones give k2.
const std::vector<std::string> Lines = {
    "   Проведено исследований:2   h2 s0 e2 hy0 k2 p1 d0 m1 ",
    "",
    "  h2 e2 k2 ",
    "  ----------------------",
    "  p1 m1 ",
    "  ----------------------",
    "  s0(+) hy0(-) d0(-) ",
    "",
    "        k2=1.67",
};

} // namespace formula_example
