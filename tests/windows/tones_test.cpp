// Tests of the tone the Windows speaker loops: a square wave of the asked frequency.
#include <gtest/gtest.h>

#include "platform/win32/tones.h"

namespace {

int SignChanges(const std::vector<int16_t>& samples) {
    int changes = 0;
    for (std::size_t i = 1; i < samples.size(); ++i)
        changes += (samples[i] > 0) != (samples[i - 1] > 0);
    return changes;
}

TEST(SquareWave, OneSecondHoldsTheFrequencysHalfPeriodsAtOneLevel) {
    for (int hz : {100, 440, 800, 1000, 3000}) {
        std::vector<int16_t> second = SquareWaveSecond(hz);
        ASSERT_EQ(second.size(), SquareWaveRate);
        // Looped, the last half period meets the first: 2 * hz changes in all.
        EXPECT_EQ(SignChanges(second) + ((second.back() > 0) != (second.front() > 0)), 2 * hz)
            << hz;
        for (int16_t sample : second)
            ASSERT_TRUE(sample == 6000 || sample == -6000) << hz;
    }
}

} // namespace
