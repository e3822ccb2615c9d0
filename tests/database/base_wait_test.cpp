// The one wait policy: tries every step while the database is held, gives up after the limit.
#include <gtest/gtest.h>

#include <cerrno>
#include <vector>

#include "database/base_wait.h"

namespace {

// The lambda counts its own calls: tries++ compares the old count, so with lockedTries 3 the calls
// numbered 0, 1 and 2 find the database held and the fourth succeeds.
TEST(BaseWait, AnOperationIsTriedAgainEveryStepUntilItIsFreeOrThePatienceEnds) {
    struct Case {
        int lockedTries; // tries that find the database held
        int tries;
        IoResult result;
    };
    // One try before anything is waited, then one after each step that fits into the limit, hence
    // the added 1.
    const int patience = BaseWaitLimitMs / BaseWaitStepMs + 1;
    const Case cases[] = {
        {0, 1, IoOk},
        {3, 4, IoOk},
        {patience - 1, patience, IoOk},
        {patience, patience, IoLocked},
        {1000, patience, IoLocked},
    };
    for (const Case& c : cases) {
        int tries = 0;
        std::vector<int> pauses;
        IoResult result =
            RetryWhileLocked([&] { return tries++ < c.lockedTries ? IoLocked : IoOk; },
                             [&](int waited) { pauses.push_back(waited); });
        EXPECT_EQ(c.result, result) << c.lockedTries;
        EXPECT_EQ(c.tries, tries) << c.lockedTries;
        // No pause follows the last try, even when that try still found the database held.
        ASSERT_EQ(std::size_t(c.tries - 1), pauses.size()) << "a pause between tries";
        // The pause is told the time waited before it: 0 at first, then one step, then two.
        for (std::size_t i = 0; i < pauses.size(); ++i)
            EXPECT_EQ(int(i) * BaseWaitStepMs, pauses[i]);
    }
}

TEST(BaseWait, AnOutcomeIsJudgedByItsCodeAndOtherFailuresAreNotWaitedFor) {
    struct Outcome {
        IoResult code = IoOk;
    };
    int tries = 0;
    // The tried operation may return a struct, whose code member then decides: IoLocked leads to a
    // second try, and EIO ends the tries there.
    Outcome outcome = RetryWhileLocked(
        [&] { return Outcome{++tries == 1 ? IoLocked : IoResult(EIO)}; }, [](int) {});
    EXPECT_EQ(IoResult(EIO), outcome.code);
    EXPECT_EQ(2, tries);
}

} // namespace
