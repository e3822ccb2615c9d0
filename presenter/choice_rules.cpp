// The mark cycle, the cursor moves, the series check and the per-factor counts.
#include "presenter/choice_rules.h"

#include "common/factors.h"

namespace {

// Holds the rules for marking portraits, without drawing or input of its own: each function works
// only on its arguments and constant tables. Tally and TwoAndTwo serve both rounds, first to tell
// whether a series is complete and then to count marks for each factor. FindRemainingPositions
// links the rounds, turning the portraits left unmarked in the main one into the positions the
// comparative one uses.
struct MarkTally {
    int16_t liked = 0;
    int16_t disliked = 0;
};

void Tally(MarkTally& tally, PortraitMark mark) {
    if (mark == PortraitMark::Liked)
        ++tally.liked;
    else if (mark == PortraitMark::Disliked)
        ++tally.disliked;
}

bool TwoAndTwo(const MarkTally& tally) {
    return tally.liked == 2 && tally.disliked == 2;
}

} // namespace

// Past Disliked the cycle starts again at value 0.
PortraitMark NextMark(PortraitMark mark) {
    int next = int(mark) + 1;
    return PortraitMark(next > int(PortraitMark::Disliked) ? 0 : next);
}

// The cursor moves over two rows of four, 0 to 3 and 4 to 7. Left and Right run on between the
// rows, so Right from 3 gives 4, while Up from 6 gives 2. A move past an edge leaves the cursor
// where it is.
int MoveMainCursor(int cursor, uint8_t key) {
    switch (key) {
    case ChoiceKey::Left:
        return cursor > 0 ? cursor - 1 : cursor;
    case ChoiceKey::Right:
        return cursor < SeriesPortraits - 1 ? cursor + 1 : cursor;
    case ChoiceKey::Up:
        return cursor > 3 ? cursor - 4 : cursor;
    case ChoiceKey::Down:
        return cursor < 4 ? cursor + 4 : cursor;
    default:
        return cursor;
    }
}

int MoveComparativeCursor(int cursor, uint8_t key) {
    if (key == ChoiceKey::Left && cursor > 0)
        return cursor - 1;
    if (key == ChoiceKey::Right && cursor < RemainingCount - 1)
        return cursor + 1;
    return cursor;
}

bool MainSelectionComplete(const SeriesMarks& marks) {
    MarkTally tally;
    for (PortraitMark mark : marks)
        Tally(tally, mark);
    return TwoAndTwo(tally);
}

// Marks outside the remaining positions do not count. Each position is used as an index into the
// marks, so it must be a valid one.
bool ComparativeSelectionComplete(const SeriesMarks& marks, const SeriesRemaining& remaining) {
    MarkTally tally;
    for (int position : remaining)
        Tally(tally, marks[position]);
    return TwoAndTwo(tally);
}

// Positions come out in ascending order. The result is true only for exactly RemainingCount
// unmarked portraits; on false, remaining may be partly overwritten and should not be used.
bool FindRemainingPositions(const SeriesMarks& mainMarks, SeriesRemaining& remaining) {
    int found = 0;
    for (int position = 0; position < SeriesPortraits; ++position) {
        if (mainMarks[position] != PortraitMark::None)
            continue;
        if (found == RemainingCount)
            return false;
        remaining[found++] = position;
    }
    return found == RemainingCount;
}

void CountMainRound(const RoundMarks& mainMarks, ChoiceCounts& counts) {
    // The layout numbers factors from 1, the count indexes from 0, hence the factor - 1 below.
    for (int factor = 1; factor <= FactorCount; ++factor) {
        MarkTally tally;
        for (int series = 0; series < SeriesCount; ++series)
            for (int position = 0; position < SeriesPortraits; ++position)
                if (SeriesLayout[series][position] == factor)
                    Tally(tally, mainMarks[series][position]);
        // Counts are assigned, not added, so counting the same round again gives the same result.
        counts[LikedIndex(factor - 1)] = tally.liked;
        counts[DislikedIndex(factor - 1)] = tally.disliked;
    }
}

void CountComparativeRound(const RoundMarks& comparativeMarks,
                           const std::array<SeriesRemaining, SeriesCount>& remaining,
                           ChoiceCounts& counts) {
    for (int factor = 1; factor <= FactorCount; ++factor) {
        MarkTally tally;
        for (int series = 0; series < SeriesCount; ++series)
            for (int position : remaining[series])
                if (SeriesLayout[series][position] == factor)
                    Tally(tally, comparativeMarks[series][position]);
        counts[ComparativeLikedIndex(factor - 1)] = tally.liked;
        counts[ComparativeDislikedIndex(factor - 1)] = tally.disliked;
    }
}
