"""Drives a real program in tmux at 80x25 and reads its screen back as cells with PC colours."""
import atexit
import os
import re
import shutil
import subprocess
import sys
import tempfile
import time

# tmux reports curses colour numbers; the PC numbers them differently.
PC_OF_CURSES = [0, 4, 2, 6, 1, 5, 3, 7]
SGR = re.compile(r"\x1b\[([0-9;]*)m")
XTERM_HOME_END = {"Home": ("1b", "5b", "48"), "End": ("1b", "5b", "46")}


class Cell:
    __slots__ = ("ch", "fg", "bg", "blink")

    def __init__(self, ch, fg, bg, blink):
        self.ch, self.fg, self.bg, self.blink = ch, fg, bg, blink

    @property
    def attr(self):
        return (0x80 if self.blink else 0) | (self.bg << 4) | self.fg


# What this process made and must not leave behind, however the test ends: tmux servers
# (with the program still running in them) and working directories (each holds a copy of
# the programs). TAV_E2E_KEEP=1 keeps the directories to look at after a failure.
CREATOR = os.getpid()
SERVERS = []
WORK_DIRS = []


def clean_up():
    if os.getpid() != CREATOR:
        return
    for server in SERVERS:
        try:
            subprocess.run(["tmux", "-L", server.socket, "-f", "/dev/null", "kill-server"],
                           env=server.env, capture_output=True, check=False)
        except OSError:
            pass
    if not os.environ.get("TAV_E2E_KEEP"):
        for path in WORK_DIRS:
            shutil.rmtree(path, ignore_errors=True)


atexit.register(clean_up)


class Tmux:
    """One private tmux server with one 80x25 session running a command."""

    def __init__(self, command, cwd, env=None, width=80, height=25):
        self.socket = "tav-e2e-%d-%d" % (os.getpid(), int(time.time() * 1000) % 100000)
        self.cwd = cwd
        full_env = dict(os.environ)
        full_env.update(env or {})
        self.env = full_env
        SERVERS.append(self)
        self.run("new-session", "-d", "-s", "t", "-x", str(width), "-y", str(height),
                 "-c", cwd, command)
        self.run("set-option", "-t", "t", "remain-on-exit", "on")

    def run(self, *args, check=True):
        return subprocess.run(["tmux", "-L", self.socket, "-f", "/dev/null", *args],
                              cwd=self.cwd, env=self.env, check=check,
                              capture_output=True, text=True)

    def keys(self, *keys):
        if not os.environ.get("TAV_E2E_XTERM_HOME_END"):
            self.run("send-keys", "-t", "t", *keys)
            return
        # Wine's console reads Home and End only as xterm sends them, not as tmux does.
        for key in keys:
            if key in XTERM_HOME_END:
                self.run("send-keys", "-t", "t", "-H", *XTERM_HOME_END[key])
            else:
                self.run("send-keys", "-t", "t", key)

    def literal(self, text):
        self.run("send-keys", "-t", "t", "-l", text)

    def text(self):
        return self.run("capture-pane", "-p", "-t", "t").stdout

    def rows(self):
        lines = self.text().split("\n")
        return [(lines[i] if i < len(lines) else "").ljust(80) for i in range(25)]

    def cells(self):
        """The screen as 25 rows of 80 cells, with PC foreground/background numbers."""
        out = self.run("capture-pane", "-p", "-e", "-N", "-t", "t").stdout
        grid = []
        # tmux emits only changes of attributes, and carries them over line ends.
        fg, bg, bold, blink = 7, 0, False, False
        for line in out.split("\n")[:25]:
            row = []
            pos = 0
            while pos < len(line):
                m = SGR.match(line, pos)
                if m:
                    fg, bg, bold, blink = apply_sgr(m.group(1), fg, bg, bold, blink)
                    pos = m.end()
                    continue
                shown_fg = fg | (8 if bold and fg < 8 else 0)
                row.append(Cell(line[pos], shown_fg, bg, blink))
                pos += 1
            while len(row) < 80:
                row.append(Cell(" ", fg, bg, blink))
            grid.append(row[:80])
        while len(grid) < 25:
            grid.append([Cell(" ", 7, 0, False) for _ in range(80)])
        return grid

    def wait_for(self, text, timeout=20.0):
        """Waits for a text to appear: a sign that the program has taken a step. What is
        compared on the screen afterwards needs a wait of its own (wait_rows, wait_screen)."""
        deadline = time.time() + timeout
        while time.time() < deadline:
            screen = self.text()
            if text in screen:
                return screen
            time.sleep(0.05)
        raise AssertionError("timed out waiting for %r; screen:\n%s" % (text, self.text()))

    def wait_until(self, predicate, what, timeout=20.0):
        deadline = time.time() + timeout
        while time.time() < deadline:
            if predicate():
                return
            time.sleep(0.05)
        raise AssertionError("timed out waiting for %s; screen:\n%s" % (what, self.text()))

    def wait_rows(self, check, timeout=20.0):
        """Runs check(rows) until it passes, since a screen may still be arriving when read;
        on timeout fails with the check's last complaint and the screen."""
        return self._wait_check(lambda: check(self.rows()), timeout)

    def wait_cells(self, check, timeout=20.0):
        """As wait_rows, with the screen as cells."""
        return self._wait_check(lambda: check(self.cells()), timeout)

    def _wait_check(self, attempt, timeout):
        deadline = time.time() + timeout
        while True:
            try:
                return attempt()
            except AssertionError as error:
                if time.time() >= deadline:
                    raise AssertionError("%s; screen:\n%s" % (error, self.text())) from None
            time.sleep(0.05)

    def wait_screen(self, expected, timeout=20.0):
        """Waits until every row reads as expected (25 rows, trailing blanks ignored)."""
        def check(rows):
            for i, (want, got) in enumerate(zip(expected, rows)):
                assert want.rstrip() == got.rstrip(), "row %d:\n expected %r\n actual   %r" % (
                    i + 1, want.rstrip(), got.rstrip())
        self.wait_rows(check, timeout)

    def program_pid(self):
        """The program the pane's shell started (the pane's own process when it was exec'd)."""
        pane = self.run("display-message", "-p", "-t", "t", "#{pane_pid}").stdout.strip()
        try:
            with open("/proc/%s/task/%s/children" % (pane, pane)) as f:
                children = f.read().split()
        except OSError:
            children = []
        return int(children[0]) if children else int(pane)

    def alternate_on(self):
        return self.run("display-message", "-p", "-t", "t", "#{alternate_on}").stdout.strip() == "1"

    def pane_dead_status(self):
        """The exit status once the program has ended (minus the signal number when a
        signal killed it), else None; tmux may mark the pane dead before it has the status."""
        fields = self.run("display-message", "-p", "-t", "t",
                          "#{pane_dead}|#{pane_dead_status}|#{pane_dead_signal}").stdout.strip().split("|")
        if len(fields) < 3 or fields[0] != "1":
            return None
        if fields[1]:
            return int(fields[1])
        if fields[2]:
            return -int(fields[2])
        return None

    def zombie_exit_status(self):
        """The exit status of a pane program that has ended but that tmux has not reaped:
        tmux 3.3 now and then misses the SIGCHLD on a busy machine and never marks the pane."""
        pid = self.run("display-message", "-p", "-t", "t", "#{pane_pid}").stdout.strip()
        try:
            with open("/proc/%s/stat" % pid) as f:
                fields = f.read().rsplit(")", 1)[1].split()
        except (OSError, IndexError):
            return None
        if fields[0] != "Z" or len(fields) < 50:
            return None
        return (int(fields[49]) >> 8) & 0xFF

    def wait_exit(self, timeout=20.0):
        deadline = time.time() + timeout
        while time.time() < deadline:
            status = self.pane_dead_status()
            if status is None:
                status = self.zombie_exit_status()
            if status is not None:
                return status
            time.sleep(0.05)
        raise AssertionError("program did not end; screen:\n%s" % self.text())

    def expect_clean_exit(self, cwd, timeout=20.0):
        """The program ends with status 0 and the sanitizers found nothing."""
        status = self.wait_exit(timeout)
        assert status == 0, "exit status %r" % status
        reports = sanitizer_reports(cwd)
        assert not reports, "sanitizer reports:\n" + "\n".join(reports)

    def expect_clean_status(self, cwd):
        """As expect_clean_exit, for a program whose status the pane's command writes to
        cwd/exit-status."""
        status = exit_status(cwd)
        assert status == 0, "exit status %r; screen:\n%s" % (status, self.text())
        reports = sanitizer_reports(cwd)
        assert not reports, "sanitizer reports:\n" + "\n".join(reports)

    def close(self):
        self.run("kill-server", check=False)


def apply_sgr(params, fg, bg, bold, blink):
    codes = [int(p) if p else 0 for p in params.split(";")] if params else [0]
    i = 0
    while i < len(codes):
        c = codes[i]
        if c == 0:
            fg, bg, bold, blink = 7, 0, False, False
        elif c == 1:
            bold = True
        elif c == 22:
            bold = False
        elif c == 5:
            blink = True
        elif c == 25:
            blink = False
        elif 30 <= c <= 37:
            fg = PC_OF_CURSES[c - 30]
        elif 90 <= c <= 97:
            fg = PC_OF_CURSES[c - 90] + 8
        elif c == 39:
            fg = 7
        elif 40 <= c <= 47:
            bg = PC_OF_CURSES[c - 40]
        elif 100 <= c <= 107:
            bg = PC_OF_CURSES[c - 100]
        elif c == 49:
            bg = 0
        elif c in (38, 48) and i + 2 < len(codes) and codes[i + 1] == 5:
            n = codes[i + 2]
            value = PC_OF_CURSES[n & 7] + (n & 8) if n < 16 else 7
            if c == 38:
                fg = value
            else:
                bg = value
            i += 2
        i += 1
    return fg, bg, bold, blink


def process_state(pid):
    """The state letter of a process (R running, S sleeping, ...), None once it has gone."""
    try:
        with open("/proc/%d/stat" % pid) as f:
            return f.read().rsplit(")", 1)[1].split()[0]
    except (OSError, IndexError):
        return None


def wait_sleeping(pid, what, timeout=20.0):
    """Waits until the process sleeps in a wait of its own (for a key, say): the positive
    sign, before checking that something did not happen, that it has got as far as that."""
    deadline = time.time() + timeout
    while process_state(pid) != "S":
        if time.time() >= deadline:
            raise AssertionError("%s: process %d never settled (state %s)"
                                 % (what, pid, process_state(pid)))
        time.sleep(0.05)


def wait_file_size(path, size, timeout=20.0):
    deadline = time.time() + timeout
    while time.time() < deadline:
        if os.path.exists(path) and os.path.getsize(path) == size:
            return
        time.sleep(0.05)
    raise AssertionError("%s never held %d bytes" % (path, size))


def wrapped(text, width=80):
    """A text as a terminal of width columns shows it: cut into rows of width characters."""
    return [text[i:i + width] for i in range(0, len(text), width)] or [""]


def shows_wrapped(rows, text, width=80):
    """Whether the rows hold text as the terminal wraps it, from the start of a row."""
    parts = wrapped(text, width)
    for top in range(len(rows) - len(parts) + 1):
        if all(rows[top + i].rstrip() == part.rstrip() for i, part in enumerate(parts[:-1])) \
                and rows[top + len(parts) - 1].startswith(parts[-1]):
            return True
    return False


GOLDEN = os.path.join(os.path.dirname(os.path.abspath(__file__)), "golden")


def golden_lines(name, lines):
    return "\n".join(line.rstrip() if name.endswith(".txt") else line for line in lines) + "\n"


def wait_golden(name, read, timeout=20.0):
    """Waits until read() (a list of rows) gives the golden file name, row for row; on
    timeout writes what was seen beside it as name.ACTUAL and fails at the first row that
    differs. A missing golden file gets a candidate written beside it."""
    path = os.path.join(GOLDEN, name)
    if not os.path.exists(path):
        with open(path + ".candidate", "w") as f:
            f.write(golden_lines(name, read()))
        raise AssertionError("no golden %s; candidate written beside it" % name)
    with open(path) as f:
        expected = f.read()
    deadline = time.time() + timeout
    while True:
        text = golden_lines(name, read())
        if text == expected:
            return
        if time.time() >= deadline:
            break
        time.sleep(0.1)
    with open(path + ".ACTUAL", "w") as f:
        f.write(text)
    for i, (e, a) in enumerate(zip(expected.split("\n"), text.split("\n"))):
        if e != a:
            raise AssertionError("%s differs at row %d:\n expected %r\n actual   %r\nscreen:\n%s"
                                 % (name, i + 1, e, a, text))
    raise AssertionError("%s differs in length" % name)


def binary(name):
    """A program built by the test preset, from the environment the test runner sets."""
    stage = os.environ.get("TAV_STAGE_DIR")
    if not stage:
        raise SystemExit("TAV_STAGE_DIR is not set")
    return os.path.join(stage, name)


def work_dir(*programs):
    """A fresh working directory with the named staged files copied in."""
    path = tempfile.mkdtemp(prefix="tav-e2e-")
    WORK_DIRS.append(path)
    # The shell's document backend lies beside it, as installed.
    if "tavmain" in programs:
        programs += ("libtavdocuments.so",)
    for name in programs:
        src = binary(name)
        if os.path.exists(src):
            shutil.copy2(src, path)
    return path


def sanitizer_env(path):
    """Sanitizer reports go to a file, since the terminal belongs to the program."""
    return {
        "ASAN_OPTIONS": "detect_leaks=1:log_path=%s/asan" % path,
        "UBSAN_OPTIONS": "print_stacktrace=1:log_path=%s/ubsan" % path,
        "LSAN_OPTIONS": "suppressions=%s:print_suppressions=0" % os.environ.get("TAV_LSAN_SUPP", ""),
    }


def sanitizer_reports(path):
    reports = []
    for name in os.listdir(path):
        if name.startswith("asan") or name.startswith("ubsan"):
            with open(os.path.join(path, name), errors="replace") as f:
                reports.append(f.read())
    return reports


def run_program(cwd, program, width=80, height=25):
    """Starts ./program in cwd under tmux; its exit status lands in cwd/exit-status."""
    return Tmux("./%s; echo $? > exit-status" % program, cwd, env=sanitizer_env(cwd),
                width=width, height=height)


def exit_status(cwd, timeout=20.0):
    path = os.path.join(cwd, "exit-status")
    deadline = time.time() + timeout
    while time.time() < deadline:
        if os.path.exists(path):
            with open(path) as f:
                text = f.read().strip()
            if text:
                return int(text)
        time.sleep(0.05)
    raise AssertionError("the program did not end")


def run_cases(cases):
    """Runs (name, function) cases, each on its own, reports them and exits 1 if any failed."""
    failed = 0
    for name, case in cases:
        try:
            case()
            print("ok   %s" % name)
        except AssertionError as error:
            failed += 1
            print("FAIL %s: %s" % (name, error))
    print("%d passed, %d failed" % (len(cases) - failed, failed))
    sys.exit(1 if failed else 0)
