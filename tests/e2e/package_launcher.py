"""The installed launcher tav from the private root: it fills a fresh working directory and starts
the shell, keeps the user's own files on the next start, and says clearly why it cannot start."""
import filecmp
import os
import stat
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import shell_menu  # noqa: E402
import tmuxlib  # noqa: E402
from packagelib import LAUNCHER, PROGRAMS, SHIPPED, Launch, run, scratch  # noqa: E402
from shell_steps import choose, wait_main_menu  # noqa: E402

ENGLISH = {"LC_ALL": "C.UTF-8"}
SHIPPED_NAMES = sorted(os.listdir(SHIPPED))


def leave_menu(launch):
    """Item 9 from item 1, then a clean end."""
    choose(launch.tmux, 1, 9)
    launch.expect_clean_exit()


def start_shell(args, env=ENGLISH):
    """tav run to the main menu and out again; the screen is the shell's own, cell by cell."""
    with Launch(args, env=env) as launch:
        shell_menu.wait_start_screen(launch.tmux)
        leave_menu(launch)


def expect_shipped_files(directory):
    assert len(SHIPPED_NAMES) == 51, SHIPPED_NAMES
    for name in SHIPPED_NAMES:
        assert filecmp.cmp(os.path.join(SHIPPED, name), os.path.join(directory, name), shallow=False), \
            "%s differs from the shipped one" % name
    link = os.path.join(directory, "mab")
    assert os.path.islink(link), "mab is not a link"
    assert os.readlink(link) == os.path.join(PROGRAMS, "mab"), os.readlink(link)


def snapshot(directory):
    return {name: os.lstat(os.path.join(directory, name)).st_mtime_ns for name in os.listdir(directory)}


def fresh_then_second_run():
    directory = os.path.join(scratch("work-"), "two levels", "of it", "tav")
    start_shell([directory])
    expect_shipped_files(directory)

    # The user's own database and portrait, a deleted text base, a stale presenter link.
    base = os.path.join(directory, "tav.BAZ")
    own_base = bytes(range(256)) * 2
    with open(base, "wb") as f:
        f.write(own_base)
    own_portrait = os.path.join(directory, "r11.pcx")
    with open(os.path.join(SHIPPED, "r12.pcx"), "rb") as f:
        own_portrait_bytes = f.read()
    with open(own_portrait, "wb") as f:
        f.write(own_portrait_bytes)
    os.remove(os.path.join(directory, "tav.txt"))
    os.remove(os.path.join(directory, "mab"))
    os.symlink("/nonexistent/mab", os.path.join(directory, "mab"))
    before = snapshot(directory)

    start_shell([directory])
    with open(base, "rb") as f:
        assert f.read() == own_base, "tav.BAZ was changed"
    with open(own_portrait, "rb") as f:
        assert f.read() == own_portrait_bytes, "the user's r11.pcx was replaced"
    assert filecmp.cmp(os.path.join(SHIPPED, "tav.txt"), os.path.join(directory, "tav.txt"), shallow=False)
    assert os.readlink(os.path.join(directory, "mab")) == os.path.join(PROGRAMS, "mab")
    after = snapshot(directory)
    for name, mtime in before.items():
        if name not in ("mab", "tav.txt"):
            assert after.get(name) == mtime, "%s was touched" % name
    leftovers = sorted(set(after) - set(before) - {"tav.txt"})
    assert not leftovers, "left behind: %r" % leftovers


def own_presenter_is_kept():
    directory = scratch("own-mab-")
    own = os.path.join(directory, "mab")
    with open(own, "w") as f:
        f.write("#!/bin/sh\n")
    os.chmod(own, 0o755)
    start_shell([directory])
    assert not os.path.islink(own) and stat.S_ISREG(os.lstat(own).st_mode), "the user's mab was replaced"


def default_directories():
    """XDG_DATA_HOME when absolute, else HOME's .local/share; started through a link to tav."""
    base = scratch("default-")
    link = os.path.join(base, "bin", "tav")
    os.makedirs(os.path.dirname(link))
    os.symlink(LAUNCHER, link)
    home = os.path.join(base, "home")
    cases = [
        ({"XDG_DATA_HOME": os.path.join(base, "xdg")}, os.path.join(base, "xdg", "tav")),
        ({"XDG_DATA_HOME": "relative/data"}, os.path.join(home, ".local/share/tav")),
    ]
    for env, expected in cases:
        env = dict(ENGLISH, HOME=home, **env)
        with Launch([], env=env) as launch:
            wait_main_menu(launch.tmux)
            leave_menu(launch)
        expect_shipped_files(expected)
        mode = stat.S_IMODE(os.stat(expected).st_mode)
        assert mode == 0o700, "the working directory is its owner's only: %o" % mode
    # The same through the link, which must find the programs and files of the root.
    status = run([link, "--version"]).returncode
    assert status == 0, status


def refusals():
    """Each refusal: the arguments, environment and terminal size, then the message (as the
    terminal wraps it, since the paths make it longer than a row) and status."""
    plain = os.path.join(scratch("plain-"), "file")
    open(plain, "w").close()
    inside = os.path.join(plain, "tav")
    cases = [
        ([inside], ENGLISH, 25,
         "tav: cannot create the working directory %s: Not a directory" % inside),
        ([inside], {"LANG": "ru_RU.UTF-8", "LC_ALL": "", "LC_MESSAGES": ""}, 25,
         "tav: не удаётся создать рабочий каталог %s: " % inside),
        ([plain], ENGLISH, 25, "tav: %s is not a directory." % plain),
        ([scratch("small-")], ENGLISH, 24,
         "tav: the terminal is 80x24; the shell needs at least 80x25. Enlarge it and start tav again."),
    ]
    for args, env, height, message in cases:
        with Launch(args, env=env, height=height) as launch:
            status = launch.exit_status()
            assert status == 1, "status %r for %r; screen:\n%s" % (status, args, launch.tmux.text())
            # The status file may be written before tmux has read the last words.
            launch.tmux.wait_until(lambda: tmuxlib.shows_wrapped(launch.tmux.rows(), message),
                                   "for %r the message %r" % (args, message))


def window_waits_before_closing():
    """In a window tav opened itself, a refusal stays until Enter."""
    plain = os.path.join(scratch("window-"), "file")
    open(plain, "w").close()
    with Launch(["--in-window", os.path.join(plain, "tav")], env=ENGLISH) as launch:
        launch.tmux.wait_for("Press Enter to close this window.")
        # Once it sleeps reading the terminal, it has not ended on its own.
        tmuxlib.wait_sleeping(launch.tmux.program_pid(), "tav reading its terminal")
        assert not os.path.exists(launch.status_file), "ended before Enter"
        launch.tmux.keys("Enter")
        assert launch.exit_status() == 1


def without_a_terminal():
    """Not on a terminal: refused plainly, or from a desktop handed to a terminal window."""
    base = scratch("desktop-")
    directory = os.path.join(base, "work")
    env = {k: v for k, v in os.environ.items() if k not in ("DISPLAY", "WAYLAND_DISPLAY")}
    env.update(ENGLISH)
    plain = run([LAUNCHER, directory], env=env, stdin=open(os.devnull))
    assert plain.returncode == 1, plain
    assert plain.stderr == "tav: no terminal: start tav in a terminal of at least 80x25.\n", plain.stderr

    # A stand-in terminal emulator first on PATH, recording how it was asked to run tav.
    stubs = os.path.join(base, "stubs")
    os.makedirs(stubs)
    record = os.path.join(base, "emulator-args")
    with open(os.path.join(stubs, "x-terminal-emulator"), "w") as f:
        f.write('#!/bin/sh\nprintf "%%s\\n" "$@" > %s\n' % record)
    os.chmod(os.path.join(stubs, "x-terminal-emulator"), 0o755)
    desktop = dict(env, DISPLAY=":97", PATH=stubs + ":" + env.get("PATH", "/usr/bin:/bin"))
    opened = run([LAUNCHER, "work"], env=desktop, cwd=base, stdin=open(os.devnull))
    assert opened.returncode == 0, opened
    with open(record) as f:
        args = f.read().splitlines()
    assert args == ["-geometry", "80x25", "-T", "tav", "-e", LAUNCHER, "--in-window", directory], args
    assert not os.path.exists(directory), "the outer tav prepared the directory"


def command_line():
    cases = [
        (["--version"], ENGLISH, 0, "tav %s\n" % os.environ["TAV_VERSION"], ""),
        (["--help"], ENGLISH, 0, "Usage: tav [--base BASE_FILE] [DIRECTORY]\n", ""),
        (["-h"], {"LANG": "ru_RU.UTF-8", "LC_ALL": ""}, 0,
         "Использование: tav [--base ФАЙЛ_БАЗЫ] [КАТАЛОГ]\n", ""),
        (["--base"], ENGLISH, 2, "",
         "tav: the option --base needs a database file.\nTry 'tav --help' for more information.\n"),
        (["--bogus"], ENGLISH, 2, "",
         "tav: unknown option --bogus\nTry 'tav --help' for more information.\n"),
        (["one", "two"], ENGLISH, 2, "",
         "tav: only one working directory may be given.\nTry 'tav --help' for more information.\n"),
        ([""], ENGLISH, 2, "", "tav: the working directory is an empty name.\n"),
    ]
    for args, env, status, out_start, err_start in cases:
        done = run([LAUNCHER] + args, env=dict(os.environ, **env), stdin=open(os.devnull))
        assert done.returncode == status, (args, done)
        assert done.stdout.startswith(out_start) and (out_start or not done.stdout), (args, done.stdout)
        assert done.stderr.startswith(err_start) and (err_start or not done.stderr), (args, done.stderr)

    # No directory given and none to be found.
    homeless = {k: v for k, v in os.environ.items() if k not in ("HOME", "XDG_DATA_HOME")}
    done = run([LAUNCHER], env=dict(homeless, **ENGLISH), stdin=open(os.devnull))
    assert done.returncode == 1, done
    assert done.stderr == "tav: HOME is not set: give the working directory as an argument.\n", done.stderr


def main():
    tests = [fresh_then_second_run, own_presenter_is_kept, default_directories, refusals,
             window_waits_before_closing, without_a_terminal, command_line]
    for test in tests:
        test()
        print("ok", test.__name__)
    print("%d passed, 0 failed" % len(tests))


if __name__ == "__main__":
    main()
