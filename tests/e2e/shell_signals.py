"""The real tavmain leaves the terminal clean however it ends, Ctrl+C is just a key, and
while it waits for a key it sleeps."""
import fcntl
import os
import select
import signal
import struct
import sys
import termios
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import tmuxlib  # noqa: E402
from shell_steps import wait_item, wait_main_menu  # noqa: E402


def start(width=80, height=25):
    cwd = tmuxlib.work_dir("tavmain")
    return cwd, tmuxlib.run_program(cwd, "tavmain", width, height)


def terminal_restored(tmux):
    tmux.wait_until(lambda: not tmux.alternate_on(), "the terminal back from the program's screen")


def signal_restores_terminal(signum):
    cwd, tmux = start()
    try:
        wait_main_menu(tmux)
        os.kill(tmux.program_pid(), signum)
        status = tmuxlib.exit_status(cwd)
        assert status == 128 + signum, "status %r after signal %d" % (status, signum)
        terminal_restored(tmux)
    finally:
        tmux.close()


def ctrl_c_is_an_ordinary_key():
    cwd, tmux = start()
    try:
        wait_main_menu(tmux)
        # The menu swallows Ctrl+C as an ordinary key: the arrow after it still moves, and
        # once it has, the shell is known to have read past Ctrl+C.
        tmux.keys("C-c", "Down")
        wait_item(tmux, 2)
        assert not os.path.exists(os.path.join(cwd, "exit-status")), "Ctrl+C ended the shell"
    finally:
        tmux.close()


def wake_ups(pid):
    """How often the process has given up the processor so far, and its processor time."""
    with open("/proc/%d/task/%d/status" % (pid, pid)) as f:
        fields = dict(line.split(":", 1) for line in f if ":" in line)
    with open("/proc/%d/stat" % pid) as f:
        stat = f.read().rsplit(")", 1)[1].split()
    return int(fields["voluntary_ctxt_switches"]), int(stat[11]) + int(stat[12])


def idle_shell_sleeps():
    cwd, tmux = start()
    try:
        wait_main_menu(tmux)
        pid = tmux.program_pid()
        tmuxlib.wait_sleeping(pid, "the shell at its menu")
        switches, ticks = wake_ups(pid)
        time.sleep(2.0)
        switches_after, ticks_after = wake_ups(pid)
        # A wait that looks for keys every 10 ms wakes some 200 times in two seconds, and
        # still a few dozen times on a machine so busy that it runs only now and then; a
        # wait for the key itself wakes for nothing. The margins lie far from both.
        woke = switches_after - switches
        assert woke <= 10, "woke %d times in two seconds" % woke
        assert ticks_after - ticks <= 5, "used %d ticks of processor time" % (ticks_after - ticks)
        # It still answers at once.
        tmux.keys("Down")
        wait_item(tmux, 2)
    finally:
        tmux.close()


def vanished_terminal_ends_the_shell():
    """A terminal that goes away without a hang-up signal (no controlling terminal) ends
    the shell as a hang-up would, rather than leaving it spinning on a dead input."""
    cwd = tmuxlib.work_dir("tavmain")
    master, slave = os.openpty()
    fcntl.ioctl(slave, termios.TIOCSWINSZ, struct.pack("HHHH", 25, 80, 0, 0))
    env = dict(os.environ, TERM="xterm-256color", **tmuxlib.sanitizer_env(cwd))
    program = os.path.join(cwd, "tavmain")
    pid = os.posix_spawn(program, [program], env, file_actions=[
        (os.POSIX_SPAWN_DUP2, slave, 0), (os.POSIX_SPAWN_DUP2, slave, 1),
        (os.POSIX_SPAWN_DUP2, slave, 2), (os.POSIX_SPAWN_CLOSE, master)])
    os.close(slave)
    screen, deadline = b"", time.time() + 20
    while "ВЫХОД".encode() not in screen and time.time() < deadline:
        if select.select([master], [], [], 0.1)[0]:
            screen += os.read(master, 65536)
    os.close(master)
    deadline = time.time() + 20
    while time.time() < deadline:
        done, status = os.waitpid(pid, os.WNOHANG)
        if done:
            assert os.WIFEXITED(status) and os.WEXITSTATUS(status) == 128 + signal.SIGHUP, status
            return
        time.sleep(0.05)
    os.kill(pid, signal.SIGKILL)
    os.waitpid(pid, 0)
    raise AssertionError("the shell went on without its terminal")


def small_terminal_is_told_and_waits():
    cwd, tmux = start(60, 20)
    try:
        tmux.wait_for("Окно терминала меньше 80x25 (сейчас 60x20).")
        # Once it sleeps, waiting for a key, it has not given up.
        tmuxlib.wait_sleeping(tmux.program_pid(), "the shell with its notice")
        assert not os.path.exists(os.path.join(cwd, "exit-status")), "gave up at once"
        # With nothing to lose, Esc leaves through the way out of the exit item.
        tmux.keys("Escape")
        assert tmuxlib.exit_status(cwd) == 0
        terminal_restored(tmux)
    finally:
        tmux.close()


def narrow_terminal_wraps_the_notice():
    _, tmux = start(30, 10)
    try:
        tmux.wait_until(lambda: "не принимаются." in tmux.text() and "Окно терминала" in tmux.text()
                        and "меньше 80x25" in tmux.text(), "the notice wrapped")
        screen = tmux.text()
        assert all(len(row) <= 30 for row in screen.split("\n")), screen
    finally:
        tmux.close()


def enlarged_terminal_goes_on():
    cwd, tmux = start(60, 20)
    try:
        tmux.wait_for("80x25")
        tmux.run("resize-window", "-t", "t", "-x", "80", "-y", "25")
        tmux.wait_until(lambda: tmux.rows()[8][34:57] == "╔══  ОСНОВНОЕ МЕНЮ  ══╗", "the menu in place")
        tmux.keys("Up", "Enter")
        assert tmuxlib.exit_status(cwd) == 0
    finally:
        tmux.close()


def main():
    cases = [
        ("SIGTERM", lambda: signal_restores_terminal(signal.SIGTERM)),
        ("SIGHUP", lambda: signal_restores_terminal(signal.SIGHUP)),
        ("Ctrl+C", ctrl_c_is_an_ordinary_key),
        ("idle shell", idle_shell_sleeps),
        ("vanished terminal", vanished_terminal_ends_the_shell),
        ("small terminal", small_terminal_is_told_and_waits),
        ("narrow terminal", narrow_terminal_wraps_the_notice),
        ("enlarged terminal", enlarged_terminal_goes_on),
    ]
    tmuxlib.run_cases(cases)


if __name__ == "__main__":
    main()
