// The PC keyboard: a key queue of CP866 codes, extended keys as 0 and their scan code.
#pragma once

#include <cstdint>
#include <string>

namespace ScanCode {
inline constexpr uint8_t F1 = 59, Home = 71, Up = 72, PgUp = 73, Left = 75, Right = 77, End = 79,
                         Down = 80, PgDn = 81, Ins = 82, Del = 83;
}

namespace KeyCode {
inline constexpr uint8_t Extended = 0, Backspace = 8, CtrlEnter = 10, Enter = 13, Esc = 27,
                         Space = 32;
}

// Backends put what was typed here, in order.
void PushKeyCode(uint8_t code);
void PushExtendedKey(uint8_t scanCode);
void ClearKeyQueue();
bool KeyQueueEmpty();
// How many key codes were ever queued, and how many of them were read or cleared: other
// input keeps its place among the keys by these.
uint64_t KeyCodesQueued();
uint64_t KeyCodesTaken();

// True when a key code waits; takes nothing.
bool KeyPressed();
// The screen shown, then up to waitMs for a key code; takes nothing.
bool KeyPressedWithin(int waitMs);
// Waits until a key code is there, without taking it.
void WaitForKeyCode();
// Waits for and takes the next key code.
uint8_t ReadKey();

// The line reader with echo at the cursor: up to 126 characters, Backspace removes the
// last, Esc clears the line, Enter ends it and moves to the start of the next row.
std::string ReadLine();
