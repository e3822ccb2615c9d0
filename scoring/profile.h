// Profiles of one examination: the main round, the second plan, and the totals check.
#pragma once

#include <array>
#include <cstdint>

#include "common/choice_counts.h"

// Index 2f the liked and 2f + 1 the disliked count of factor f.
using Profile = std::array<int16_t, 16>;

// A count of 3 or more is a pronounced reaction.
inline constexpr int StrongReaction = 3;
// Every factor has six portraits, each marked once over the two rounds.
inline constexpr int FactorPortraits = 6;

Profile MainProfile(const ChoiceCounts& counts);
// Both rounds added, factor by factor.
Profile SecondPlanCounts(const ChoiceCounts& counts);
int CountStrongReactions(const Profile& profile);
// The four counts of factor f (0 to 7) added: 6 in a valid examination.
int FactorTotal(const ChoiceCounts& counts, int factor);
// Factor f (0 to 7) whose four counts do not add up to 6.
bool FactorTotalWrong(const ChoiceCounts& counts, int factor);
// Shows one message per factor whose counts break the rule; true when any did.
bool ReportBadTotals(const ChoiceCounts& counts);
