// ChoiceCounts: the 32 per-factor counts of both rounds, as the choice-count file holds them.
#pragma once

#include <array>
#include <cstdint>

// Index 2f and 2f+1: liked and disliked count of factor f in the main round;
// 16+2f and 17+2f: the same in the comparative round.
using ChoiceCounts = std::array<int16_t, 32>;

inline constexpr int LikedIndex(int factor) {
    return 2 * factor;
}
inline constexpr int DislikedIndex(int factor) {
    return 2 * factor + 1;
}
inline constexpr int ComparativeLikedIndex(int factor) {
    return 16 + 2 * factor;
}
inline constexpr int ComparativeDislikedIndex(int factor) {
    return 17 + 2 * factor;
}
