// The totals rule the report applies: each factor's four counts add up to its six portraits.
#pragma once

#include <array>

#include "common/choice_counts.h"
#include "common/factors.h"

// One flag per factor, in the order of FactorNames.
using FactorFlags = std::array<bool, FactorCount>;

// The four counts of factor f (0 to 7) added: FactorPortraits in a valid examination.
inline int FactorTotal(const ChoiceCounts& counts, int factor) {
    return counts[LikedIndex(factor)] + counts[DislikedIndex(factor)] +
           counts[ComparativeLikedIndex(factor)] + counts[ComparativeDislikedIndex(factor)];
}

inline bool FactorTotalWrong(const ChoiceCounts& counts, int factor) {
    return FactorTotal(counts, factor) != FactorPortraits;
}

inline bool TotalsValid(const ChoiceCounts& counts) {
    for (int factor = 0; factor < FactorCount; ++factor)
        if (FactorTotalWrong(counts, factor))
            return false;
    return true;
}

inline FactorFlags FactorsWithWrongTotals(const ChoiceCounts& counts) {
    FactorFlags wrong = {};
    for (int factor = 0; factor < FactorCount; ++factor)
        wrong[factor] = FactorTotalWrong(counts, factor);
    return wrong;
}
