// The queue of pointer presses, kept in order with the key queue, and the examiner's stop.
#include "platform/window_events.h"

#include <cstdint>
#include <deque>

#include "platform/graphics.h"
#include "platform/keyboard.h"
#include "platform/machine.h"

namespace {

struct QueuedPress {
    PointerPress press;
    // The key codes queued before it: it is due once all of them were taken.
    uint64_t keysBefore = 0;
};

struct {
    std::deque<QueuedPress> presses;
    bool stopRequested = false;
} windowEvents = {};

bool OnScreen(int x, int y) {
    return x >= 0 && x < SurfaceWidth && y >= 0 && y < SurfaceHeight;
}

} // namespace

void PushPointerPress(int x, int y) {
    if (!PointerShown() || !OnScreen(x, y))
        return;
    windowEvents.presses.push_back({{x, y}, KeyCodesQueued()});
}

bool PointerPressWaiting() {
    return !windowEvents.presses.empty() &&
           windowEvents.presses.front().keysBefore <= KeyCodesTaken();
}

bool TakePointerPress(PointerPress& press) {
    if (!PointerPressWaiting())
        return false;
    press = windowEvents.presses.front().press;
    windowEvents.presses.pop_front();
    return true;
}

void RequestExaminerStop() {
    windowEvents.stopRequested = true;
}

bool ExaminerStopRequested() {
    return windowEvents.stopRequested;
}

void ClearWindowEvents() {
    windowEvents = {};
}

void WaitForKeyOrPress() {
    auto waiting = [] {
        return !KeyQueueEmpty() || PointerPressWaiting() || ExaminerStopRequested();
    };
    if (!waiting() && Machine.present)
        Machine.present();
    while (!waiting() && Machine.collectKeys)
        Machine.collectKeys(-1);
}
