// Square-wave tones through waveOut, the device opened at the first tone.
#pragma once

// False when no sound device can be opened; callers fall back to Beep.
bool StartSquareTone(int hz);
void StopSquareTone();
void CloseToneAudio();
// The bell: 800 Hz for a tenth of a second, or the system's own sound without a device.
void RingBell();
