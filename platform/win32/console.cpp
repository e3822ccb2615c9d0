// Text screen, keyboard and speaker of the shell on the Win32 console: a screen buffer of
// its own at 80x25, painted from the cell buffer, and key events as the PC's codes.
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "common/cp866.h"
#include "platform/keyboard.h"
#include "platform/machine.h"
#include "platform/program.h"
#include "platform/size_notice.h"
#include "platform/terminal/terminal.h"
#include "platform/text_screen.h"
#include "platform/win32/key_map.h"
#include "platform/win32/start_folder.h"
#include "platform/win32/tones.h"

namespace {

constexpr DWORD SliceMs = 50;
// Key events only: no line editing, no echo, Ctrl+C as a key, no selection by mouse.
constexpr DWORD OwnInputMode = ENABLE_WINDOW_INPUT | ENABLE_EXTENDED_FLAGS;
constexpr SHORT Columns = ScreenColumns, Rows = ScreenRows;

struct {
    bool active = false;
    bool shownValid = false;
    bool small = false;       // the notice is shown in place of the screen
    bool exitPending = false; // leaving was asked for while small
    HANDLE input = INVALID_HANDLE_VALUE;
    HANDLE original = INVALID_HANDLE_VALUE; // the buffer that was active before us
    HANDLE screen = INVALID_HANDLE_VALUE;   // our own 80x25 buffer
    DWORD savedInputMode = 0;
    Cell shown[ScreenColumns * ScreenRows] = {};
} con = {};

// Set by the control handler (Ctrl+Break, closing the window, logoff), taken by the main
// thread at its next key read or delay.
volatile LONG PendingStop = 0;

void HandBackConsole() {
    if (!con.active)
        return;
    SetConsoleMode(con.input, con.savedInputMode);
    SetConsoleActiveScreenBuffer(con.original);
    con.active = false;
}

void ReleaseConsole() {
    HandBackConsole();
    if (con.screen != INVALID_HANDLE_VALUE) {
        CloseHandle(con.screen);
        con.screen = INVALID_HANDLE_VALUE;
    }
}

BOOL WINAPI OnControlEvent(DWORD event) {
    if (event == CTRL_C_EVENT)
        return TRUE; // a key like any other; it arrives as code 3
    InterlockedExchange(&PendingStop, LONG(event) + 1);
    // The main thread gives the console back and ends the process within a slice; the
    // handler waits for that, since a closing console's process ends once it returns.
    Sleep(1000);
    return TRUE;
}

void CheckStop() {
    LONG stop = InterlockedCompareExchange(&PendingStop, 0, 0);
    if (stop == 0)
        return;
    ReleaseConsole();
    CloseToneAudio();
    // Ctrl+Break ends as an interrupt does on POSIX (128 + 2), closing as a hang-up.
    ExitProcess(UINT(stop == CTRL_BREAK_EVENT + 1 ? 130 : 129));
}

bool SetScreenSize(HANDLE screen) {
    COORD size = {Columns, Rows};
    SMALL_RECT window = {0, 0, SHORT(Columns - 1), SHORT(Rows - 1)};
    // The window must fit in the buffer at every step: shrink the window first when the
    // buffer then shrinks, grow the buffer first when the window then grows.
    if (SetConsoleWindowInfo(screen, TRUE, &window) && SetConsoleScreenBufferSize(screen, size))
        return true;
    return SetConsoleScreenBufferSize(screen, size) && SetConsoleWindowInfo(screen, TRUE, &window);
}

// The largest window the console can show with its font on this screen.
COORD LargestWindow() {
    return GetLargestConsoleWindowSize(con.screen);
}

bool ConsoleBigEnough() {
    COORD largest = LargestWindow();
    return largest.X >= Columns && largest.Y >= Rows;
}

void DrawSizeNotice() {
    COORD largest = LargestWindow();
    DWORD cells = DWORD(Columns) * DWORD(Rows), written = 0;
    FillConsoleOutputCharacterW(con.screen, L' ', cells, COORD{0, 0}, &written);
    FillConsoleOutputAttribute(con.screen, 0x07, cells, COORD{0, 0}, &written);
    SHORT row = 0;
    for (const std::wstring& text : SizeNoticeRows(largest.X, largest.Y, con.exitPending))
        WriteConsoleOutputCharacterW(con.screen, text.c_str(), DWORD(text.size()), COORD{0, row++},
                                     &written);
    SetConsoleCursorPosition(con.screen, COORD{0, row < Rows ? row : SHORT(Rows - 1)});
}

// Asked for with Esc while the screen cannot be shown: the program leaves at once when
// that needs no question, else the question waits until the console is large again.
void RequestExitWhileSmall() {
    if (!ExitRequest.leave)
        HaltProgram(0);
    if (ExitRequest.asksFirst && ExitRequest.asksFirst()) {
        con.exitPending = true;
        DrawSizeNotice();
        return;
    }
    ExitRequest.leave();
}

CHAR_INFO ShownCell(const Cell& cell) {
    CHAR_INFO shown = {};
    char32_t code = Cp866GlyphToUnicode(cell.ch);
    shown.Char.UnicodeChar = code == 0 ? L' ' : wchar_t(code);
    // The console's attribute bits are the PC's, except that bit 7 brightens the
    // background instead of blinking: blinking text is shown steady.
    shown.Attributes = WORD(cell.attr & 0x7F);
    return shown;
}

void PaintRow(int row) {
    CHAR_INFO cells[ScreenColumns];
    for (int c = 0; c < ScreenColumns; ++c) {
        cells[c] = ShownCell(CellAt(c, row));
        con.shown[row * ScreenColumns + c] = CellAt(c, row);
    }
    SMALL_RECT area = {0, SHORT(row), SHORT(Columns - 1), SHORT(row)};
    WriteConsoleOutputW(con.screen, cells, COORD{Columns, 1}, COORD{0, 0}, &area);
}

bool RowChanged(int row) {
    for (int c = 0; c < ScreenColumns; ++c) {
        const Cell& cell = CellAt(c, row);
        const Cell& last = con.shown[row * ScreenColumns + c];
        if (last.ch != cell.ch || last.attr != cell.attr)
            return true;
    }
    return false;
}

void Present() {
    if (!con.active)
        return;
    if (con.small) {
        DrawSizeNotice();
        return;
    }
    for (int r = 0; r < ScreenRows; ++r)
        if (!con.shownValid || RowChanged(r))
            PaintRow(r);
    con.shownValid = true;
    int x = TextWindow.left + TextWindow.cursorColumn - 1;
    int y = TextWindow.top + TextWindow.cursorRow - 1;
    COORD cursor = {SHORT(x < ScreenColumns ? x : ScreenColumns - 1),
                    SHORT(y < ScreenRows ? y : ScreenRows - 1)};
    SetConsoleCursorPosition(con.screen, cursor);
}

void HandleKeyEvent(const KEY_EVENT_RECORD& key) {
    if (!key.bKeyDown)
        return;
    WindowsKey mapped =
        MapWindowsKey(key.wVirtualKeyCode, char32_t(key.uChar.UnicodeChar), key.dwControlKeyState);
    if (!mapped.valid)
        return;
    // While the console is too small only Esc is taken, as a request to leave.
    if (con.small) {
        if (!mapped.extended && mapped.code == KeyCode::Esc)
            RequestExitWhileSmall();
        return;
    }
    for (WORD n = 0; n < (key.wRepeatCount > 0 ? key.wRepeatCount : 1); ++n) {
        if (mapped.extended)
            PushExtendedKey(mapped.code);
        else
            PushKeyCode(mapped.code);
    }
}

// The screen comes back whole once the console holds it again, with the question about
// leaving if one was asked for meanwhile. The font or the screen may change the size
// without a size event, so it is looked at while waiting too.
void FollowConsoleSize() {
    bool wasSmall = con.small;
    con.small = !ConsoleBigEnough();
    if (con.small) {
        if (!wasSmall)
            DrawSizeNotice();
        return;
    }
    if (!wasSmall)
        return;
    SetScreenSize(con.screen);
    con.shownValid = false;
    Present();
    if (con.exitPending) {
        con.exitPending = false;
        ExitRequest.leave();
        Present(); // cancelled: the screen as the question left it
    }
}

// Takes the events waiting now; false when there were none.
bool TakeEvents() {
    DWORD count = 0;
    if (!GetNumberOfConsoleInputEvents(con.input, &count) || count == 0)
        return false;
    INPUT_RECORD records[64];
    if (!ReadConsoleInputW(con.input, records, 64, &count))
        return false;
    for (DWORD i = 0; i < count; ++i) {
        const INPUT_RECORD& record = records[i];
        if (record.EventType == KEY_EVENT) {
            HandleKeyEvent(record.Event.KeyEvent);
        } else if (record.EventType == WINDOW_BUFFER_SIZE_EVENT) {
            FollowConsoleSize();
        }
    }
    return true;
}

void CollectKeys(int waitMs) {
    if (!con.active)
        return;
    if (waitMs < 0) {
        while (KeyQueueEmpty()) {
            WaitForSingleObject(con.input, SliceMs);
            CheckStop();
            TakeEvents();
            FollowConsoleSize();
        }
    } else if (waitMs > 0) {
        WaitForSingleObject(con.input, DWORD(waitMs));
        CheckStop();
    }
    // Take whatever else is already typed, so the queue holds the typeahead.
    while (TakeEvents()) {
    }
}

void SleepMs(int ms) {
    for (int left = ms; left > 0; left -= int(SliceMs)) {
        Sleep(DWORD(left < int(SliceMs) ? left : int(SliceMs)));
        CheckStop();
    }
}

void StartTone(int hz) {
    if (!StartSquareTone(hz))
        Beep(DWORD(hz), 100);
}

void TakeConsole() {
    SetConsoleMode(con.input, OwnInputMode);
    SetConsoleActiveScreenBuffer(con.screen);
    con.active = true;
    con.shownValid = false;
}

void Suspend() {
    HandBackConsole();
}

void Resume() {
    TakeConsole();
    Present();
}

void Shutdown() {
    ReleaseConsole();
    CloseToneAudio();
}

bool IsConsole(HANDLE handle) {
    DWORD mode = 0;
    return handle != INVALID_HANDLE_VALUE && GetConsoleMode(handle, &mode) != 0;
}

} // namespace

void InstallTerminal() {
    EnterWorkingFolder();
    con.input = GetStdHandle(STD_INPUT_HANDLE);
    con.original = GetStdHandle(STD_OUTPUT_HANDLE);
    if (!IsConsole(con.input) || !IsConsole(con.original)) {
        std::fprintf(stderr, "tavmain: standard input and output must be a terminal\n");
        std::exit(1);
    }
    GetConsoleMode(con.input, &con.savedInputMode);
    con.screen =
        CreateConsoleScreenBuffer(GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                  nullptr, CONSOLE_TEXTMODE_BUFFER, nullptr);
    if (con.screen == INVALID_HANDLE_VALUE) {
        std::fprintf(stderr, "tavmain: cannot open a console screen (error %lu)\n", GetLastError());
        std::exit(1);
    }
    SetConsoleCtrlHandler(OnControlEvent, TRUE);
    SetScreenSize(con.screen);
    TakeConsole();
    con.small = !ConsoleBigEnough();
    if (con.small)
        DrawSizeNotice();
    InstallMachine({
        .present = Present,
        .collectKeys = CollectKeys,
        .startTone = StartTone,
        .stopTone = StopSquareTone,
        .bell = RingBell,
        .sleep = SleepMs,
        .suspend = Suspend,
        .resume = Resume,
        .shutdown = Shutdown,
    });
}
