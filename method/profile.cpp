// The main profile and the second plan of one examination.
#include "method/profile.h"

#include <algorithm>

#include "common/factors.h"

// Both profiles come from one array of counts: its first sixteen entries are the main round and
// the next sixteen the other round, in the same factor order.
Profile MainProfile(const ChoiceCounts& counts) {
    Profile profile = {};
    std::copy_n(counts.begin(), profile.size(), profile.begin());
    return profile;
}

Profile SecondPlanCounts(const ChoiceCounts& counts) {
    Profile profile = {};
    // Entry 3 becomes counts[3] + counts[19], the disliked count of factor 1 over both rounds.
    for (std::size_t i = 0; i < profile.size(); ++i)
        profile[i] = int16_t(counts[i] + counts[i + profile.size()]);
    return profile;
}

int CountStrongReactions(const Profile& profile) {
    return int(std::count_if(profile.begin(), profile.end(),
                             [](int16_t count) { return count >= StrongReaction; }));
}
