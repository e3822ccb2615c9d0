// The shell's working folder on Windows: chosen from the command line, the current folder and
// the program's own, filled with the shipped files it lacks, and made current.
#pragma once

// Ends the program with a message (and waits for Enter) when the folder cannot be prepared.
void EnterWorkingFolder();
