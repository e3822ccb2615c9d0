// Text screen, keyboard and speaker of the shell on a real terminal.

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <langinfo.h>
#include <locale.h>
#include <ncursesw/curses.h>
#include <poll.h>
#include <string>
#include <termios.h>
#include <time.h>
#include <unistd.h>
#include <vector>

#include "common/cp866.h"
#include "platform/backends.h"
#include "platform/keyboard.h"
#include "platform/machine.h"
#include "platform/speaker.h"
#include "platform/terminal/escape_sequence.h"
#include "platform/terminal/key_map.h"
#include "platform/text_display.h"
#include "platform/text_screen.h"
#include "platform/tones.h"

namespace {

// PC colour number to curses colour, for the eight base colours.
constexpr short CursesColour[8] = {COLOR_BLACK, COLOR_BLUE,    COLOR_GREEN,  COLOR_CYAN,
                                   COLOR_RED,   COLOR_MAGENTA, COLOR_YELLOW, COLOR_WHITE};

struct {
    bool active = false;
    bool sixteenColours = false;
    int savedStderr = -1;
} term = {};

volatile sig_atomic_t PendingSignal = 0;
// A signal writes a byte here, so a wait in poll wakes for it even when it comes just
// before the wait begins.
int WakePipe[2] = {-1, -1};
struct sigaction CursesResize = {};

void WakeWaiter() {
    int saved = errno;
    if (WakePipe[1] >= 0) {
        // A full pipe already holds a wake-up.
        [[maybe_unused]] ssize_t ignored = write(WakePipe[1], "", 1);
    }
    errno = saved;
}

// Set while curses owns the terminal: a termination signal then restores it on the spot.
volatile sig_atomic_t TerminalTaken = 0;

// What the handler needs to hand the terminal back with async-signal-safe calls only: the
// modes the terminal had before curses, and the bytes that leave the program's screen.
struct {
    termios modes = {};
    bool modesSaved = false;
    char leave[256] = {};
    std::size_t leaveLength = 0;
    int savedStderr = -1;
} exitPath = {};

void AppendCapability(std::string& bytes, const char* name) {
    const char* value = tigetstr(name);
    // -1 marks a capability the terminal cancels.
    if (value != nullptr && reinterpret_cast<intptr_t>(value) != -1)
        bytes += value;
}

// CAN first: it ends any escape sequence that the signal cut off half-way.
void PrepareExitPath() {
    std::string bytes = "\x18";
    for (const char* name : {"sgr0", "cnorm", "rmkx", "rmcup"})
        AppendCapability(bytes, name);
    exitPath.leaveLength = std::min(bytes.size(), sizeof exitPath.leave);
    std::memcpy(exitPath.leave, bytes.data(), exitPath.leaveLength);
}

// Acted on at once, even in the middle of long work: the terminal is handed back and the
// program ends. Around a child program it waits until the shell takes the terminal again.
void OnTerminationSignal(int signal) {
    PendingSignal = signal;
    WakeWaiter();
    if (!TerminalTaken)
        return;
    if (exitPath.modesSaved)
        tcsetattr(STDIN_FILENO, TCSADRAIN, &exitPath.modes);
    for (std::size_t done = 0; done < exitPath.leaveLength;) {
        ssize_t n = write(STDOUT_FILENO, exitPath.leave + done, exitPath.leaveLength - done);
        if (n <= 0)
            break;
        done += std::size_t(n);
    }
    if (exitPath.savedStderr >= 0)
        dup2(exitPath.savedStderr, STDERR_FILENO);
    _exit(128 + signal);
}

// curses notes the new size in its own handler; the wait then wakes to fetch KEY_RESIZE.
void OnResize(int signal) {
    if (CursesResize.sa_handler != SIG_DFL && CursesResize.sa_handler != SIG_IGN)
        CursesResize.sa_handler(signal);
    WakeWaiter();
}

void OpenWakePipe() {
    if (WakePipe[0] < 0 && pipe2(WakePipe, O_CLOEXEC | O_NONBLOCK) < 0)
        WakePipe[0] = WakePipe[1] = -1;
}

void DrainWakePipe() {
    char bytes[64];
    while (WakePipe[0] >= 0 && read(WakePipe[0], bytes, sizeof bytes) > 0) {
    }
}

// Sleeps until the keyboard has input, a signal came, or timeoutMs passed (never when < 0).
// A terminal that has gone away counts as a hang-up signal.
void WaitForInput(bool keyboard, int timeoutMs) {
    pollfd ends[2] = {{keyboard ? STDIN_FILENO : -1, POLLIN, 0}, {WakePipe[0], POLLIN, 0}};
    if (poll(ends, 2, timeoutMs) > 0 && (ends[0].revents & (POLLHUP | POLLERR | POLLNVAL)))
        PendingSignal = SIGHUP;
    DrainWakePipe();
}

int64_t NowMs() {
    timespec now = {};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return int64_t(now.tv_sec) * 1000 + now.tv_nsec / 1000000;
}

void HideStderr() {
    // Nothing may reach the screen behind curses' back (sound libraries report there).
    if (term.savedStderr >= 0 || !isatty(STDERR_FILENO))
        return;
    term.savedStderr = dup(STDERR_FILENO);
    exitPath.savedStderr = term.savedStderr;
    int null = open("/dev/null", O_WRONLY);
    if (null >= 0) {
        dup2(null, STDERR_FILENO);
        close(null);
    }
}

void ShowStderr() {
    if (term.savedStderr < 0)
        return;
    exitPath.savedStderr = -1;
    dup2(term.savedStderr, STDERR_FILENO);
    close(term.savedStderr);
    term.savedStderr = -1;
}

void ReleaseTerminal() {
    if (!term.active)
        return;
    TerminalTaken = 0;
    endwin();
    term.active = false;
    ShowStderr();
}

void CheckSignal() {
    if (PendingSignal == 0)
        return;
    int signal = PendingSignal;
    ReleaseTerminal();
    CloseTones();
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

void PaintCells(int column0, int row0, const Cell* cells, int count) {
    for (int i = 0; i < count; ++i)
        PaintCell(column0 + i, row0, cells[i]);
}

void ShowPainted(int column0, int row0) {
    move(row0, column0);
    refresh();
}

void MeasureTerminal(int& columns, int& rows) {
    columns = COLS;
    rows = LINES;
}

void DrawSizeNotice(const std::vector<std::wstring>& rows) {
    attrset(A_NORMAL);
    erase();
    int row = 0;
    for (const std::wstring& text : rows)
        mvaddnwstr(row++, 0, text.c_str(), int(text.size()));
    refresh();
}

void ClearTerminal() {
    clear();
}

void Present() {
    if (term.active)
        PresentTextScreen();
}

void HandleCursesKey(int key) {
    if (key == KEY_RESIZE)
        FollowTextDisplaySize();
    else if (TypedKey typed = MapCursesKey(key); typed.valid)
        TakeTypedKey(typed);
    else if (const char* name = keyname(key))
        TakeTypedKey(MapCursesKeyName(name));
}

void HandleCharacter(wint_t ch) {
    TakeTypedKey(MapTypedCharacter(char32_t(ch)));
}

// The bytes of one sequence come together; a slow line may space them a little.
constexpr int SequenceByteWaitMs = 25;
// Longer than any key's sequence: what is still unfinished then is no key.
constexpr std::size_t SequenceLimit = 16;

// An Esc with a character right behind it is how a terminal sends Alt with that key, and an
// Esc with "[" or "O" begins a key's escape sequence, read by its form whatever TERM says; a
// sequence that stands for no key is dropped whole with the bell. A lone Esc is Esc once the
// escape delay has passed.
void HandleEscape() {
    std::string sequence;
    SequenceParse parse;
    wint_t next = 0;
    int kind = ERR;
    for (;;) {
        timeout(sequence.empty() ? 0 : SequenceByteWaitMs);
        kind = get_wch(&next);
        bool sequenceByte = kind == OK && next < 0x80 && sequence.size() < SequenceLimit;
        if (sequenceByte)
            sequence += char(next);
        parse = ParseEscapeSequence(sequence);
        if (!sequenceByte || parse.end != SequenceEnd::Incomplete)
            break;
    }
    if (parse.end == SequenceEnd::Key) {
        TakeTypedKey(parse.key);
        return;
    }
    // Alt with a capital O sends what begins an SS3 sequence, and nothing after it.
    if (sequence == "O" && kind == ERR) {
        TakeTypedKey(MapAltKey(U'O'));
        return;
    }
    if (!sequence.empty() && parse.end != SequenceEnd::NotSequence) {
        // Unknown, or cut off: nothing of it is typed.
        SoundBell();
        if (kind == KEY_CODE_YES)
            HandleCursesKey(int(next));
        return;
    }
    // Esc and the terminal's Backspace is Alt+Backspace, whichever form curses gave it.
    if (kind == KEY_CODE_YES && next == KEY_BACKSPACE) {
        TakeTypedKey(AltKey(KeyCode::Backspace));
        return;
    }
    TypedKey alt = kind == OK ? MapAltKey(char32_t(next)) : TypedKey{};
    if (alt.valid) {
        TakeTypedKey(alt);
        return;
    }
    TakeTypedKey(CharacterKey(KeyCode::Esc));
    if (kind == KEY_CODE_YES)
        HandleCursesKey(int(next));
    else if (kind == OK)
        HandleCharacter(next);
}

// Reads one key event within timeoutMs; false when none came.
bool ReadOneEvent(int timeoutMs) {
    timeout(timeoutMs);
    wint_t ch = 0;
    int kind = get_wch(&ch);
    CheckSignal();
    if (kind == KEY_CODE_YES)
        HandleCursesKey(int(ch));
    else if (kind == OK && ch == KeyCode::Esc)
        HandleEscape();
    else if (kind == OK)
        HandleCharacter(ch);
    return kind != ERR;
}

// Waits in poll, not in curses: an idle shell wakes only for a key or a signal.
void CollectKeys(int waitMs) {
    if (!term.active)
        return;
    if (waitMs < 0) {
        while (KeyQueueEmpty() && !ExitRequestDue()) {
            if (!ReadOneEvent(0)) {
                WaitForInput(true, -1);
                CheckSignal();
            }
        }
    } else if (waitMs > 0 && !ReadOneEvent(0)) {
        WaitForInput(true, waitMs);
        CheckSignal();
    }
    // Take whatever else is already typed, so the queue holds the typeahead.
    while (ReadOneEvent(0)) {
    }
}

// Keys typed meanwhile stay unread; a termination signal ends the wait and the program.
void Sleep(int ms) {
    const int64_t end = NowMs() + ms;
    for (int64_t left = ms; left > 0; left = end - NowMs()) {
        WaitForInput(false, int(left));
        CheckSignal();
    }
}

void Bell() {
    if (term.active)
        beep();
}

// Without a sound device a tone is the terminal's bell.
void BellForTone(int /*hz*/) {
    Bell();
}

// After initscr, which puts its own handler in place.
void CatchResizes() {
    struct sigaction action = {};
    action.sa_handler = OnResize;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    struct sigaction previous = {};
    sigaction(SIGWINCH, &action, &previous);
    if (previous.sa_handler != OnResize)
        CursesResize = previous;
}

void TakeTerminal() {
    exitPath.modesSaved = tcgetattr(STDIN_FILENO, &exitPath.modes) == 0;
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
    PrepareExitPath();
    HideStderr();
    TerminalTaken = 1;
    CatchResizes();
    AttachTextDisplay({
        .measure = MeasureTerminal,
        .paint = PaintCells,
        .show = ShowPainted,
        .showNotice = DrawSizeNotice,
        .restore = ClearTerminal,
    });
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
    TerminalTaken = 1;
    // A signal that came while the child ran is acted on now.
    CheckSignal();
    clearok(curscr, TRUE);
    ForgetShownText();
    Present();
}

void Shutdown() {
    ReleaseTerminal();
}

void UseUtf8Locale() {
    // What the locale comes to is read back from the codeset, not from these results.
    (void)setlocale(LC_ALL, "");
    if (std::strcmp(nl_langinfo(CODESET), "UTF-8") != 0)
        (void)setlocale(LC_ALL, "C.UTF-8");
}

void CatchTerminationSignals() {
    struct sigaction action = {};
    action.sa_handler = OnTerminationSignal;
    sigemptyset(&action.sa_mask);
    for (int signal : {SIGTERM, SIGHUP, SIGINT, SIGQUIT})
        sigaction(signal, &action, nullptr);
    // A file size limit makes a write fail with its code (27) instead of ending the shell.
    // signal() fails only for a number that is no signal.
    (void)signal(SIGXFSZ, SIG_IGN);
}

} // namespace

void InstallTextScreen() {
    if (!isatty(STDIN_FILENO) || !isatty(STDOUT_FILENO)) {
        std::fprintf(stderr, "tavmain: standard input and output must be a terminal\n");
        std::exit(1);
    }
    UseUtf8Locale();
    OpenWakePipe();
    CatchTerminationSignals();
    TakeTerminal();
    InstallMachine({
        .present = Present,
        .collectKeys = CollectKeys,
        .toneStandIn = BellForTone,
        .bell = Bell,
        .sleep = Sleep,
        .suspend = Suspend,
        .resume = Resume,
        .shutdown = Shutdown,
    });
}
