// The 48 portraits: the factor of every series position, the marks and the picture files.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

inline constexpr int SeriesCount = 6;
inline constexpr int SeriesPortraits = 8;
// Portraits left in a series for the comparative round.
inline constexpr int RemainingCount = 4;

// The FactorId (1 to 8 = h, s, e, hy, k, p, d, m) of each series and position; every
// series holds each factor once.
inline constexpr std::array<std::array<uint8_t, SeriesPortraits>, SeriesCount> SeriesLayout = {{
    {5, 2, 6, 7, 1, 3, 8, 4},
    {4, 8, 3, 1, 7, 6, 2, 5},
    {1, 3, 2, 8, 5, 7, 4, 6},
    {6, 4, 7, 5, 8, 2, 3, 1},
    {3, 7, 4, 6, 2, 5, 1, 8},
    {8, 1, 5, 2, 6, 4, 7, 3},
}};

// The mark of one portrait; Space steps it round in this order.
enum class PortraitMark : uint8_t { None = 0, Liked = 1, Disliked = 2 };

using SeriesMarks = std::array<PortraitMark, SeriesPortraits>;
using RoundMarks = std::array<SeriesMarks, SeriesCount>;
// Position indices (0 to 7) of the four portraits a series keeps for the comparative round.
using SeriesRemaining = std::array<int, RemainingCount>;

// The three-character label of a mark.
std::string_view MarkLabel(PortraitMark mark);
// "r" + series digit + position digit + ".pcx"; series and position from 1.
std::string PortraitFileName(int series, int position);
