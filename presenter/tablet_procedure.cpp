// The tablet's series checked and counted with the keyboard procedure's rules.
#include "presenter/tablet_procedure.h"

#include "presenter/choice_rules.h"

namespace {

// Leads the tablet through series 1 to 6 of the main round and then of the comparative round,
// where series 7 means finished. A submission must match the current round and series; its marks
// are stored, and the selection rules decide whether to move on. Passing the sixth main series
// prepares the first comparative one, and each further one is prepared when the one before it
// passes. All state lives in the caller's TabletProcedure.
inline constexpr std::array<int, SeriesPortraits> AllPositions = {0, 1, 2, 3, 4, 5, 6, 7};

// The comparative screen of the current series: its marks cleared, the four left found.
void PrepareComparativeSeries(TabletProcedure& procedure) {
    procedure.comparativeMarks[procedure.series - 1] = {};
    // The main round accepted the series only with four marks, so four are left.
    FindRemainingPositions(procedure.mainMarks[procedure.series - 1],
                           procedure.remainingPositions[procedure.series - 1]);
}

SeriesAnswer SubmitMain(TabletProcedure& procedure, std::span<const PortraitMark> marks) {
    SeriesMarks& kept = procedure.mainMarks[procedure.series - 1];
    // Stored before the check, so a rejected series keeps its marks for the next try.
    for (int i = 0; i < SeriesPortraits; ++i)
        kept[i] = marks[i];
    if (!MainSelectionComplete(kept))
        return SeriesAnswer::Rejected;
    if (++procedure.series > SeriesCount) {
        procedure.round = Round::Comparative;
        procedure.series = 1;
        PrepareComparativeSeries(procedure);
    }
    return SeriesAnswer::Passed;
}

SeriesAnswer SubmitComparative(TabletProcedure& procedure, std::span<const PortraitMark> marks) {
    SeriesMarks& kept = procedure.comparativeMarks[procedure.series - 1];
    const SeriesRemaining& remaining = procedure.remainingPositions[procedure.series - 1];
    // Answer k belongs to position remaining[k]: with remaining = {1, 3, 4, 6}, marks[2] goes to
    // kept[4].
    for (int k = 0; k < RemainingCount; ++k)
        kept[remaining[k]] = marks[k];
    if (!ComparativeSelectionComplete(kept, remaining)) {
        PrepareComparativeSeries(procedure);
        return SeriesAnswer::Rejected;
    }
    if (++procedure.series <= SeriesCount)
        PrepareComparativeSeries(procedure);
    return SeriesAnswer::Passed;
}

bool ValidMarks(std::span<const PortraitMark> marks) {
    for (PortraitMark mark : marks)
        if (mark != PortraitMark::None && mark != PortraitMark::Liked &&
            mark != PortraitMark::Disliked)
            return false;
    return true;
}

} // namespace

void StartTabletProcedure(TabletProcedure& procedure) {
    procedure = {};
}

bool TabletProcedureFinished(const TabletProcedure& procedure) {
    return procedure.round == Round::Comparative && procedure.series > SeriesCount;
}

bool TabletMainRoundDone(const TabletProcedure& procedure) {
    return procedure.round == Round::Comparative;
}

std::span<const int> ShownPositions(const TabletProcedure& procedure) {
    // Has to come first: a finished procedure has series 7, and index 6 would lie past the six
    // entries.
    if (TabletProcedureFinished(procedure))
        return {};
    if (procedure.round == Round::Main)
        return AllPositions;
    return procedure.remainingPositions[procedure.series - 1];
}

SeriesAnswer SubmitTabletSeries(TabletProcedure& procedure, Round round, int series,
                                std::span<const PortraitMark> marks) {
    // The size check keeps the later indexing of marks in range, 8 or 4 entries. A series sent
    // again after it passed no longer matches the current one and changes nothing.
    if (TabletProcedureFinished(procedure) || round != procedure.round ||
        series != procedure.series || marks.size() != ShownPositions(procedure).size() ||
        !ValidMarks(marks))
        return SeriesAnswer::NotShown;
    return round == Round::Main ? SubmitMain(procedure, marks)
                                : SubmitComparative(procedure, marks);
}

// Call this once TabletMainRoundDone is true; until then mainMarks can hold the marks of a
// rejected series.
void CountTabletMainRound(const TabletProcedure& procedure, ChoiceCounts& counts) {
    CountMainRound(procedure.mainMarks, counts);
}

void CountTabletComparativeRound(const TabletProcedure& procedure, ChoiceCounts& counts) {
    CountComparativeRound(procedure.comparativeMarks, procedure.remainingPositions, counts);
}
