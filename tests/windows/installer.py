"""The Windows installer under wine, in a fresh prefix of its own: a silent install puts the
programs and the shipped files in Program Files, a Start-menu entry and an uninstaller
registered with Windows; the shell started as the entry says (its program, arguments and start
folder, read from the shortcut) reaches the menu in tmux with the user's own data folder
filled; a second start keeps the user's changed files and puts back a missing one; a silent
uninstall removes the programs and the entry and leaves the data folder; installed again with
a data folder named on the command line, the entry opens the shell there. The zip, made of the
same folder, holds the same files, dated by the last commit.

Wine opens a program started through a shortcut in a console of its own, which a terminal
cannot show, so the shortcut is read here and its command run in tmux."""
import datetime
import filecmp
import glob
import os
import shlex
import shutil
import struct
import subprocess
import sys
import zipfile

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "e2e"))
import tmuxlib  # noqa: E402

PREFIX = os.environ["TAV_WINEPREFIX"]
SETUP = os.environ["TAV_WINDOWS_SETUP"]
SHIPPED = os.environ["TAV_WINDOWS_FILES"]  # the folder the zip and the installer are made of
DRIVE_C = os.path.join(PREFIX, "drive_c")
INSTALLED = os.path.join(DRIVE_C, "Program Files", "tav")
ENTRY = os.path.join(DRIVE_C, "ProgramData", "Microsoft", "Windows", "Start Menu", "Programs",
                     "Тест Сонди.lnk")
UNINSTALL_KEY = r"HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\tav"
# No .NET or HTML engine offered, and no desktop menu entries made for the shortcut.
ENV = dict(os.environ, WINEPREFIX=PREFIX, WINEDEBUG="-all",
           WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d")


def wine(*args, timeout=120):
    return subprocess.run(["wine", *args], env=ENV, capture_output=True, timeout=timeout)


def unix_path(windows_path):
    assert windows_path[:3].upper() == "C:\\", windows_path
    return os.path.join(DRIVE_C, *windows_path[3:].split("\\"))


def read_shortcut(path):
    """The target, start folder and arguments of a shell link (.lnk)."""
    with open(path, "rb") as f:
        data = f.read()
    flags = struct.unpack_from("<I", data, 20)[0]
    pos = 0x4C
    if flags & 0x01:  # an item list, not needed here
        pos += 2 + struct.unpack_from("<H", data, pos)[0]
    target = None
    if flags & 0x02:  # the link's own record of where the target is
        size, _, _, _, base = struct.unpack_from("<5I", data, pos)
        target = data[pos + base:data.index(b"\0", pos + base)].decode("latin-1")
        pos += size
    strings = {}
    for bit, name in ((0x04, "name"), (0x08, "relative"), (0x10, "folder"), (0x20, "arguments"),
                      (0x40, "icon")):
        if flags & bit:
            count = struct.unpack_from("<H", data, pos)[0]
            pos += 2
            if flags & 0x80:
                strings[name] = data[pos:pos + 2 * count].decode("utf-16-le")
                pos += 2 * count
            else:
                strings[name] = data[pos:pos + count].decode("latin-1")
                pos += count
    clean = {k: v.rstrip("\0") for k, v in strings.items()}
    return target, clean.get("folder", ""), clean.get("arguments", "")


def registry_value(name):
    done = wine("reg", "query", UNINSTALL_KEY, "/v", name)
    if done.returncode != 0:
        return None
    for line in done.stdout.decode("utf-8", "replace").splitlines():
        parts = line.split(None, 2)
        if len(parts) == 3 and parts[0] == name and parts[1].startswith("REG_"):
            return parts[2].strip()
    return None


def shipped_names():
    return sorted(os.listdir(SHIPPED))


def data_folder():
    found = glob.glob(os.path.join(DRIVE_C, "users", "*", "AppData", "Local", "tav"))
    assert len(found) == 1, "expected one user's data folder, found %r" % found
    return found[0]


def start_from_entry(log_dir, expected_arguments=""):
    """Runs the entry's command in its start folder in tmux, walks to the menu, exits."""
    target, folder, arguments = read_shortcut(ENTRY)
    assert target == r"C:\Program Files\tav\tavmain.exe", target
    assert (folder, arguments) == (r"C:\Program Files\tav", expected_arguments), (folder, arguments)
    status = os.path.join(log_dir, "exit-status")
    if os.path.exists(status):
        os.remove(status)
    command = "wine %s %s 2>>%s; echo $? > %s" % (
        shlex.quote(target), " ".join(shlex.quote(a) for a in shlex.split(arguments)),
        shlex.quote(os.path.join(log_dir, "wine-stderr")), shlex.quote(status))
    env = {k: ENV[k] for k in ("WINEPREFIX", "WINEDEBUG", "WINEDLLOVERRIDES")}
    tmux = tmuxlib.Tmux(command, unix_path(folder), env=env)
    try:
        tmux.wait_for("ВЫХОД", timeout=90)
        tmuxlib.wait_golden("start_screen.txt", tmux.rows, 60)
        tmux.keys("Up")  # from item 1 to item 9, the exit
        tmux.keys("Enter")
        assert tmuxlib.exit_status(log_dir, timeout=60) == 0, tmux.text()
    finally:
        tmux.close()


def check_zip():
    """The zip's folder tav holds what the installer was made of, every entry dated by the
    last commit (UTC), when the tree is a git checkout."""
    with zipfile.ZipFile(os.path.join(os.path.dirname(SETUP), "tav-windows.zip")) as packed:
        entries = packed.infolist()
    assert sorted(e.filename for e in entries) == ["tav/" + n for n in shipped_names()], entries
    for entry in entries:
        with open(os.path.join(SHIPPED, entry.filename[len("tav/"):]), "rb") as f:
            assert zipfile.crc32(f.read()) == entry.CRC, entry.filename
    committed = subprocess.run(["git", "-C", HERE, "log", "-1", "--format=%ct"], capture_output=True,
                               text=True)
    if committed.returncode == 0 and committed.stdout.strip():
        # A zip keeps seconds in steps of two.
        seconds = int(committed.stdout) // 2 * 2
        moment = datetime.datetime.fromtimestamp(seconds, datetime.timezone.utc)
        dated = {e.date_time for e in entries}
        assert dated == {moment.timetuple()[:6]}, (dated, moment)


def main():
    if not os.path.exists(SETUP):
        print("SKIP: no installer (makensis, of the package nsis, is missing)")
        sys.exit(77)
    check_zip()
    log_dir = tmuxlib.work_dir()
    shutil.rmtree(PREFIX, ignore_errors=True)
    os.makedirs(PREFIX)
    booted = subprocess.run(["wineboot", "-i"], env=ENV, capture_output=True, timeout=240)
    assert booted.returncode == 0, booted.stderr
    try:
        installed = wine(SETUP, "/S", timeout=240)
        assert installed.returncode == 0, installed
        for name in shipped_names():
            assert filecmp.cmp(os.path.join(SHIPPED, name), os.path.join(INSTALLED, name), shallow=False), \
                "%s is not installed as shipped" % name
        assert os.path.isfile(os.path.join(INSTALLED, "uninstall.exe"))
        assert os.path.isfile(ENTRY), "no Start-menu entry"
        assert registry_value("UninstallString") == r'"C:\Program Files\tav\uninstall.exe"'
        assert registry_value("QuietUninstallString") == r'"C:\Program Files\tav\uninstall.exe" /S'
        assert registry_value("DisplayVersion") == os.environ["TAV_VERSION"]

        # The first start fills the user's own folder with the shipped files, byte for byte.
        start_from_entry(log_dir)
        data = data_folder()
        texts_and_portraits = [n for n in shipped_names() if n.endswith((".txt", ".doc", ".pcx"))
                               and n not in ("ЧИТАЙТЕ.txt", "LICENSE.txt")]
        assert len(texts_and_portraits) == 51, texts_and_portraits
        for name in texts_and_portraits:
            assert filecmp.cmp(os.path.join(SHIPPED, name), os.path.join(data, name), shallow=False), name
        assert not os.path.exists(os.path.join(INSTALLED, "tav.BAZ"))

        # A second start keeps what the user changed and puts back what is missing.
        mine = {"tav.BAZ": b"the user's own database", "r11.pcx": b"the user's own portrait"}
        for name, content in mine.items():
            with open(os.path.join(data, name), "wb") as f:
                f.write(content)
        os.remove(os.path.join(data, "tav.doc"))
        start_from_entry(log_dir)
        for name, content in mine.items():
            with open(os.path.join(data, name), "rb") as f:
                assert f.read() == content, "%s was overwritten" % name
        assert filecmp.cmp(os.path.join(SHIPPED, "tav.doc"), os.path.join(data, "tav.doc"), shallow=False)

        # A silent uninstall; the uninstaller runs on from a copy of itself, waited for here.
        removed = wine(unix_path(r"C:\Program Files\tav\uninstall.exe"), "/S")
        assert removed.returncode == 0, removed
        subprocess.run(["wineserver", "-w"], env=ENV, timeout=120)
        assert not os.path.exists(INSTALLED), os.listdir(INSTALLED)
        assert not os.path.exists(ENTRY), "the Start-menu entry stayed"
        assert registry_value("UninstallString") is None, "the uninstaller is still registered"
        with open(os.path.join(data, "tav.BAZ"), "rb") as f:
            assert f.read() == mine["tav.BAZ"], "the user's database did not survive"
        assert sorted(os.listdir(data)) == sorted(texts_and_portraits + ["tav.BAZ"]), os.listdir(data)

        # Installed again, with the data folder named for everyone.
        named = r"C:\Обследования"
        installed = wine(SETUP, "/S", "/DATA=" + named, timeout=240)
        assert installed.returncode == 0, installed
        start_from_entry(log_dir, '"%s"' % named)
        for name in texts_and_portraits:
            assert filecmp.cmp(os.path.join(SHIPPED, name), os.path.join(unix_path(named), name),
                               shallow=False), name
    finally:
        subprocess.run(["wineserver", "-k"], env=ENV, capture_output=True)
    print("1 passed, 0 failed")


if __name__ == "__main__":
    main()
