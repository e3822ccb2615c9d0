// Process end and child programs.
#pragma once

#include <string>
#include <vector>

// The one way out of a program: restores the terminal or window first.
[[noreturn]] void HaltProgram(int exitCode);

// Runs the program at path (no PATH search, no shell) with the terminal handed back,
// waits for it and takes the terminal again. Returns 0, or the system's error code
// when it cannot be started (2 when the file is missing).
int RunChildProgram(const std::string& path);
