// Colours, the error beep, number input, the message box, the alarm and the vertical menu.
#include "textui/dialogs.h"

#include <algorithm>
#include <span>

#include "platform/keyboard.h"
#include "platform/speaker.h"
#include "platform/text_screen.h"
#include "textui/texts.h"
#include "textui/window_stack.h"

// Builds the shell's small dialogs from blocking key reads, speaker tones and the window stack. A
// dialog with a box opens it, writes inside it, waits for keys or time, and pops it before
// returning, so the caller gets its screen back. Alarm goes through MessageBox and then calls this
// hook, which may be null; in that case Alarm simply returns.
void (*ExitProgramHook)() = nullptr;

namespace {

constexpr int RefusalHz = 100;
constexpr int BeepMs = 60;
constexpr int MessageShownMs = 1000;

} // namespace

void SetColors(int background, int foreground) {
    // Background 1 with foreground 15 gives 31, or 1F in hex. A foreground of 16 or more keeps its
    // low four bits and sets the top bit: 20 on 0 becomes 84 in hex.
    int attribute = (background % 8) * 16 + foreground % 16;
    if (foreground >= 16)
        attribute |= 0x80;
    SetTextAttr(uint8_t(attribute));
}

void Beep(int hz) {
    Sound(hz);
    Delay(BeepMs);
    NoSound();
}

// Builds the value digit by digit as it echoes them: 4 then 2 gives 4 * 10 + 2 = 42. There is no
// way to erase a digit, and Enter at once gives 0. Four digits end at 9999, which fits the 16-bit
// result; five might not.
int16_t ReadNumber(int maxDigits) {
    int value = 0;
    int digits = 0;
    uint8_t code = 0;
    do {
        code = ReadKey();
        if (code >= '0' && code <= '9') {
            ++digits;
            value = value * 10 + (code - '0');
            WriteChar(code);
        } else {
            Beep(RefusalHz);
        }
    } while (digits < maxDigits && code != KeyCode::Enter);
    return int16_t(value);
}

void MessageBox(bool waitForKey, uint8_t& key, std::string_view text) {
    MessageBoxLines(waitForKey, key, {&text, 1});
}

void MessageBoxLines(bool waitForKey, uint8_t& key, std::span<const std::string_view> lines) {
    int length = 9;
    for (std::string_view line : lines)
        length = std::max(length, int(line.size()));
    const int rows = int(lines.size());
    OpenBox(length + 4, rows + 4, 40 - length / 2, 10, 1, 4, 15, MessageTitle);
    for (int i = 0; i < rows; ++i) {
        GotoXY(2, 2 + i);
        WriteText(lines[std::size_t(i)]);
    }
    Beep(RefusalHz);
    if (waitForKey) {
        WaitForKeyCode();
    } else {
        Delay(MessageShownMs);
    }
    while (KeyPressed())
        key = ReadKey();
    PopWindow();
}

void Alarm(std::string_view text) {
    uint8_t key = 0;
    MessageBox(false, key, text);
    // A rising run from 100 to 1500 Hz, about 0.9 seconds in all.
    for (int i = 1; i <= 15; ++i)
        Beep(i * 100);
    if (ExitProgramHook)
        ExitProgramHook();
}

static void DrawMenuItems(int16_t choice, int count, int width, int background, int foreground,
                          int highlightColour, const std::string* items) {
    for (int j = 1; j <= count; ++j) {
        GotoXY(1, j + 1);
        if (j == choice)
            SetColors(0, highlightColour);
        else
            SetColors(background, foreground);
        const std::string& item = items[j - 1];
        WriteChar(' ');
        WriteText(item);
        // Pads each row to width + 2 cells so the highlight is a full bar. An item longer than
        // width would make the count wrong, so width must cover the longest one.
        WriteText(std::string(std::size_t(width - int(item.size()) + 1), ' '));
    }
}

void VerticalMenu(int16_t& choice, int x, int y, int count, int frameColour, int background,
                  int foreground, int highlightColour, const std::string* items,
                  std::string_view title) {
    // The clamp needs count to be at least 1.
    choice = int16_t(std::clamp(int(choice), 1, count));
    int width = int(title.size());
    for (int j = 0; j < count; ++j)
        width = std::max(width, int(items[j].size()));
    // The extra four are the two frame lines plus one blank column or row on each side.
    OpenBox(width + 4, count + 4, x, y, frameColour, background, foreground, title);
    bool redraw = true;
    for (;;) {
        if (redraw)
            DrawMenuItems(choice, count, width, background, foreground, highlightColour, items);
        redraw = false;
        uint8_t code = ReadKey();
        if (code == KeyCode::Enter || code == KeyCode::CtrlEnter) {
            PopWindow();
            return;
        }
        // Ordinary keys are swallowed up to the next extended key.
        while (code != 0)
            code = ReadKey();
        // A zero code announces an extended key, and the next read gives its scan code.
        uint8_t scan = ReadKey();
        if (scan == ScanCode::Up) {
            choice = int16_t(choice - 1 < 1 ? count : choice - 1);
            redraw = true;
        } else if (scan == ScanCode::Down) {
            choice = int16_t(choice + 1 > count ? 1 : choice + 1);
            redraw = true;
        }
    }
}

std::string ReadLineCut(std::size_t maxLength) {
    std::string line = ReadLine();
    if (line.size() > maxLength)
        line.resize(maxLength);
    return line;
}
