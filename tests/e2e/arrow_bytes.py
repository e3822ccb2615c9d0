"""Bytes the real tavmain writes to its terminal for one arrow press in the main menu.

Runs it under a pseudo-terminal of 80x25 with TERM=xterm-256color, waits for the menu,
sends the terminal's own Down key (keypad mode, as the terminfo entry says) and counts
what comes back, from its first byte until the output has been quiet for half a second. Only the two changed
menu rows should be repainted, so the figure stays far below one full screen."""
import fcntl
import os
import pty
import select
import struct
import subprocess
import sys
import termios
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import tmuxlib  # noqa: E402

LIMIT = 600  # a full repaint of the screen is well over 4000 bytes


def read_quiet(fd, quiet=0.5, timeout=20.0, first=b""):
    """What the program writes, from its first byte (or, given first, from the write that
    holds first on) until it has been quiet for quiet seconds."""
    data = b""
    deadline = time.time() + timeout
    while time.time() < deadline:
        started = data and first in data
        ready, _, _ = select.select([fd], [], [], quiet if started else deadline - time.time())
        if not ready:
            if started:
                return data
            continue
        try:
            chunk = os.read(fd, 65536)
        except OSError:
            return data
        if not chunk:
            return data
        data += chunk
    return data


def main():
    cwd = tmuxlib.work_dir("tavmain")
    down = subprocess.run(["tput", "-T", "xterm-256color", "kcud1"], capture_output=True).stdout
    env = dict(os.environ, TERM="xterm-256color", LANG="C.UTF-8")
    env.update(tmuxlib.sanitizer_env(cwd))
    pid, fd = pty.fork()
    if pid == 0:
        os.chdir(cwd)
        os.execve("./tavmain", ["./tavmain"], env)
    fcntl.ioctl(fd, termios.TIOCSWINSZ, struct.pack("HHHH", 25, 80, 0, 0))
    startup = read_quiet(fd, quiet=1.0, first="ВЫХОД".encode())
    assert "ВЫХОД".encode() in startup, "no menu on the terminal"
    os.write(fd, down)
    reply = read_quiet(fd)
    os.write(fd, down * 7 + b"\r")  # to item 9, and out
    read_quiet(fd)
    _, status = os.waitpid(pid, 0)
    print("start-up: %d bytes; one Down in the main menu: %d bytes" % (len(startup), len(reply)))
    print("reply: %r" % reply)
    assert 0 < len(reply) < LIMIT, "one arrow press wrote %d bytes" % len(reply)
    assert os.WIFEXITED(status) and os.WEXITSTATUS(status) == 0
    print("1 passed, 0 failed")


if __name__ == "__main__":
    main()
