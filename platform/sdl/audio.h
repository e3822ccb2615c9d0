// Square-wave tones through SDL audio, opened at the first tone.
#pragma once

// False when no sound device can be opened; callers fall back to the terminal bell.
bool StartSquareTone(int hz);
void StopSquareTone();
void CloseToneAudio();
