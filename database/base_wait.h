// The one wait policy for a database another program holds: a try every step, for a few
// seconds; how a step is waited and told is the caller's.
#pragma once

#include "common/io_result.h"

inline constexpr int BaseWaitStepMs = 100;
inline constexpr int BaseWaitLimitMs = 5000;

// The code an operation's result tells of the lock by.
inline IoResult LockedCode(IoResult code) {
    return code;
}
template <typename Outcome> IoResult LockedCode(const Outcome& outcome) {
    return outcome.code;
}

// Runs operation again while it finds the database held by another program (IoLocked),
// every BaseWaitStepMs for BaseWaitLimitMs; pause(waitedMs) is the caller's wait of one
// step, on its own clock, telling what it likes. The last outcome is returned: still locked
// when the patience ran out, and nothing was changed then.
template <typename Operation, typename Pause>
auto RetryWhileLocked(Operation operation, Pause pause) {
    for (int waited = 0;; waited += BaseWaitStepMs) {
        auto outcome = operation();
        if (LockedCode(outcome) != IoLocked || waited >= BaseWaitLimitMs)
            return outcome;
        pause(waited);
    }
}
