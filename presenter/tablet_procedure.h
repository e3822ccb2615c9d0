// The procedure of the tablet mode: the series the subject is at, the marks sent from the
// page, checked series by series with the rules of the keyboard procedure.
#pragma once

#include <array>
#include <span>

#include "common/choice_counts.h"
#include "presenter/screens.h"
#include "presenter/series_layout.h"

struct TabletProcedure {
    Round round = Round::Main;
    int series = 1; // 1 to 6; 7 once the comparative round is over
    RoundMarks mainMarks = {};
    RoundMarks comparativeMarks = {};
    std::array<SeriesRemaining, SeriesCount> remainingPositions = {};
};

// What became of the marks sent for a screen.
enum class SeriesAnswer {
    Passed,   // two liked and two disliked: the next series (or round) is current
    Rejected, // any other selection: the reminder, then the same series again
    NotShown, // not the current screen (a resend after a lost answer, a forged request)
};

// Starts both rounds afresh: the main round's first series.
void StartTabletProcedure(TabletProcedure& procedure);
bool TabletProcedureFinished(const TabletProcedure& procedure);
// True once the main round is over (the comparative round has begun or ended).
bool TabletMainRoundDone(const TabletProcedure& procedure);

// The positions (0 to 7) of the current screen's portraits in the order shown: all eight in
// the main round, the four left over in the comparative round.
std::span<const int> ShownPositions(const TabletProcedure& procedure);

// The marks of the screen (round, series) in the order shown. The main round keeps a
// rejected selection for the next showing; the comparative round clears it.
SeriesAnswer SubmitTabletSeries(TabletProcedure& procedure, Round round, int series,
                                std::span<const PortraitMark> marks);

// The counts of the rounds done, as the keyboard procedure writes them.
void CountTabletMainRound(const TabletProcedure& procedure, ChoiceCounts& counts);
void CountTabletComparativeRound(const TabletProcedure& procedure, ChoiceCounts& counts);
