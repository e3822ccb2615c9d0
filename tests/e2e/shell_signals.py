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


def start(width=80, height=25):
    cwd = tmuxlib.work_dir("tavmain")
    return cwd, tmuxlib.run_program(cwd, "tavmain", width, height)


def shell_pid(tmux):
    """The tavmain process under the pane's shell."""
    shell = tmux.run("display-message", "-p", "-t", "t", "#{pane_pid}").stdout.strip()
    with open("/proc/%s/task/%s/children" % (shell, shell)) as f:
        return int(f.read().split()[0])


def alternate_screen(tmux):
    return tmux.run("display-message", "-p", "-t", "t", "#{alternate_on}").stdout.strip()


def signal_restores_terminal(signum):
    cwd, tmux = start()
    try:
        tmux.wait_for("ВЫХОД")
        os.kill(shell_pid(tmux), signum)
        status = tmuxlib.exit_status(cwd)
        assert status == 128 + signum, "status %r after signal %d" % (status, signum)
        assert alternate_screen(tmux) == "0", "terminal not restored after signal %d" % signum
    finally:
        tmux.close()


def ctrl_c_is_an_ordinary_key():
    cwd, tmux = start()
    try:
        tmux.wait_for("ВЫХОД")
        tmux.keys("C-c")
        time.sleep(0.3)
        assert tmux.pane_dead_status() is None, "Ctrl+C ended the shell"
        # The menu swallowed it as an ordinary key; the next arrow still moves.
        tmux.keys("Down")
        tmux.wait_until(lambda: tmux.cells()[11][36].attr == 0x0D, "highlight on item 2")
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
        tmux.wait_for("ВЫХОД")
        pid = shell_pid(tmux)
        time.sleep(0.3)  # the first screen is out
        switches, ticks = wake_ups(pid)
        time.sleep(1.0)
        switches_after, ticks_after = wake_ups(pid)
        # A wait that wakes every few milliseconds to look for keys would count dozens.
        assert switches_after - switches <= 2, "woke %d times in a second" % (switches_after - switches)
        assert ticks_after - ticks <= 1, "used %d ticks of processor time" % (ticks_after - ticks)
        # It still answers at once.
        tmux.keys("Down")
        tmux.wait_until(lambda: tmux.cells()[11][36].attr == 0x0D, "highlight on item 2")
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
        time.sleep(0.2)
        assert not os.path.exists(os.path.join(cwd, "exit-status")), "gave up at once"
        # With nothing to lose, Esc leaves through the way out of the exit item.
        tmux.keys("Escape")
        assert tmuxlib.exit_status(cwd) == 0
        assert alternate_screen(tmux) == "0", "terminal not restored"
    finally:
        tmux.close()


def narrow_terminal_wraps_the_notice():
    _, tmux = start(30, 10)
    try:
        screen = tmux.wait_for("не принимаются.")
        assert "Окно терминала" in screen and "меньше 80x25" in screen, screen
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
