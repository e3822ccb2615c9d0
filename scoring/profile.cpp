// The main profile, the second plan and the messages of the per-factor totals.
#include "scoring/profile.h"

#include <algorithm>
#include <string>

#include "common/factors.h"
#include "scoring/texts.h"
#include "textui/dialogs.h"

// Turns the flat array of choice counts into 16-entry profiles: entries 0 to 15 are the main
// round, and 16 to 31 hold the other round in the same order. Two helpers then count pronounced
// reactions and announce flagged factors.
Profile MainProfile(const ChoiceCounts& counts) {
    Profile profile = {};
    std::copy_n(counts.begin(), profile.size(), profile.begin());
    return profile;
}

Profile SecondPlanCounts(const ChoiceCounts& counts) {
    Profile profile = {};
    // Entry 3, the disliked count of factor 1, becomes counts[3] + counts[19].
    for (std::size_t i = 0; i < profile.size(); ++i)
        profile[i] = int16_t(counts[i] + counts[i + profile.size()]);
    return profile;
}

int CountStrongReactions(const Profile& profile) {
    // Liked and disliked entries count separately, so a factor with 3 of each adds 2.
    return int(std::count_if(profile.begin(), profile.end(),
                             [](int16_t count) { return count >= StrongReaction; }));
}

void TellWrongTotals(const FactorFlags& wrong) {
    for (int factor = 0; factor < FactorCount; ++factor) {
        if (!wrong[factor])
            continue;
        uint8_t key = 0;
        MessageBox(false, key, std::string(BadFactorTotals) + std::string(FactorNames[factor]));
    }
}
