// The installed sound device, and the bell played on it.
#include "platform/tones.h"

#include "platform/machine.h"

// Tone requests pass through replaceable hooks, and an unset hook makes its call do nothing.
ToneHooks Tones;

void InstallTones(const ToneHooks& hooks) {
    Tones = hooks;
}

bool StartTone(int hz) {
    return Tones.start != nullptr && Tones.start(hz);
}

void StopTone() {
    if (Tones.stop)
        Tones.stop();
}

void CloseTones() {
    if (Tones.close)
        Tones.close();
}

bool RingToneBell() {
    constexpr int BellHz = 800, BellMs = 100;
    if (!StartTone(BellHz))
        return false;
    // Without a sleep hook the tone is stopped right after it starts, yet still counts as rung.
    if (Machine.sleep)
        Machine.sleep(BellMs);
    StopTone();
    return true;
}
