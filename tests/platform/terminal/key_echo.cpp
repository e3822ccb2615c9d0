// For the end-to-end key tests: the terminal backend's keys shown as the PC's codes, one
// line of them up to each Enter ("0:79" for an extended key, "122" for a character).
#include <string>

#include "platform/backends.h"
#include "platform/keyboard.h"
#include "platform/program.h"
#include "platform/text_screen.h"

namespace {

constexpr int FirstRow = 2, Rows = 20;

void StartRow(int line) {
    GotoXY(1, FirstRow + line % Rows);
    WriteText(std::string(ScreenColumns - 1, ' '));
    GotoXY(1, FirstRow + line % Rows);
}

} // namespace

int main() {
    InstallTextScreen();
    SetTextWindow(1, 1, ScreenColumns, ScreenRows);
    SetTextAttr(0x07);
    ClearWindow();
    WriteText("READY");
    int line = 0;
    StartRow(line);
    for (;;) {
        uint8_t code = ReadKey();
        if (code == 'q')
            HaltProgram(0);
        std::string shown = std::to_string(code);
        if (code == KeyCode::Extended)
            shown += ":" + std::to_string(ReadKey());
        WriteText(shown + " ");
        if (code == KeyCode::Enter)
            StartRow(++line);
    }
}
