"""tavmain.exe started from elsewhere under wine: the portable folder's shell, started in an
empty folder, fills it with the shipped texts and portraits byte for byte and shows the program
description on item 8; a working folder that cannot be made is named in a message that waits
for Enter, and the shell ends with status 1."""
import filecmp
import os
import shlex
import shutil
import sys
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "e2e"))
import tmuxlib  # noqa: E402

WINE_RUN = os.path.join(HERE, "wine-run.sh")
SHIPPED = os.environ["TAV_WINDOWS_FILES"]
TEXTS_AND_PORTRAITS = ["tav1.txt", "tav.txt", "tav.doc"] + [
    "r%d%d.pcx" % (s, p) for s in range(1, 7) for p in range(1, 9)]


def start(program, cwd, *args, width=80):
    command = "%s %s %s 2>>wine-stderr; echo $? > exit-status" % (
        WINE_RUN, shlex.quote(program), " ".join(shlex.quote(a) for a in args))
    return tmuxlib.Tmux(command, cwd, width=width)


def portable_copy(base):
    folder = os.path.join(base, "portable tav")
    shutil.copytree(SHIPPED, folder)
    return folder


def from_an_empty_folder():
    base = tmuxlib.work_dir()
    program = os.path.join(portable_copy(base), "tavmain.exe")
    cwd = os.path.join(base, "elsewhere")
    os.mkdir(cwd)
    tmux = start(program, cwd)
    try:
        tmux.wait_for("ВЫХОД", timeout=60)
        tmux.keys(*["Down"] * 7)
        tmux.keys("Enter")
        tmux.wait_for("ВЕЛАРТОН, версия 2.0. ОПИСАНИЕ ПРОГРАММЫ")
        tmux.keys("Escape")
        tmux.wait_until(lambda: "ОПИСАНИЕ ПРОГРАММЫ" in tmux.text()
                        and "версия 2.0. ОПИСАНИЕ" not in tmux.text(), "back to the menu")
        tmux.keys("Down")
        tmux.keys("Enter")
        assert tmuxlib.exit_status(cwd, timeout=60) == 0, tmux.text()
    finally:
        tmux.close()
    for name in TEXTS_AND_PORTRAITS:
        assert filecmp.cmp(os.path.join(SHIPPED, name), os.path.join(cwd, name), shallow=False), name


def folders_that_cannot_be_made():
    """A path through a regular file, and a name Windows refuses, each named with the reason."""
    cwd = tmuxlib.work_dir()
    with open(os.path.join(cwd, "plain file"), "w") as f:
        f.write("not a folder")
    program = os.path.join(portable_copy(cwd), "tavmain.exe")
    windows_cwd = "Z:" + cwd.replace("/", "\\")
    cases = [
        ("plain file\\data", "tavmain: %s\\plain file — не папка." % windows_cwd),
        ("bad<name", "tavmain: не удаётся создать рабочую папку %s\\bad<name (код 123)" % windows_cwd),
    ]
    for argument, message in cases:
        status = os.path.join(cwd, "exit-status")
        if os.path.exists(status):
            os.remove(status)
        tmux = start(program, cwd, argument, width=200)  # each message on one row
        try:
            screen = tmux.wait_for("Нажмите Enter, чтобы закрыть окно.", timeout=60)
            assert screen.splitlines()[0] == message, (argument, screen)
            # wine's console may drop a key that comes before the program reads: Enter again
            # until the program has ended.
            deadline = time.time() + 60
            while not os.path.exists(status) and time.time() < deadline:
                tmux.keys("Enter")
                for _ in range(30):
                    if os.path.exists(status):
                        break
                    time.sleep(0.1)
            assert tmuxlib.exit_status(cwd, timeout=10) == 1, tmux.text()
        finally:
            tmux.close()
    assert not os.path.exists(os.path.join(cwd, "bad<name"))


def main():
    from_an_empty_folder()
    folders_that_cannot_be_made()
    print("2 passed, 0 failed")


if __name__ == "__main__":
    main()
