// The portrait test from start to end: start-up, both rounds and the choice-count file.
#pragma once

#include <string>

#include "common/io_result.h"

// How a run ended.
enum class PresenterEnd {
    Finished,        // both rounds done, "tav.dat" complete
    NoPcxKit,        // the PCX kit refused the display type
    NoGraphics,      // the graphics or the kit's video mode could not be switched on
    MissingPortrait, // a picture of the current screen was not shown
    FileError,       // "tav.dat" could not be created, written or closed
    ExaminerStop,    // the examiner's stop keys ended the test; no round is written after it
    TabletLost,      // tablet mode: the tablet was not heard from for too long; no "tav.dat"
    NoListen,        // tablet mode: the address could not be listened on
};

struct PresenterOutcome {
    PresenterEnd end = PresenterEnd::Finished;
    IoResult fileError = IoOk;
    // For MissingPortrait: the first portrait not shown, and why (CP866).
    std::string portrait;
    std::string portraitReason;
};

// Runs the whole test on the installed graphics and keyboard. Returns at the end of the
// run, or at the first condition that stops it; the display is left as that step leaves it.
PresenterOutcome RunPortraitTest();

// The end at the first portrait the run could not show or read (FirstPortraitFailure).
PresenterOutcome PortraitFailureOutcome();

// What the program writes to the console as it ends (CP866, no line end; empty when
// finished), and the exit code it ends with.
std::string PresenterEndMessage(const PresenterOutcome& outcome);
// The line naming the portrait not shown, for the error output; empty for other ends.
std::string PortraitDetail(const PresenterOutcome& outcome);
int PresenterExitCode(const PresenterOutcome& outcome);
