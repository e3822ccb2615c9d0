// Square-wave tones through waveOut, the device opened at the first tone.
#pragma once

#include <cstdint>
#include <vector>

inline constexpr unsigned SquareWaveRate = 44100;

// False when no sound device can be opened; callers fall back to Beep.
bool StartSquareTone(int hz);
void StopSquareTone();
void CloseToneAudio();
// The bell: 800 Hz for a tenth of a second, or the system's own sound without a device.
void RingBell();
// One second of the tone at SquareWaveRate, the level as on Linux: played in a loop.
std::vector<int16_t> SquareWaveSecond(int hz);
