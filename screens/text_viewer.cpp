// The text viewer: counts the lines once, then reads each page again from the file.
#include "screens/text_viewer.h"

#include <algorithm>
#include <string>

#include "formats/text_reader.h"
#include "platform/keyboard.h"
#include "platform/text_screen.h"
#include "screens/results_texts.h"
#include "textui/dialogs.h"
#include "textui/window_stack.h"

namespace {

constexpr std::size_t FileNameLimit = 9;
constexpr int PageLines = 18;
constexpr std::size_t ShownLineLimit = 80;
constexpr int EdgeBeepHz = 50;
constexpr int RefusalHz = 100;
constexpr int HelpColumn = 15;

struct Viewer {
    std::string fileName;
    int lineCount = 0;
    int firstShown = 1; // counted from 1
};

int CountLines(TextReader& reader) {
    int count = 0;
    std::string_view line;
    while (NextTextLine(reader, line, ShownLineLimit))
        ++count;
    return count;
}

// The page is read anew each time: the viewer keeps no text in memory.
IoResult ShowPage(const Viewer& viewer) {
    ClearWindow();
    TextReader reader;
    if (IoResult opened = OpenTextFile(reader, viewer.fileName); opened != IoOk)
        return opened;
    std::string_view line;
    for (int n = 1; n < viewer.firstShown; ++n)
        NextTextLine(reader, line, ShownLineLimit);
    int last = std::min(viewer.firstShown + PageLines - 1, viewer.lineCount);
    for (int n = viewer.firstShown; n <= last && NextTextLine(reader, line, ShownLineLimit); ++n) {
        WriteText(line);
        WriteText("\r\n");
    }
    CloseTextFile(reader);
    return reader.error;
}

// The first line of the last page; 1 when the file fits one page.
int LastFirstShown(const Viewer& viewer) {
    return std::max(1, viewer.lineCount - (PageLines - 1));
}

// Up and Down move the page a line, PgUp and PgDn a page, Home and End to either end; a move
// past an end beeps and the page stays there. False for any other key.
bool MovePage(Viewer& viewer, uint8_t scanCode) {
    int first = viewer.firstShown;
    bool edgeBeeps = true;
    switch (scanCode) {
    case ScanCode::Up:
        first -= 1;
        break;
    case ScanCode::Down:
        first += 1;
        break;
    case ScanCode::PgUp:
        first -= PageLines;
        break;
    case ScanCode::PgDn:
        first += PageLines;
        break;
    case ScanCode::Home:
        first = 1;
        edgeBeeps = false;
        break;
    case ScanCode::End:
        first = LastFirstShown(viewer);
        edgeBeeps = false;
        break;
    default:
        return false;
    }
    const int lastFirst = LastFirstShown(viewer);
    if (first < 1 || first > lastFirst) {
        first = std::clamp(first, 1, lastFirst);
        // Up and Down beep at the edge; a page key only when it could not move at all.
        const bool lineKey = scanCode == ScanCode::Up || scanCode == ScanCode::Down;
        if (edgeBeeps && (lineKey || first == viewer.firstShown))
            Beep(EdgeBeepHz);
    }
    viewer.firstShown = first;
    return true;
}

void DiscardWaitingKeys() {
    while (KeyPressed())
        ReadKey();
}

void CloseViewerWindows() {
    PopWindow(); // the text
    PopWindow(); // the status line
}

// A file that opened but cannot be read is not shown as if it were empty.
void GiveUpUnreadable(const Viewer& viewer, IoResult code) {
    uint8_t key = 0;
    MessageBox(true, key,
               std::string(ReadFailed) + viewer.fileName + std::string(CodeFollows) +
                   std::to_string(IoCode(code)));
    CloseViewerWindows();
}

} // namespace

void ViewTextFile(std::string_view fileName) {
    Viewer viewer;
    viewer.fileName = std::string(fileName.substr(0, FileNameLimit));

    OpenBox(80, 3, 1, 23, 1, 3, 15, "");
    GotoXY(HelpColumn, 1);
    WriteText(ViewerHelp);
    OpenBox(80, 23, 1, 1, 1, 1, 14, "");

    TextReader reader;
    if (IoResult opened = OpenTextFile(reader, viewer.fileName); opened != IoOk) {
        // A directory or a device in the file's place is not a missing file.
        if (opened != IoFileMissing) {
            GiveUpUnreadable(viewer, opened);
            return;
        }
        Alarm(std::string(NoFile) + viewer.fileName);
        // The exit was cancelled: there is nothing to show.
        CloseViewerWindows();
        return;
    }
    viewer.lineCount = CountLines(reader);
    CloseTextFile(reader);
    if (reader.error != IoOk) {
        GiveUpUnreadable(viewer, reader.error);
        return;
    }

    if (IoResult shown = ShowPage(viewer); shown != IoOk) {
        GiveUpUnreadable(viewer, shown);
        return;
    }
    for (;;) {
        DiscardWaitingKeys();
        uint8_t key = ReadKey();
        if (key == KeyCode::Extended) {
            uint8_t scanCode = ReadKey();
            if (MovePage(viewer, scanCode)) {
                if (IoResult shown = ShowPage(viewer); shown != IoOk) {
                    GiveUpUnreadable(viewer, shown);
                    return;
                }
            }
            continue;
        }
        Beep(RefusalHz);
        if (key == KeyCode::Esc) {
            CloseViewerWindows();
            return;
        }
    }
}
