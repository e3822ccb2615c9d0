// The rules of choosing: the mark cycle, the cursor moves, the series check and the counts.
#pragma once

#include <cstdint>

#include "common/choice_counts.h"
#include "presenter/series_layout.h"

// The key codes the subject works with (an extended key stands for its scan code).
namespace ChoiceKey {
inline constexpr uint8_t Space = 32, Up = 72, Left = 75, Right = 77, Down = 80, End = 79;
}

// none -> liked -> disliked -> none.
PortraitMark NextMark(PortraitMark mark);
// The cursor over the 2 x 4 grid of the main round: Left and Right in reading order,
// Up and Down by a row; moves that would leave the grid keep it where it is.
int MoveMainCursor(int cursor, uint8_t key);
// The cursor over the row of four of the comparative round: Left and Right only.
int MoveComparativeCursor(int cursor, uint8_t key);

// A series passes with exactly two liked and two disliked among the given portraits.
bool MainSelectionComplete(const SeriesMarks& marks);
bool ComparativeSelectionComplete(const SeriesMarks& marks, const SeriesRemaining& remaining);

// The positions whose main-round mark is none, in ascending order; false unless there
// are exactly four.
bool FindRemainingPositions(const SeriesMarks& mainMarks, SeriesRemaining& remaining);

// Records 0 to 15: per factor, the liked and the disliked portraits of the main round.
void CountMainRound(const RoundMarks& mainMarks, ChoiceCounts& counts);
// Records 16 to 31: the same over the remaining positions of the comparative round.
void CountComparativeRound(const RoundMarks& comparativeMarks,
                           const std::array<SeriesRemaining, SeriesCount>& remaining,
                           ChoiceCounts& counts);
