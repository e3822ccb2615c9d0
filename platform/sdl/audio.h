// Square-wave tones through SDL audio; the library is loaded and the device opened at the
// first tone.
#pragma once

// False when the library cannot be loaded or no sound device opened; callers fall back to
// the terminal bell.
bool StartSquareTone(int hz);
void StopSquareTone();
void CloseToneAudio();
