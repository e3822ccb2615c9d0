// The key queue and the line reader built on it.
#include "platform/keyboard.h"

#include <deque>

#include "platform/machine.h"
#include "platform/text_display.h"
#include "platform/text_screen.h"

static std::deque<uint8_t> KeyQueue;
static uint64_t KeysTaken = 0;

void PushKeyCode(uint8_t code) {
    KeyQueue.push_back(code);
}

void PushExtendedKey(uint8_t scanCode) {
    KeyQueue.push_back(0);
    KeyQueue.push_back(scanCode);
}

void ClearKeyQueue() {
    KeysTaken += KeyQueue.size();
    KeyQueue.clear();
}
bool KeyQueueEmpty() {
    return KeyQueue.empty();
}

uint64_t KeyCodesQueued() {
    return KeysTaken + KeyQueue.size();
}
uint64_t KeyCodesTaken() {
    return KeysTaken;
}

static void CollectKeys(int waitMs) {
    if (Machine.collectKeys)
        Machine.collectKeys(waitMs);
    ActOnExitRequest();
}

// Keys are collected before the screen is shown, so a key pressed once the screen is seen
// is never among those a caller discards as typed ahead.
bool KeyPressed() {
    if (KeyQueue.empty())
        CollectKeys(0);
    if (KeyQueue.empty() && Machine.present)
        Machine.present();
    return !KeyQueue.empty();
}

bool KeyPressedWithin(int waitMs) {
    if (KeyQueue.empty() && Machine.present)
        Machine.present();
    if (KeyQueue.empty())
        CollectKeys(waitMs);
    return !KeyQueue.empty();
}

void WaitForKeyCode() {
    if (KeyQueue.empty() && Machine.present)
        Machine.present();
    while (KeyQueue.empty())
        CollectKeys(-1);
}

uint8_t ReadKey() {
    WaitForKeyCode();
    uint8_t code = KeyQueue.front();
    KeyQueue.pop_front();
    ++KeysTaken;
    return code;
}

static constexpr std::size_t LineLimit = 126;

static void EraseEchoed(std::size_t count) {
    for (std::size_t i = 0; i < count; ++i)
        WriteText("\b \b");
}

std::string ReadLine() {
    std::string line;
    for (;;) {
        uint8_t code = ReadKey();
        if (code == 0) {
            ReadKey(); // extended keys take no part in a line
        } else if (code == KeyCode::Enter) {
            WriteText("\r\n");
            return line;
        } else if (code == KeyCode::Backspace) {
            if (!line.empty()) {
                line.pop_back();
                EraseEchoed(1);
            }
        } else if (code == KeyCode::Esc) {
            EraseEchoed(line.size());
            line.clear();
        } else if (code >= 32 && line.size() < LineLimit) {
            line += char(code);
            WriteChar(code);
        }
    }
}
