// The headless backend: everything a program asks of the machine, answered in memory.
#include "platform/headless/headless.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <deque>

#include "common/cp866.h"
#include "platform/keyboard.h"
#include "platform/text_screen.h"
#include "platform/tones.h"
#include "platform/window_events.h"

namespace {

// Scripted input waits here in batches: an untimed one is released when the program waits with
// nothing to read, a timed one once the virtual clock reaches its atMs. Releasing a batch
// snapshots the text screen, then feeds the key queue and the window events. The clock moves only
// in Sleep or in a wait that nothing but timed batches can end, so no real time passes.
// InstallHeadless empties all of this, so a script has to be queued after it.
struct KeyBatch {
    std::vector<ScriptStep> steps;
    bool timed = false;
    uint64_t atMs = 0;
};

struct {
    std::deque<KeyBatch> batches;
    uint64_t clockMs = 0;
    CalendarDate date = {2024, 5, 7};
    std::vector<std::string> soundLog;
    std::vector<std::array<Cell, ScreenColumns * ScreenRows>> waitScreens;
} headless = {};

void ReleaseStep(const ScriptStep& step) {
    // The string may hold zero bytes, so an extended key passes through as two codes, 0 and its
    // scan code.
    if (const auto* codes = std::get_if<std::string>(&step)) {
        for (char c : *codes)
            PushKeyCode(uint8_t(c));
    } else if (const auto* press = std::get_if<ScriptedPress>(&step)) {
        PushPointerPress(press->x, press->y);
    } else {
        RequestExaminerStop();
    }
}

void ReleaseBatch(const KeyBatch& batch) {
    // Taken before any step runs, so the snapshot shows what the program had drawn when it came to
    // wait; even an empty batch adds one.
    auto& shot = headless.waitScreens.emplace_back();
    std::copy(std::begin(VideoMemory), std::end(VideoMemory), shot.begin());
    for (const ScriptStep& step : batch.steps)
        ReleaseStep(step);
}

// Goes in queue order, not by time: with the clock at 60, a batch for 50 queued before one for 20
// is released first.
void ReleaseDueBatches() {
    for (auto it = headless.batches.begin(); it != headless.batches.end();) {
        if (it->timed && it->atMs <= headless.clockMs) {
            ReleaseBatch(*it);
            it = headless.batches.erase(it);
        } else {
            ++it;
        }
    }
}

void DieOnExhaustedScript() {
    std::fprintf(stderr, "headless: the program waits for a key but the script is over\n%s\n",
                 ScreenText().c_str());
    std::abort();
}

// Called only when nothing waits to be read.
void CollectKeys(int waitMs) {
    ReleaseDueBatches();
    // A mere poll (waitMs 0) never releases an untimed batch. A due batch holding only a press or
    // a stop leaves the key queue empty, so a real wait goes on to the next batch.
    if (waitMs == 0 || !KeyQueueEmpty())
        return;
    for (auto it = headless.batches.begin(); it != headless.batches.end(); ++it) {
        if (!it->timed) {
            ReleaseBatch(*it);
            headless.batches.erase(it);
            // The erase has invalidated the iterator, and one batch answers one wait.
            return;
        }
    }
    // Nothing could ever end this wait, so the run aborts with the screen printed instead of
    // hanging.
    if (headless.batches.empty())
        DieOnExhaustedScript();
    // Only timed batches are left: the program waits until the first of them is typed.
    uint64_t first = headless.batches.front().atMs;
    for (const KeyBatch& batch : headless.batches)
        first = std::min(first, batch.atMs);
    // With the clock at 100 and batches at 250 and 400, it jumps to 250 and only the first is
    // released.
    headless.clockMs = std::max(headless.clockMs, first);
    ReleaseDueBatches();
}

void Present() {}
bool LogTone(int hz) {
    headless.soundLog.push_back("tone " + std::to_string(hz));
    return true;
}
void LogSilence() {
    headless.soundLog.push_back("silence");
}
void Bell() {
    headless.soundLog.push_back("bell");
}

void Sleep(int ms) {
    headless.soundLog.push_back("sleep " + std::to_string(ms));
    // A negative ms is logged as given but never turns the clock back.
    headless.clockMs += uint64_t(ms > 0 ? ms : 0);
    ReleaseDueBatches();
}

CalendarDate Date() {
    return headless.date;
}

} // namespace

void InstallHeadless() {
    headless.batches.clear();
    headless.clockMs = 0;
    headless.date = {2024, 5, 7};
    headless.soundLog.clear();
    headless.waitScreens.clear();
    ClearKeyQueue();
    ClearWindowEvents();
    for (Cell& cell : VideoMemory)
        cell = Cell{};
    TextWindow = WindowState{};
    // Hooks not named here stay null.
    InstallMachine({
        .present = Present,
        .collectKeys = CollectKeys,
        .bell = Bell,
        .sleep = Sleep,
        .today = Date,
    });
    InstallTones({.start = LogTone, .stop = LogSilence});
}

void HeadlessType(std::string_view codes) {
    HeadlessInput({std::string(codes)});
}

void HeadlessTypeAt(uint64_t atMs, std::string_view codes) {
    HeadlessInputAt(atMs, {std::string(codes)});
}

void HeadlessInput(std::vector<ScriptStep> steps) {
    headless.batches.push_back({std::move(steps)});
}

void HeadlessInputAt(uint64_t atMs, std::vector<ScriptStep> steps) {
    headless.batches.push_back({std::move(steps), true, atMs});
}

void HeadlessTypeText(std::string_view utf8) {
    HeadlessType(Utf8ToCp866(utf8));
}

std::string ExtendedKey(uint8_t scanCode) {
    // Built by count, because a "\0" literal would convert to an empty string.
    return std::string(1, '\0') + char(scanCode);
}

std::size_t HeadlessScreensSeen() {
    return headless.waitScreens.size();
}

// An index past the last snapshot leaves the video memory as it is.
void HeadlessRecallScreen(std::size_t index) {
    if (index < headless.waitScreens.size())
        std::copy(headless.waitScreens[index].begin(), headless.waitScreens[index].end(),
                  std::begin(VideoMemory));
}

uint64_t HeadlessClockMs() {
    return headless.clockMs;
}
bool HeadlessScriptExhausted() {
    // A stop that was requested but not yet acted on does not count here.
    return headless.batches.empty() && KeyQueueEmpty() && !PointerPressWaiting();
}
std::vector<std::string>& HeadlessSoundLog() {
    return headless.soundLog;
}

std::string ScreenSlice(int x1, int x2, int y) {
    std::string text;
    for (int x = x1; x <= x2; ++x)
        AppendUtf8(text, Cp866GlyphToUnicode(CellAt(x - 1, y - 1).ch));
    return text;
}

std::string ScreenRowText(int row) {
    return ScreenSlice(1, ScreenColumns, row);
}

std::string ScreenText() {
    std::string text;
    for (int row = 1; row <= ScreenRows; ++row)
        text += ScreenRowText(row) + (row < ScreenRows ? "\n" : "");
    return text;
}

uint8_t AttrAt(int x, int y) {
    return CellAt(x - 1, y - 1).attr;
}
