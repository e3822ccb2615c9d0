// The formula of one subject's examinations: reaction counters and the nine lines made of them.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "common/choice_counts.h"
#include "common/factors.h"

// Per factor, over the examinations counted so far: how often the main-round sign was zero,
// ambivalent or signed, and of the signed ones how many held a "+" and how many a "-".
// zero + ambivalent + signedReaction is the number of examinations for every factor.
struct FormulaCounters {
    std::array<int16_t, FactorCount> zero = {};
    std::array<int16_t, FactorCount> ambivalent = {};
    std::array<int16_t, FactorCount> signedReaction = {};
    std::array<int16_t, FactorCount> plus = {};
    std::array<int16_t, FactorCount> minus = {};
};

// Counts one examination's main-round signs. Counts without a cell in the sign table give
// the empty sign: signed, but neither "+" nor "-".
void CountExamination(FormulaCounters& counters, const ChoiceCounts& counts);

// A factor belongs to a group when at least this many of n examinations agree: n - n div 4.
int FormulaThreshold(int n);

// The formula's lines in CP866, without line ends: nine for n >= 2, otherwise the one line
// saying that a single examination gives no formula.
std::vector<std::string> FormulaLines(const FormulaCounters& counters, int n);
