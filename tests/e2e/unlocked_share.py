"""One folder seen through two mounts that do not share locks, as a file server that does
not pass locks on: the real tavmain deletes a record through the first while tavtool import
adds one through the second, right between the deletion's read and its rename. The check
before the rename notices the change, and the deletion is made again on the file as it now
stands: the added record is kept, the deleted one gone, nothing left beside."""
import fcntl
import os
import shutil
import signal
import struct
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import tmuxlib  # noqa: E402
from shell_steps import (RECORD, list_cursor_on, open_browser, start_shell,  # noqa: E402
                         wait_main_menu)

FREE_DATE = b"\x08" + b"99999999"


def short_string(text, width):
    data = text.encode("cp866")
    return bytes([len(data)]) + data + bytes(width - len(data))


def record(info):
    return (short_string("94/03/11", 8) + short_string("ПЕТРОВ П П", 20) + "М".encode("cp866")
            + bytes([40]) + short_string(info, 80) + bytes([1]) + bytes(63))


def infos(path):
    with open(path, "rb") as f:
        data = f.read()
    assert len(data) % RECORD == 0, len(data)
    out = []
    for i in range(0, len(data), RECORD):
        r = data[i:i + RECORD]
        if r[:9] != FREE_DATE:
            out.append(r[33:33 + r[32]].decode("cp866"))
    return out


def mount_twice(folder, first, second):
    """Two bindfs mounts of folder; False when FUSE cannot be mounted here."""
    if shutil.which("bindfs") is None or not os.path.exists("/dev/fuse"):
        return False
    for mount in (first, second):
        os.mkdir(mount)
        # No attribute or name cache: what one mount changes the other sees at once, as a
        # server that keeps its clients coherent but does not pass locks on.
        options = "entry_timeout=0,attr_timeout=0,negative_timeout=0"
        if subprocess.run(["bindfs", "-o", options, folder, mount],
                          capture_output=True).returncode != 0:
            return False
    return True


def unmount(*mounts):
    for mount in mounts:
        subprocess.run(["umount", "-l", mount], capture_output=True)


def locks_shared(first, second):
    """Whether a lock taken through one mount keeps the other out (then this is no such share)."""
    lock = struct.pack("hhqqi", fcntl.F_WRLCK, 0, 0, 0, 0)
    a = os.open(os.path.join(first, "probe"), os.O_RDWR | os.O_CREAT, 0o600)
    b = os.open(os.path.join(second, "probe"), os.O_RDWR)
    try:
        fcntl.fcntl(a, fcntl.F_OFD_SETLK, lock)
        try:
            fcntl.fcntl(b, fcntl.F_OFD_SETLK, lock)
            return False
        except OSError:
            return True
    finally:
        os.close(a)
        os.close(b)
        os.unlink(os.path.join(first, "probe"))


def replacement_open(pid, mount):
    """Whether the program has the deletion's new file open: unnamed, or named .new, on the
    mount."""
    fds = "/proc/%d/fd" % pid
    try:
        names = os.listdir(fds)
    except OSError:
        return False
    for fd in names:
        try:
            target = os.readlink(os.path.join(fds, fd))
        except OSError:
            continue
        if target.startswith(mount) and (target.endswith(".new") or "(deleted)" in target):
            return True
    return False


def main():
    top = tempfile.mkdtemp(prefix="tav-share-")
    folder, first, second = (os.path.join(top, n) for n in ("folder", "m1", "m2"))
    os.mkdir(folder)
    if not mount_twice(folder, first, second):
        unmount(first, second)
        print("skip: FUSE cannot be mounted here (bindfs and /dev/fuse are needed)")
        return
    try:
        if locks_shared(first, second):
            print("skip: the two mounts share their locks here")
            return
        run(folder, first, second)
    finally:
        unmount(first, second)
    print("unlocked_share: ok")


def run(folder, first, second):
    with open(os.path.join(folder, "tav.BAZ"), "wb") as f:
        f.write(record("первая") + record("вторая") + record("третья"))
    # The import's table, exported from a base of its own.
    tool_dir = tmuxlib.work_dir("tavtool")
    source = os.path.join(tool_dir, "source.BAZ")
    with open(source, "wb") as f:
        f.write(record("добавленная"))
    table = os.path.join(tool_dir, "t.csv")
    with open(table, "w") as f:
        subprocess.run([os.path.join(tool_dir, "tavtool"), "export", source], stdout=f,
                       check=True)

    cwd = tmuxlib.work_dir("tavmain", "tav1.txt", "tav.txt")
    env = tmuxlib.sanitizer_env(cwd)
    # Every file operation of the shell slowed a little, so that its deletion is seen at work.
    env["TAV_FILE_SLOW_MS"] = "30"
    tmux = tmuxlib.Tmux("./tavmain --base %s" % os.path.join(first, "tav.BAZ"), cwd, env=env)
    try:
        wait_main_menu(tmux, 60)
        open_browser(tmux, 1, 3)
        tmux.keys("DC")
        tmux.wait_for("НАЖМИТЕ  ENTER  ДЛЯ ПОДТВЕРЖДЕНИЯ УДАЛЕНИЯ")
        pid = tmux.program_pid()
        tmux.keys("Enter")
        deadline = time.time() + 30
        while not replacement_open(pid, first):
            assert time.time() < deadline, "the deletion's new file was never seen"
        os.kill(pid, signal.SIGSTOP)
        try:
            # The shell holds its lock, but the second mount does not see it.
            result = subprocess.run([os.path.join(tool_dir, "tavtool"), "import", table,
                                     os.path.join(second, "tav.BAZ")],
                                    capture_output=True, text=True, timeout=60)
            assert result.returncode == 0, result
            assert "добавленная" in infos(os.path.join(folder, "tav.BAZ"))
        finally:
            os.kill(pid, signal.SIGCONT)
        expected = ["вторая", "третья", "добавленная"]
        base = os.path.join(folder, "tav.BAZ")
        tmux.wait_until(lambda: infos(base) == expected, "the deletion made again", 60)
        tmux.wait_until(lambda: "записей:3" in tmux.text() and "вторая" in tmux.rows()[3]
                        and list_cursor_on(tmux, 1), "the list read again after the deletion")
        assert not [n for n in os.listdir(folder) if n.endswith(".new")], os.listdir(folder)
        tmux.keys("Escape")
    finally:
        tmux.close()


if __name__ == "__main__":
    main()
