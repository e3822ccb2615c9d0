// Menu item 3: the 32 choice counts typed in as a grid with live reaction signs.
#pragma once

// Edits ExamState.Counts from 32 zeros until End, then writes them to "tav.dat".
// True when the file was written; a failure is shown with its code and gives false.
bool EnterCountsManually();
