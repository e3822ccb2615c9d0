// The seam of the sound device under the speaker: square-wave tones, installed by a
// program's main (SDL2 audio or waveOut) or by the tests.
#pragma once

struct ToneHooks {
    // Sounds hz until the next tone or silence; false when no sound device plays it.
    bool (*start)(int hz) = nullptr;
    void (*stop)() = nullptr;
    // Lets the device go before the program ends.
    void (*close)() = nullptr;
};

extern ToneHooks Tones;

void InstallTones(const ToneHooks& hooks);

// Through the installed device: false when there is none or it plays nothing.
bool StartTone(int hz);
void StopTone();
void CloseTones();
// The bell as a tone: 800 Hz for a tenth of a second; false (and no pause) without a device.
bool RingToneBell();
