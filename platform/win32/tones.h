// The square wave that waveOut loops for a tone.
#pragma once

#include <cstdint>
#include <vector>

inline constexpr unsigned SquareWaveRate = 44100;

// One second of the tone at SquareWaveRate, the level as on Linux: played in a loop.
std::vector<int16_t> SquareWaveSecond(int hz);
