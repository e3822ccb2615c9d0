// Tones in a program that does not link the audio library: it is loaded at the first tone,
// and without a device to open the tone reports false, so the caller rings the bell.
#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/backends.h"
#include "platform/tones.h"

namespace {

TEST(ToneAudioTest, TheLibraryIsLoadedAtTheFirstToneAndAMissingDeviceGivesFalse) {
    struct Case {
        const char* driver;
        bool sounds;
    };
    // The library's silent driver stands in for a sound card; an unknown one for none.
    const Case cases[] = {{"dummy", true}, {"no-such-driver", false}, {"dummy", true}};
    InstallToneDevice();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.driver);
        setenv("SDL_AUDIODRIVER", c.driver, 1);
        EXPECT_EQ(c.sounds, StartTone(440));
        // Once opened or refused, the answer stays until the audio is closed.
        EXPECT_EQ(c.sounds, StartTone(880));
        StopTone();
        CloseTones();
    }
    unsetenv("SDL_AUDIODRIVER");
}

} // namespace
