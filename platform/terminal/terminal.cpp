// Text screen, keyboard and speaker of the shell on a real terminal.
#include "platform/terminal/terminal.h"

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <langinfo.h>
#include <locale.h>
#include <ncursesw/curses.h>
#include <unistd.h>

#include "common/cp866.h"
#include "platform/keyboard.h"
#include "platform/machine.h"
#include "platform/sdl/audio.h"
#include "platform/terminal/key_map.h"
#include "platform/text_screen.h"

namespace {

constexpr int SliceMs = 50;
// PC colour number to curses colour, for the eight base colours.
constexpr short CursesColour[8] = {COLOR_BLACK, COLOR_BLUE,    COLOR_GREEN,  COLOR_CYAN,
                                   COLOR_RED,   COLOR_MAGENTA, COLOR_YELLOW, COLOR_WHITE};

struct {
    bool active = false;
    bool sixteenColours = false;
    bool shownValid = false;
    Cell shown[ScreenColumns * ScreenRows] = {};
    int savedStderr = -1;
} term = {};

volatile sig_atomic_t PendingSignal = 0;

void OnTerminationSignal(int signal) {
    PendingSignal = signal;
}

void HideStderr() {
    // Nothing may reach the screen behind curses' back (sound libraries report there).
    if (term.savedStderr >= 0 || !isatty(STDERR_FILENO))
        return;
    term.savedStderr = dup(STDERR_FILENO);
    int null = open("/dev/null", O_WRONLY);
    if (null >= 0) {
        dup2(null, STDERR_FILENO);
        close(null);
    }
}

void ShowStderr() {
    if (term.savedStderr < 0)
        return;
    dup2(term.savedStderr, STDERR_FILENO);
    close(term.savedStderr);
    term.savedStderr = -1;
}

void ReleaseTerminal() {
    if (!term.active)
        return;
    endwin();
    term.active = false;
    ShowStderr();
}

void CheckSignal() {
    if (PendingSignal == 0)
        return;
    int signal = PendingSignal;
    ReleaseTerminal();
    CloseToneAudio();
    std::_Exit(128 + signal);
}

void InitColourPairs() {
    term.sixteenColours = COLORS >= 16 && COLOR_PAIRS > 128;
    for (int bg = 0; bg < 8; ++bg) {
        for (int fg = 0; fg < 16; ++fg) {
            if (term.sixteenColours) {
                short colour = short(CursesColour[fg & 7] + (fg & 8));
                init_pair(short(bg * 16 + fg + 1), colour, CursesColour[bg]);
            } else if (fg < 8 && bg * 8 + fg > 0 && bg * 8 + fg < COLOR_PAIRS) {
                init_pair(short(bg * 8 + fg), CursesColour[fg], CursesColour[bg]);
            }
        }
    }
}

void CellLook(uint8_t attr, short& pair, attr_t& flags) {
    int fg = attr & 15;
    int bg = (attr >> 4) & 7;
    flags = (attr & 0x80) ? A_BLINK : A_NORMAL;
    if (term.sixteenColours) {
        pair = short(bg * 16 + fg + 1);
    } else {
        pair = short(bg * 8 + (fg & 7));
        if (fg & 8)
            flags |= A_BOLD;
    }
}

void PaintCell(int column0, int row0, const Cell& cell) {
    char32_t code = Cp866GlyphToUnicode(cell.ch);
    wchar_t text[2] = {code == 0 ? L' ' : wchar_t(code), L'\0'};
    short pair = 0;
    attr_t flags = A_NORMAL;
    CellLook(cell.attr, pair, flags);
    cchar_t shown;
    setcchar(&shown, text, flags, pair, nullptr);
    mvadd_wch(row0, column0, &shown);
}

bool TerminalBigEnough() {
    return COLS >= ScreenColumns && LINES >= ScreenRows;
}

// A terminal smaller than the PC screen gets a plain notice until it is enlarged.
void WaitForBigEnoughTerminal() {
    while (!TerminalBigEnough()) {
        erase();
        mvprintw(0, 0, "tavmain needs a terminal of at least 80x25 (now %dx%d).", COLS, LINES);
        mvprintw(1, 0, "Enlarge the window, or press Esc to quit.");
        refresh();
        timeout(SliceMs);
        int key = getch();
        CheckSignal();
        if (key == 27) {
            ReleaseTerminal();
            std::fprintf(stderr, "tavmain: the terminal is smaller than 80x25\n");
            std::exit(1);
        }
    }
    term.shownValid = false;
    clear();
}

void Present() {
    if (!term.active)
        return;
    for (int r = 0; r < ScreenRows; ++r) {
        for (int c = 0; c < ScreenColumns; ++c) {
            const Cell& cell = CellAt(c, r);
            Cell& last = term.shown[r * ScreenColumns + c];
            if (term.shownValid && last.ch == cell.ch && last.attr == cell.attr)
                continue;
            PaintCell(c, r, cell);
            last = cell;
        }
    }
    term.shownValid = true;
    int x = TextWindow.left + TextWindow.cursorColumn - 1;
    int y = TextWindow.top + TextWindow.cursorRow - 1;
    move(y < ScreenRows ? y : ScreenRows - 1, x < ScreenColumns ? x : ScreenColumns - 1);
    refresh();
}

void HandleCursesKey(int key) {
    if (key == KEY_RESIZE) {
        WaitForBigEnoughTerminal();
        Present();
        return;
    }
    TerminalKey mapped = MapCursesKey(key);
    if (mapped.extended)
        PushExtendedKey(mapped.code);
    else if (mapped.valid)
        PushKeyCode(mapped.code);
}

void HandleCharacter(wint_t ch) {
    TerminalKey mapped = MapTypedCharacter(char32_t(ch));
    if (mapped.valid)
        PushKeyCode(mapped.code);
}

// Reads one key event within timeoutMs; false when none came.
bool ReadOneEvent(int timeoutMs) {
    timeout(timeoutMs);
    wint_t ch = 0;
    int kind = get_wch(&ch);
    CheckSignal();
    if (kind == KEY_CODE_YES)
        HandleCursesKey(int(ch));
    else if (kind == OK)
        HandleCharacter(ch);
    return kind != ERR;
}

void CollectKeys(int waitMs) {
    if (!term.active)
        return;
    if (waitMs < 0) {
        while (KeyQueueEmpty())
            ReadOneEvent(SliceMs);
    } else if (waitMs > 0) {
        ReadOneEvent(waitMs);
    }
    // Take whatever else is already typed, so the queue holds the typeahead.
    while (ReadOneEvent(0)) {
    }
}

void Sleep(int ms) {
    for (int left = ms; left > 0; left -= SliceMs) {
        napms(left < SliceMs ? left : SliceMs);
        CheckSignal();
    }
}

void StartTone(int hz) {
    if (!StartSquareTone(hz) && term.active)
        beep();
}

void Bell() {
    if (term.active)
        beep();
}

void TakeTerminal() {
    initscr();
    raw();
    noecho();
    nonl();
    keypad(stdscr, TRUE);
    intrflush(stdscr, FALSE);
    set_escdelay(25);
    if (has_colors()) {
        start_color();
        InitColourPairs();
    }
    term.active = true;
    term.shownValid = false;
    HideStderr();
    WaitForBigEnoughTerminal();
}

void Suspend() {
    if (!term.active)
        return;
    def_prog_mode();
    ReleaseTerminal();
}

void Resume() {
    reset_prog_mode();
    term.active = true;
    HideStderr();
    clearok(curscr, TRUE);
    term.shownValid = false;
    Present();
}

void Shutdown() {
    ReleaseTerminal();
    CloseToneAudio();
}

void UseUtf8Locale() {
    setlocale(LC_ALL, "");
    if (std::strcmp(nl_langinfo(CODESET), "UTF-8") != 0)
        setlocale(LC_ALL, "C.UTF-8");
}

void CatchTerminationSignals() {
    struct sigaction action = {};
    action.sa_handler = OnTerminationSignal;
    sigemptyset(&action.sa_mask);
    for (int signal : {SIGTERM, SIGHUP, SIGINT, SIGQUIT})
        sigaction(signal, &action, nullptr);
}

} // namespace

void InstallTerminal() {
    if (!isatty(STDIN_FILENO) || !isatty(STDOUT_FILENO)) {
        std::fprintf(stderr, "tavmain: standard input and output must be a terminal\n");
        std::exit(1);
    }
    UseUtf8Locale();
    CatchTerminationSignals();
    TakeTerminal();
    InstallMachine({
        .present = Present,
        .collectKeys = CollectKeys,
        .startTone = StartTone,
        .stopTone = StopSquareTone,
        .bell = Bell,
        .sleep = Sleep,
        .suspend = Suspend,
        .resume = Resume,
        .shutdown = Shutdown,
    });
}
