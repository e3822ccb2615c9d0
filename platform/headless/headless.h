// The backend for tests: scripted keys, a virtual clock, a tone log, the screen as text.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "platform/machine.h"

// Installs the headless backend and resets its clock, keys, log and the screen.
void InstallHeadless();

// Queues key codes as one batch. A batch becomes readable when the program waits for a
// key with nothing left to read, as a person types only after seeing the screen.
// With atMs, the batch becomes readable once the virtual clock reaches atMs instead.
void HeadlessType(std::string_view codes);
void HeadlessTypeAt(uint64_t atMs, std::string_view codes);
// The same for UTF-8 text, typed as its CP866 codes.
void HeadlessTypeText(std::string_view utf8);

// Steps of a batch that mixes keys with what a window gives: a press of the pointer at a
// point of the graphics screen, and the examiner's stop.
struct ScriptedPress {
    int x = 0;
    int y = 0;
};
struct ScriptedStop {};
using ScriptStep = std::variant<std::string, ScriptedPress, ScriptedStop>;
// Queues the steps as one batch, in their order, released as HeadlessType's batches are.
void HeadlessInput(std::vector<ScriptStep> steps);
void HeadlessInputAt(uint64_t atMs, std::vector<ScriptStep> steps);
// An extended key: 0 and the scan code.
std::string ExtendedKey(uint8_t scanCode);

// The screen as it was each time a batch was typed (the program waiting for a key), in order.
// HeadlessRecallScreen(i) puts snapshot i back into the video memory, for ScreenSlice and
// AttrAt; HeadlessScreensSeen() tells how many there are.
std::size_t HeadlessScreensSeen();
void HeadlessRecallScreen(std::size_t index);

uint64_t HeadlessClockMs();
bool HeadlessScriptExhausted();

// Tone log: "tone 100", "silence", "bell", "sleep 60", in order.
std::vector<std::string>& HeadlessSoundLog();

// The screen as UTF-8 text: row r (1-based), or all 25 rows joined by '\n'.
std::string ScreenRowText(int row);
std::string ScreenText();
// Text of columns x1..x2 on row y, 1-based.
std::string ScreenSlice(int x1, int x2, int y);
uint8_t AttrAt(int x, int y);
