// The waiting window of the tablet mode: mab started with its console on pipes, its first
// line (the address) shown with its code, keys watched until mab ends.
#include "shell/tablet_wait.h"

#include <string>
#include <vector>

#include "platform/keyboard.h"
#include "platform/text_screen.h"
#include "shell/address_code.h"
#include "textui/window_stack.h"

namespace {

inline constexpr const char* PresenterPath = "./mab";
// Paces the waiting loop: each pass waits up to a tenth of a second for a key, so the end of mab
// is noticed with about that delay.
inline constexpr int WatchMs = 100;
inline constexpr int TextColumn = 42;
inline constexpr int AddressRow = 22;
inline constexpr int StatusRow = 19;
inline constexpr uint8_t CodeAttribute = 0x0F;    // white blocks on black
inline constexpr uint8_t TextAttribute = 0x1F;    // white on blue
inline constexpr uint8_t AddressAttribute = 0x1E; // yellow on blue

void WriteAt(int x, int y, uint8_t attribute, std::string_view text) {
    SetTextAttr(attribute);
    GotoXY(x, y);
    WriteText(text);
}

// The address line, complete once its line end has come.
std::string AddressGiven(const std::string& output) {
    const std::size_t end = output.find('\n');
    if (end == std::string::npos || !output.starts_with("http://"))
        return {};
    return output.substr(0, end);
}

// The code starts at column 2 and has 40 columns before the text at 42, and 21 rows before the
// address at 22. The hints take rows 2 to 4, 6 and 7, and 9.
void ShowAddress(const std::string& address) {
    ClearWindow();
    const std::vector<std::string> rows = AddressCodeRows(address);
    for (std::size_t i = 0; i < rows.size(); ++i)
        WriteAt(2, int(i) + 1, CodeAttribute, rows[i]);
    int row = 2;
    for (std::string_view line : {TabletOpenLine1, TabletOpenLine2, TabletOpenLine3})
        WriteAt(TextColumn, row++, TextAttribute, line);
    row++;
    for (std::string_view line : {TabletOneDevice, TabletOneTest})
        WriteAt(TextColumn, row++, TextAttribute, line);
    WriteAt(TextColumn, row + 1, TextAttribute, TabletStopHint);
    WriteAt(2, AddressRow, AddressAttribute, address);
}

// Empties the queue, so that a key giving two codes counts as one press and nothing typed here
// reaches the menu later.
void TakeTypedKeys() {
    while (!KeyQueueEmpty())
        (void)ReadKey();
}

} // namespace

int RunPresenterOnTablet(ChildOutcome& outcome) {
    RunningChild child;
    // Started before the window opens, so a failed start returns with nothing to pop and the
    // caller's outcome untouched.
    if (int error = StartChildProgram(PresenterPath, {"--tablet"}, child); error != 0)
        return error;
    OpenBox(80, 25, 1, 1, 0, 1, 15, TabletWindowTitle);
    WriteAt(2, 2, TextAttribute, TabletStarting);
    bool shown = false, stopping = false;
    while (!ChildEnded(child, 0)) {
        if (!shown) {
            if (std::string address = AddressGiven(child.outcome.output); !address.empty()) {
                ShowAddress(address);
                shown = true;
            }
        }
        if (KeyPressedWithin(WatchMs)) {
            TakeTypedKeys();
            if (!stopping) {
                // A failed send leaves the flag false, and the next key tries again. After a
                // successful one the loop still runs until mab ends, swallowing further keys.
                stopping = SendToChild(child, "\n");
                WriteAt(TextColumn, StatusRow, TextAttribute, TabletStopping);
            }
        }
    }
    PopWindow();
    outcome = child.outcome;
    return 0;
}
