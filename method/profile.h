// Profiles of one examination: the main round and the second plan.
#pragma once

#include <array>
#include <cstdint>

#include "common/choice_counts.h"

// Index 2f the liked and 2f + 1 the disliked count of factor f.
using Profile = std::array<int16_t, 16>;

// A count of 3 or more is a pronounced reaction.
inline constexpr int StrongReaction = 3;

Profile MainProfile(const ChoiceCounts& counts);
// Both rounds added, factor by factor.
Profile SecondPlanCounts(const ChoiceCounts& counts);
int CountStrongReactions(const Profile& profile);
