// Text screen and keyboard of the shell on the Win32 console: a screen buffer of its own at
// 80x25, painted from the cell buffer, and key events as the PC's codes.
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include <vector>

#include "common/cp866.h"
#include "platform/backends.h"
#include "platform/keyboard.h"
#include "platform/machine.h"
#include "platform/text_display.h"
#include "platform/text_screen.h"
#include "platform/tones.h"
#include "platform/win32/key_map.h"
#include "platform/win32/start_folder.h"

namespace {

constexpr DWORD SliceMs = 50;
// Key events only: no line editing, no echo, Ctrl+C as a key, no selection by mouse.
constexpr DWORD OwnInputMode = ENABLE_WINDOW_INPUT | ENABLE_EXTENDED_FLAGS;
constexpr SHORT Columns = ScreenColumns, Rows = ScreenRows;

struct {
    bool active = false;
    HANDLE input = INVALID_HANDLE_VALUE;
    HANDLE original = INVALID_HANDLE_VALUE; // the buffer that was active before us
    HANDLE screen = INVALID_HANDLE_VALUE;   // our own 80x25 buffer
    DWORD savedInputMode = 0;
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
    CloseTones();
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
void MeasureConsole(int& columns, int& rows) {
    COORD largest = GetLargestConsoleWindowSize(con.screen);
    columns = largest.X;
    rows = largest.Y;
}

void DrawSizeNotice(const std::vector<std::wstring>& rows) {
    DWORD cells = DWORD(Columns) * DWORD(Rows), written = 0;
    FillConsoleOutputCharacterW(con.screen, L' ', cells, COORD{0, 0}, &written);
    FillConsoleOutputAttribute(con.screen, 0x07, cells, COORD{0, 0}, &written);
    SHORT row = 0;
    for (const std::wstring& text : rows)
        WriteConsoleOutputCharacterW(con.screen, text.c_str(), DWORD(text.size()), COORD{0, row++},
                                     &written);
    SetConsoleCursorPosition(con.screen, COORD{0, row < Rows ? row : SHORT(Rows - 1)});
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

void PaintCells(int column, int row, const Cell* cells, int count) {
    CHAR_INFO shown[ScreenColumns];
    for (int c = 0; c < count; ++c)
        shown[c] = ShownCell(cells[c]);
    SMALL_RECT area = {SHORT(column), SHORT(row), SHORT(column + count - 1), SHORT(row)};
    WriteConsoleOutputW(con.screen, shown, COORD{SHORT(count), 1}, COORD{0, 0}, &area);
}

void ShowCursorAt(int column, int row) {
    SetConsoleCursorPosition(con.screen, COORD{SHORT(column), SHORT(row)});
}

void RestoreScreenSize() {
    SetScreenSize(con.screen);
}

void Present() {
    if (con.active)
        PresentTextScreen();
}

void HandleKeyEvent(const KEY_EVENT_RECORD& key) {
    if (!key.bKeyDown)
        return;
    TypedKey mapped =
        MapWindowsKey(key.wVirtualKeyCode, char32_t(key.uChar.UnicodeChar), key.dwControlKeyState);
    TakeTypedKey(mapped, key.wRepeatCount > 0 ? key.wRepeatCount : 1);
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
            FollowTextDisplaySize();
        }
    }
    return true;
}

void CollectKeys(int waitMs) {
    if (!con.active)
        return;
    if (waitMs < 0) {
        while (KeyQueueEmpty() && !ExitRequestDue()) {
            WaitForSingleObject(con.input, SliceMs);
            CheckStop();
            TakeEvents();
            // The font or the screen may change the size without a size event.
            FollowTextDisplaySize();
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

// Without a sound device a tone is the system's beep, a bell its standard sound.
void BeepForTone(int hz) {
    Beep(DWORD(hz), 100);
}

void Bell() {
    if (!RingToneBell())
        MessageBeep(MB_OK);
}

void TakeConsole() {
    SetConsoleMode(con.input, OwnInputMode);
    SetConsoleActiveScreenBuffer(con.screen);
    con.active = true;
    ForgetShownText();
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
}

bool IsConsole(HANDLE handle) {
    DWORD mode = 0;
    return handle != INVALID_HANDLE_VALUE && GetConsoleMode(handle, &mode) != 0;
}

} // namespace

void InstallTextScreen() {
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
    AttachTextDisplay({
        .measure = MeasureConsole,
        .paint = PaintCells,
        .show = ShowCursorAt,
        .showNotice = DrawSizeNotice,
        .restore = RestoreScreenSize,
    });
    InstallMachine({
        .present = Present,
        .collectKeys = CollectKeys,
        .toneStandIn = BeepForTone,
        .bell = Bell,
        .sleep = SleepMs,
        .suspend = Suspend,
        .resume = Resume,
        .shutdown = Shutdown,
    });
}
