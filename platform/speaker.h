// The PC speaker, the delay and the system date.
#pragma once

#include "platform/machine.h"

void Sound(int hz);
void NoSound();
// The standard bell of the text screen (character 7).
void SoundBell();
void Delay(int ms);
CalendarDate Today();
