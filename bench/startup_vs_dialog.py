"""Start-up of tavmain against dialog's: the time from the start of the program to its full
first screen on an 80x25 pseudo-terminal, median of interleaved runs, reported as a ratio.

Usage: startup_vs_dialog.py BUILD_DIR [NAME=TAVMAIN ...] [--runs N]
The extra NAME=TAVMAIN pairs are further tavmain programs measured in the same runs (an
older build, say), each reported against dialog as well."""
import fcntl
import os
import select
import shutil
import signal
import statistics
import struct
import sys
import tempfile
import termios
import time

COLUMNS, ROWS = 80, 25
QUIET_S = 0.5
TIMEOUT_S = 10.0
ENV = {"TERM": "xterm-256color", "LANG": "C.UTF-8", "PATH": "/usr/bin:/bin",
       "HOME": tempfile.gettempdir()}

# dialog showing a menu of the same nine items as the shell's main menu.
MENU_ITEMS = ["ДАННЫE ОБСЛЕДУЕМОГО", "ПУСК ТЕСТА", "ВВОД ДАННЫХ", "Профессия", "ВТОРОЙ ПЛАН  -",
              "РЕЗУЛЬТАТЫ", "РАБОТА С БАЗОЙ", "ОПИСАНИЕ ПРОГРАММЫ", "ВЫХОД"]


def dialog_command():
    args = ["dialog", "--title", " ОСНОВНОЕ МЕНЮ ", "--menu", "", "15", "30", "9"]
    for number, item in enumerate(MENU_ITEMS, 1):
        args += [str(number), item]
    return [shutil.which("dialog") or "/usr/bin/dialog"] + args[1:]


def start(command, cwd):
    """The program on a fresh 80x25 pseudo-terminal; its master end and process id."""
    master, slave = os.openpty()
    fcntl.ioctl(slave, termios.TIOCSWINSZ, struct.pack("HHHH", ROWS, COLUMNS, 0, 0))
    old = os.getcwd()
    os.chdir(cwd)
    try:
        pid = os.posix_spawn(command[0], command, ENV, setsid=True, file_actions=[
            (os.POSIX_SPAWN_DUP2, slave, 0), (os.POSIX_SPAWN_DUP2, slave, 1),
            (os.POSIX_SPAWN_DUP2, slave, 2), (os.POSIX_SPAWN_CLOSE, master)])
    finally:
        os.chdir(old)
    os.close(slave)
    return master, pid


def stop(master, pid):
    try:
        os.kill(pid, signal.SIGKILL)
    except ProcessLookupError:
        pass
    os.waitpid(pid, 0)
    os.close(master)


def read_some(master, timeout):
    ready, _, _ = select.select([master], [], [], timeout)
    if not ready:
        return b""
    try:
        return os.read(master, 65536)
    except OSError:
        return b""


def calibrate(command, cwd):
    """The program's whole first screen: everything it writes before it goes quiet."""
    master, pid = start(command, cwd)
    screen = b""
    try:
        deadline = time.monotonic() + TIMEOUT_S
        while time.monotonic() < deadline:
            chunk = read_some(master, QUIET_S)
            if not chunk and screen:
                break
            screen += chunk
    finally:
        stop(master, pid)
    if not screen:
        raise SystemExit("%s wrote nothing" % command[0])
    return screen


def time_to_screen(command, cwd, screen):
    """Seconds from the start until the bytes of the full first screen have arrived."""
    tail = screen[-48:]
    began = time.perf_counter()
    master, pid = start(command, cwd)
    got = b""
    try:
        while len(got) < len(screen) or tail not in got:
            chunk = read_some(master, TIMEOUT_S)
            if not chunk:
                raise SystemExit("%s stopped short of its first screen" % command[0])
            got += chunk
        return time.perf_counter() - began
    finally:
        stop(master, pid)


def main():
    args = sys.argv[1:]
    runs = 10
    if "--runs" in args:
        at = args.index("--runs")
        runs = int(args[at + 1])
        del args[at:at + 2]
    if not args:
        raise SystemExit(__doc__)
    programs = [("dialog", dialog_command()),
                ("tavmain", [os.path.abspath(os.path.join(args[0], "stage", "tavmain"))])]
    for extra in args[1:]:
        name, path = extra.split("=", 1)
        programs.append((name, [os.path.abspath(path)]))
    for name, command in programs:
        if not os.access(command[0], os.X_OK):
            raise SystemExit("%s: %s is missing" % (name, command[0]))

    cwd = tempfile.mkdtemp(prefix="tav-startup-")
    try:
        screens = {name: calibrate(command, cwd) for name, command in programs}
        times = {name: [] for name, _ in programs}
        for _ in range(runs):
            for name, command in programs:
                times[name].append(time_to_screen(command, cwd, screens[name]))
    finally:
        shutil.rmtree(cwd, ignore_errors=True)

    medians = {name: statistics.median(values) for name, values in times.items()}
    print("time to the full first screen, median of %d interleaved runs:" % runs)
    for name, _ in programs:
        print("  %-16s %7.2f ms" % (name, medians[name] * 1000))
    for name, _ in programs[1:]:
        print("  %-16s %7.2f x dialog" % (name, medians[name] / medians["dialog"]))


if __name__ == "__main__":
    main()
