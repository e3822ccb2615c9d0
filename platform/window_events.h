// What the presenter's window gives beside keys: presses of the pointer on the graphics
// screen, in order with the keys, and the examiner's stop.
#pragma once

// A mouse button or a finger put down, in the 640x350 screen's coordinates.
struct PointerPress {
    int x = 0;
    int y = 0;
};

// Backends put presses here, already mapped to the screen. A press off the screen, or
// while the pointer is hidden (nothing is offered to point at), is no press.
void PushPointerPress(int x, int y);
// True when a press waits and every key typed before it has been read.
bool PointerPressWaiting();
// Takes the press that waits, if any.
bool TakePointerPress(PointerPress& press);

// The examiner's key combination: backends raise it, and their waits end on it.
void RequestExaminerStop();
bool ExaminerStopRequested();

// No press waiting and no stop asked for.
void ClearWindowEvents();

// Shows the screen, then waits until a key code or a press is there, or the stop is asked for.
void WaitForKeyOrPress();
