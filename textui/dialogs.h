// The small dialogs every screen of the shell is made of.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

void SetColors(int background, int foreground);
// The speaker at hz for 60 ms.
void Beep(int hz);
// Digits only, up to maxDigits (at most 4); other keys beep; Enter ends early.
int16_t ReadNumber(int maxDigits);
// The red "ВНИМАНИЕ!" box: a second, or until a key; key gets the last code typed.
void MessageBox(bool waitForKey, uint8_t& key, std::string_view text);
// The same box with several lines, one under another.
void MessageBoxLines(bool waitForKey, uint8_t& key, std::span<const std::string_view> lines);
// Announces a condition the shell cannot go on from and ends the program through
// ExitProgram; returns only when the examiner cancels the exit there.
void Alarm(std::string_view text);
// A framed menu with a moving highlight; choice holds the item taken with Enter.
void VerticalMenu(int16_t& choice, int x, int y, int count, int frameColour, int background,
                  int foreground, int highlightColour, const std::string* items,
                  std::string_view title);
// The line reader, the result cut to maxLength characters.
std::string ReadLineCut(std::size_t maxLength);

// Set by the shell: called by Alarm; returns only when the exit is cancelled.
extern void (*ExitProgramHook)();
