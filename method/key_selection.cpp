// Candidate keys: one-sided reactions by strength, then the 4:2 and 2:4 reactions of pairs.
#include "method/key_selection.h"

#include "common/factors.h"

namespace {

// Turns a profile into an ordered list of keys by running several passes over the factors, each
// looking for exact liked and disliked counts. The order of the passes is the order of preference,
// so moving a loop changes which keys a caller that stops early will use. A factor's counts fit
// one pattern at most, so no key appears twice, and a profile that fits none gives an empty list.
struct Reaction {
    int liked = 0;
    int disliked = 0;
};

Reaction ReactionOf(const Profile& profile, int factor) {
    return {profile[2 * factor], profile[2 * factor + 1]};
}

bool Is(Reaction reaction, int liked, int disliked) {
    return reaction.liked == liked && reaction.disliked == disliked;
}

std::string Key(int factor, bool positive) {
    return std::string(FactorNames[factor]) + (positive ? "+." : "-.");
}

// Every factor with exactly these counts gives its key.
void AddFactorsWith(const Profile& profile, int liked, int disliked, bool positive,
                    std::vector<std::string>& keys) {
    for (int factor = 0; factor < FactorCount; ++factor)
        if (Is(ReactionOf(profile, factor), liked, disliked))
            keys.push_back(Key(factor, positive));
}

} // namespace

std::vector<std::string> KeyCandidates(const Profile& profile) {
    std::vector<std::string> keys;
    // Liked goes before disliked within a level: 6:0, then 0:6, then 5:0. Equal reactions keep
    // factor order.
    for (int level = 6; level >= 3; --level) {
        AddFactorsWith(profile, level, 0, true, keys);
        AddFactorsWith(profile, 0, level, false, keys);
    }
    // Runs after all the one-sided reactions, so even 3:0 comes ahead of 5:1.
    for (int level = 5; level >= 3; --level) {
        AddFactorsWith(profile, level, 1, true, keys);
        AddFactorsWith(profile, 1, level, false, keys);
    }
    // The factors pair up as (h, s), (e, hy), (k, p), (d, m).
    constexpr int Pairs = FactorCount / 2;
    for (int pair = 0; pair < Pairs; ++pair)
        if (Is(ReactionOf(profile, 2 * pair + 1), 4, 2))
            keys.push_back(Key(2 * pair + 1, true));
    for (int pair = 0; pair < Pairs; ++pair)
        if (Is(ReactionOf(profile, 2 * pair + 1), 2, 4))
            keys.push_back(Key(2 * pair + 1, false));
    for (int pair = 0; pair < Pairs; ++pair) {
        Reaction second = ReactionOf(profile, 2 * pair + 1);
        // Either count of the second factor is enough to hold this key back: 2:4 does, and so does
        // 2:0, while 4:2 lets both factors of the pair give a key.
        if (Is(ReactionOf(profile, 2 * pair), 4, 2) && second.disliked != 4 && second.liked != 2)
            keys.push_back(Key(2 * pair, true));
    }
    for (int pair = 0; pair < Pairs; ++pair) {
        Reaction second = ReactionOf(profile, 2 * pair + 1);
        if (Is(ReactionOf(profile, 2 * pair), 2, 4) && second.liked != 4 && second.disliked != 2)
            keys.push_back(Key(2 * pair, false));
    }
    return keys;
}
