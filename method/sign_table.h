// Reaction signs by liked and disliked count, and the profile code built from them.
#pragma once

#include <array>
#include <string>
#include <string_view>

#include "common/factors.h"

using FactorSign = std::string_view;

// Counts of one round from 0 to the factor's portraits.
inline constexpr int SignLevels = FactorPortraits + 1;

// SignTable[liked][disliked]; cells whose counts add up to more than the portraits are empty.
inline constexpr std::array<std::array<FactorSign, SignLevels>, SignLevels> SignTable = {{
    {"0", "0", "-", "-", "-!", "-!!", "-!!!"},
    {"0", "0", "-", "-", "-!", "-!!", ""},
    {"+", "+", "+-", "+-", "+-!", "", ""},
    {"+", "+", "+-", "+-", "", "", ""},
    {"+!", "+!", "+-!", "", "", "", ""},
    {"+!!", "+!!", "", "", "", "", ""},
    {"+!!!", "", "", "", "", "", ""},
}};

// The table's cell; counts outside the table (damaged files, odd hand-entered sums) have
// no sign and give the empty one.
constexpr FactorSign LookUpSign(int liked, int disliked) {
    if (liked < 0 || liked >= SignLevels || disliked < 0 || disliked >= SignLevels)
        return {};
    return SignTable[liked][disliked];
}

inline constexpr std::size_t ProfileCodeMax = 6;

// Factor name, sign and ".", cut to 6 characters (so hy+!!! has no final ".").
// factor counts from 0 (h) to 7 (m).
std::string MakeProfileCode(int factor, int liked, int disliked);
