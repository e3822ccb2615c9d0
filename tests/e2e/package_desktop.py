"""Started from a desktop with no terminal, the installed tav opens a real terminal window (xterm,
as x-terminal-emulator) on a private Xvfb, 80x25, and the shell runs in it in the prepared
directory."""
import fcntl
import os
import shutil
import signal
import struct
import subprocess
import sys
import termios
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import tmuxlib  # noqa: E402
from packagelib import LAUNCHER, SHIPPED, scratch  # noqa: E402


def wait(predicate, what, timeout=30.0):
    deadline = time.time() + timeout
    while time.time() < deadline:
        value = predicate()
        if value:
            return value
        time.sleep(0.1)
    raise AssertionError("timed out waiting for " + what)


def start_xvfb(base):
    """A private server on a display number it picks itself."""
    read_end, write_end = os.pipe()
    log = open(os.path.join(base, "xvfb.log"), "w")
    server = subprocess.Popen(["Xvfb", "-displayfd", str(write_end), "-screen", "0", "1024x768x24",
                               "-nolisten", "tcp", "-noreset"],
                              pass_fds=[write_end], stdout=log, stderr=log)
    os.close(write_end)
    with os.fdopen(read_end) as f:
        number = f.readline().strip()
    assert number, "Xvfb did not start"
    return server, ":" + number


def children(pid):
    try:
        with open("/proc/%d/task/%d/children" % (pid, pid)) as f:
            return [int(p) for p in f.read().split()]
    except OSError:
        return []


def shell_under(launcher):
    """The tavmain process the terminal window runs, once tav has handed over to it: the
    launcher waits for the terminal, which runs the shell."""
    for terminal in children(launcher):
        for child in children(terminal):
            try:
                with open("/proc/%d/comm" % child) as f:
                    if f.read().strip() == "tavmain":
                        return child
            except OSError:
                pass
    return None


def terminal_size(pid):
    """Rows and columns of the terminal on the process's standard input."""
    fd = os.open("/proc/%d/fd/0" % pid, os.O_RDONLY | os.O_NOCTTY)
    try:
        rows, columns, _, _ = struct.unpack("HHHH", fcntl.ioctl(fd, termios.TIOCGWINSZ, b"\0" * 8))
    finally:
        os.close(fd)
    return rows, columns


def main():
    xterm = shutil.which("xterm")
    if not shutil.which("Xvfb") or not xterm:
        print("SKIP: Xvfb or xterm is missing")
        sys.exit(77)
    base = scratch("desktop-")
    home = os.path.join(base, "home")
    directory = os.path.join(home, ".local/share/tav")
    stubs = os.path.join(base, "bin")
    os.makedirs(stubs)
    os.symlink(xterm, os.path.join(stubs, "x-terminal-emulator"))

    server, display = start_xvfb(base)
    terminal = None
    try:
        env = {k: v for k, v in os.environ.items() if k not in ("XDG_DATA_HOME", "WAYLAND_DISPLAY")}
        env.update(tmuxlib.sanitizer_env(base))
        env.update(DISPLAY=display, HOME=home, LC_ALL="C.UTF-8", PATH=stubs + ":" + env["PATH"])
        log = open(os.path.join(base, "terminal.log"), "w")
        # As from a desktop's menu: no terminal on any of the standard descriptors.
        terminal = subprocess.Popen([LAUNCHER], env=env, cwd=base, stdin=subprocess.DEVNULL,
                                    stdout=log, stderr=log, start_new_session=True)
        shell = wait(lambda: shell_under(terminal.pid), "tavmain in the terminal window")
        assert os.readlink("/proc/%d/cwd" % shell) == directory, os.readlink("/proc/%d/cwd" % shell)
        assert terminal_size(shell) == (25, 80), terminal_size(shell)
        # The shipped files, the presenter's link and the lock the running shell holds.
        assert sorted(os.listdir(SHIPPED)) == sorted(set(os.listdir(directory))
                                                     - {"mab", "tavmain.lck"})
        # Stopping the launcher closes the window, which hangs the shell up; it ends cleanly.
        terminal.send_signal(signal.SIGTERM)
        terminal.wait(timeout=20)
        wait(lambda: not os.path.exists("/proc/%d" % shell), "the shell to end")
        reports = tmuxlib.sanitizer_reports(base)
        assert not reports, "sanitizer reports:\n" + "\n".join(reports)
    finally:
        if terminal and terminal.poll() is None:
            terminal.kill()
            terminal.wait()
        server.terminate()
        server.wait(timeout=10)
    print("1 passed, 0 failed")


if __name__ == "__main__":
    main()
