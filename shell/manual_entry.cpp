// Manual entry of counts: a 16-column grid of liked and disliked counts, the sign of each
// column under it, digits and arrows to edit, End to record them in the choice-count file.
#include "shell/manual_entry.h"

#include <cstdint>
#include <string>

#include "common/factors.h"
#include "common/file_messages.h"
#include "formats/choice_count_file.h"
#include "method/sign_table.h"
#include "platform/keyboard.h"
#include "platform/text_screen.h"
#include "shell/entry_texts.h"
#include "shell/exam_state.h"
#include "textui/dialogs.h"
#include "textui/window_stack.h"

namespace {

constexpr int GridColumns = 16;
constexpr int CountCount = 32;
// A factor's liked and disliked counts of one round share its portraits.
constexpr int ColumnLimit = FactorPortraits;
// Wide enough for the longest sign ("+!!!") under the last column without touching the
// inside's last cell, where a write would scroll the window.
constexpr int BoxWidth = 69;
constexpr int SignFieldWidth = 4;
constexpr int LikedRow = 1, NamesRow = 2, DislikedRow = 3, SignRow = 5;
constexpr uint8_t Bell = 7;

constexpr int CountColumn(int index) {
    return 4 * (index / 2) + 3;
}
constexpr int CountRow(int index) {
    return index % 2 == 0 ? LikedRow : DislikedRow;
}

void DrawGridFrame() {
    SetColors(3, 15);
    for (int c = 0; c < GridColumns; ++c) {
        GotoXY(4 * c + 2, LikedRow);
        WriteChar('+');
        GotoXY(4 * c + 2, DislikedRow);
        WriteChar('-');
    }
    for (int c = 0; c < GridColumns; ++c) {
        // Main-round names in yellow, comparative-round names in light magenta.
        SetColors(3, c < FactorCount ? 14 : 13);
        GotoXY(4 * c + 3, NamesRow);
        WriteText(FactorNames[c % FactorCount]);
    }
}

void DrawCounts(const ChoiceCounts& counts, int selected) {
    for (int i = 0; i < CountCount; ++i) {
        if (i == selected)
            SetColors(4, 0);
        else
            SetColors(3, 15);
        GotoXY(CountColumn(i), CountRow(i));
        WriteText(std::to_string(counts[i]));
    }
}

void DrawSigns(const ChoiceCounts& counts) {
    SetColors(3, 0);
    for (int c = 0; c < GridColumns; ++c) {
        GotoXY(4 * c + 3, SignRow);
        WriteText(std::string(SignFieldWidth, ' '));
        GotoXY(4 * c + 3, SignRow);
        WriteText(LookUpSign(counts[2 * c], counts[2 * c + 1]));
    }
}

// Sets the selected count unless its column would exceed the limit; then the message box
// may hand back a key typed meanwhile, which becomes the code being handled.
void EnterDigit(ChoiceCounts& counts, int selected, uint8_t& code) {
    int value = code - '0';
    if (value + counts[selected ^ 1] > ColumnLimit) {
        MessageBox(false, code, WrongCountMessage);
        return;
    }
    counts[selected] = int16_t(value);
}

void MoveOrRing(int& selected, uint8_t code) {
    switch (code) {
    case ScanCode::Left:
        if (selected > 1)
            selected -= 2;
        break;
    case ScanCode::Right:
        if (selected < CountCount - 2)
            selected += 2;
        break;
    case ScanCode::Up:
        if (selected % 2 == 1)
            selected -= 1;
        break;
    case ScanCode::Down:
        if (selected % 2 == 0)
            selected += 1;
        break;
    case ScanCode::End:
        break;
    default:
        WriteChar(Bell);
        break;
    }
}

// Edits until End (true) or, once a write has failed, until Esc (false).
bool EditCounts(ChoiceCounts& counts, int& selected, bool escLeaves) {
    uint8_t code = 0;
    for (;;) {
        DrawCounts(counts, selected);
        DrawSigns(counts);
        code = ReadKey();
        if (code == KeyCode::Extended)
            code = ReadKey();
        else if (code == KeyCode::Esc && escLeaves)
            return false;
        if (code >= '0' && code <= '0' + ColumnLimit)
            EnterDigit(counts, selected, code);
        else
            MoveOrRing(selected, code);
        if (code == ScanCode::End)
            return true;
    }
}

// A file that cannot be written is shown with its code; the counts stay in the grid.
bool RecordCounts(const ChoiceCounts& counts) {
    IoResult result = WriteChoiceCountFile(counts);
    if (result == IoOk)
        return true;
    uint8_t key = 0;
    MessageBox(true, key,
               FileFailureText(CountsNotWrittenMessage, result) +
                   std::string(CountsNotWrittenChoice));
    return false;
}

} // namespace

bool EnterCountsManually() {
    OpenBox(BoxWidth, 7, 7, 12, 0, 3, 12, CountsWindowTitle);
    DrawGridFrame();
    // The examination's counts change only once the typed ones are on disk.
    ChoiceCounts counts = {};
    int selected = 0;
    bool recorded = false;
    for (bool failedBefore = false; !recorded; failedBefore = true) {
        if (!EditCounts(counts, selected, failedBefore))
            break;
        recorded = RecordCounts(counts);
    }
    if (recorded)
        ExamState.Counts = counts;
    PopWindow();
    return recorded;
}
