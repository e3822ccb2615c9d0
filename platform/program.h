// Process end and child programs.
#pragma once

#include <string>
#include <vector>

// The one way out of a program: restores the terminal or window first.
[[noreturn]] void HaltProgram(int exitCode);

// What the program does when the user asks to leave at a moment its screen cannot be
// shown (a terminal smaller than 80x25): whether leaving asks a question first, and the way
// out, which returns only when the user cancels. Without leave the program ends at once.
struct ExitRequestHooks {
    bool (*asksFirst)() = nullptr;
    void (*leave)() = nullptr;
};
extern ExitRequestHooks ExitRequest;

// How a child program ended and what it wrote on its console, which never reaches the
// screen: its standard output and its standard error, each kept to its last few kilobytes.
struct ChildOutcome {
    bool exited = false; // ended by itself; false when a signal ended it
    int exitCode = 0;
    int signal = 0;
    std::string output;
    std::string errors;
};

// Runs the program at path (no PATH search, no shell) with the terminal handed back,
// waits for it and takes the terminal again. Returns 0, or the system's error code
// when it cannot be started (2 when the file is missing).
int RunChildProgram(const std::string& path, ChildOutcome& outcome);

// A child program that runs beside the caller, which keeps its terminal meanwhile: started
// with arguments, its console taken as it comes, a line sent to its standard input. (Not on
// Windows, where nothing runs a program this way.)
struct RunningChild {
    int process = -1;
    int input = -1;
    int output = -1;
    int errors = -1;
    ChildOutcome outcome; // output and errors so far; the end once ChildEnded said so
};
// Starts path with the arguments (no PATH search, no shell): 0, or the system's error code.
int StartChildProgram(const std::string& path, const std::vector<std::string>& arguments,
                      RunningChild& child);
// Takes what the child wrote, waiting up to waitMs for it; true once the child has ended,
// its outcome complete and everything released.
bool ChildEnded(RunningChild& child, int waitMs);
// Writes the text to the child's standard input; false when it cannot be written.
bool SendToChild(RunningChild& child, const std::string& text);
