// Start-up of the shell: the text screen, the title windows and the examination date.
#pragma once

#include <string>

#include "platform/machine.h"

void StartShell();
void DrawTitleScreen();
// The date text of the run from the clock, or from the date window when the clock's
// two-digit year lies between 51 and 93.
std::string SettleExamDate(CalendarDate clock);
std::string AskExamDate();
