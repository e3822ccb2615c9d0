// Menu item 3: the 32 choice counts typed in as a grid with live reaction signs.
#pragma once

// Edits counts from 32 zeros until End, then writes them to "tav.dat" and takes them into
// ExamState.Counts. A failed write is shown with its code and the grid comes back as typed:
// End tries again, Esc leaves with false and the examination as it was.
bool EnterCountsManually();
