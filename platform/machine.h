// The seam between the system and the machine under it: the hooks a backend installs.
#pragma once

#include <cstddef>
#include <cstdint>

struct CalendarDate {
    int year = 0;
    int month = 0;
    int day = 0;
};

// Filled by the backend that a program's main installs; any hook may be left null.
struct MachineHooks {
    // Shows the current text screen (or graphics surface); repaints only what changed.
    void (*present)() = nullptr;
    // Moves typed keys into the key queue (PushKeyCode); waits up to waitMs for the
    // first one, for ever when waitMs < 0, not at all when 0.
    void (*collectKeys)(int waitMs) = nullptr;
    // What stands in for a tone that no sound device plays (see platform/tones.h): the
    // terminal's bell, the console's beep.
    void (*toneStandIn)(int hz) = nullptr;
    void (*bell)() = nullptr;
    // Lets time pass; keys typed meanwhile stay for later reads.
    void (*sleep)(int ms) = nullptr;
    CalendarDate (*today)() = nullptr;
    // Hands the terminal back around a child program, and takes it again.
    void (*suspend)() = nullptr;
    void (*resume)() = nullptr;
    // Restores the terminal or window before the process ends.
    void (*shutdown)() = nullptr;
};

extern MachineHooks Machine;

// The local date as the system keeps it (posix/ or win32/), when no backend gives one.
CalendarDate SystemDate();
// Whether the program's standard output is a terminal (a console on Windows).
bool StandardOutputIsTerminal();
// Writes size bytes of UTF-8 text to standard output (fd 1) or standard error (fd 2), all of
// them: a Windows console is given the characters through its wide-character output, anything
// else the bytes as they are. 0, or the errno of the failure.
int WriteStandardStream(int fd, const char* bytes, std::size_t size);

void InstallMachine(const MachineHooks& hooks);
