// Start-up of the shell: the text screen, the title windows and the examination date.
#pragma once

#include <string>

#include "platform/machine.h"

void StartShell();

// The end of the shell on a failure nothing handles (memory that ran out, an exception
// nothing catches): the terminal handed back, the examiner told, unsaved results named as
// lost rather than vanishing. StartShell makes it the terminate handler.
[[noreturn]] void EndOnFailure();
inline constexpr int FailureExitCode = 70;
void DrawTitleScreen();
// The date text of the run from the clock, or from the date window when the clock's
// two-digit year lies between 51 and 93.
std::string SettleExamDate(CalendarDate clock);
std::string AskExamDate();
