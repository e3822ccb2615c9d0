// The eight factors of the test, in the order of every table by factor.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

inline constexpr int FactorCount = 8;

// FactorId: 1 to 8 for h, s, e, hy, k, p, d, m; tables here are indexed from 0.
inline constexpr std::array<std::string_view, FactorCount> FactorNames = {"h", "s", "e", "hy",
                                                                          "k", "p", "d", "m"};

// Every factor has six portraits, each marked once over the two rounds.
inline constexpr int FactorPortraits = 6;
