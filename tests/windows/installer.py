"""The Windows installer under wine, in a fresh prefix of its own: a silent install puts the
programs and the shipped files in Program Files, a Start-menu entry and an uninstaller
registered with Windows; the shell started as the entry says (its program, arguments and start
folder, read from the shortcut) reaches the menu in tmux with the user's own data folder
filled; a second start keeps the user's changed files and puts back a missing one; a silent
uninstall removes the programs and the entry and leaves the data folder; installed again with
a data folder named on the command line, the entry opens the shell there. The zip, made of the
same folder, holds the same files, dated by the last commit.

The second time: an upgrade while the shell runs is refused with nothing changed, and goes
through once it has ended; an upgrade that fails part way puts the earlier files back; an
option the installer cannot use is refused; a data folder with a space is taken quoted either
way Windows programs pass it (the whole argument, or the folder), and a reinstall without
/DATA= keeps it; the uninstaller asks first, naming the data folder that stays. The programs
and the installer carry the project's icon and a version resource.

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
import time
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
    """A value of the uninstall entry as text (a DWORD in hex), None when there is none.
    Read from reg export, which writes UTF-16, where reg query prints other letters as '?'."""
    exported = os.path.join(PREFIX, "uninstall-entry.reg")
    if os.path.exists(exported):
        os.remove(exported)
    done = wine("reg", "export", UNINSTALL_KEY, "Z:" + exported.replace("/", "\\"), "/y")
    if done.returncode != 0 or not os.path.exists(exported):
        return None
    with open(exported, "rb") as f:
        text = f.read().decode("utf-16")
    for line in text.splitlines():
        key, _, value = line.partition("=")
        if key != '"%s"' % name:
            continue
        if value.startswith("dword:"):
            return value[len("dword:"):]
        return value[1:-1].replace("\\\\", "\\").replace('\\"', '"')
    return None


def resource_types(path):
    """The types of the resources a PE file holds (3 icon, 14 icon group, 16 version, 24
    manifest)."""
    with open(path, "rb") as f:
        data = f.read()
    pe = struct.unpack_from("<I", data, 0x3C)[0]
    sections, optional_size = struct.unpack_from("<H", data, pe + 6)[0], struct.unpack_from("<H", data, pe + 20)[0]
    optional = pe + 24
    magic = struct.unpack_from("<H", data, optional)[0]
    directories = optional + (112 if magic == 0x20B else 96)
    rva = struct.unpack_from("<I", data, directories + 2 * 8)[0]  # the resource directory
    if rva == 0:
        return set()
    table = optional + optional_size
    for i in range(sections):
        _, size, address, raw_size, raw = struct.unpack_from("<8sIIII", data, table + 40 * i)
        if address <= rva < address + max(size, raw_size):
            root = raw + rva - address
            named, numbered = struct.unpack_from("<HH", data, root + 12)
            return {struct.unpack_from("<I", data, root + 16 + 8 * k)[0]
                    for k in range(named, named + numbered)}
    return set()


def installed_state():
    """Every installed file with its bytes and time, and the uninstall entry's data folder."""
    state = {}
    for root, _, files in os.walk(INSTALLED):
        for name in files:
            path = os.path.join(root, name)
            with open(path, "rb") as f:
                state[os.path.relpath(path, INSTALLED)] = (os.stat(path).st_mtime_ns, f.read())
    return state, registry_value("DataFolder")


def install_through_cmd(log_dir, arguments):
    """The installer started by cmd.exe from a batch file, which passes the arguments as they
    are written (wine itself would quote them again); the installer's exit code."""
    batch = os.path.join(log_dir, "install.bat")
    with open(batch, "w", encoding="utf-8", newline="\r\n") as f:
        f.write("@\"Z:%s\" %s\nexit /b %%errorlevel%%\n" % (SETUP.replace("/", "\\"), arguments))
    return wine("cmd", "/c", "Z:" + batch.replace("/", "\\"), timeout=240).returncode


def upgrade_while_running(log_dir):
    """The installer run again while the installed shell runs: refused with code 3 and nothing
    changed; run once the shell has ended, it goes through."""
    before = installed_state()
    program = os.path.join(INSTALLED, "tavmain.exe")
    status = os.path.join(log_dir, "exit-status")
    if os.path.exists(status):
        os.remove(status)
    env = {k: ENV[k] for k in ("WINEPREFIX", "WINEDEBUG", "WINEDLLOVERRIDES")}
    tmux = tmuxlib.Tmux("wine %s 2>>%s; echo $? > %s" % (
        shlex.quote(program), shlex.quote(os.path.join(log_dir, "wine-stderr")), shlex.quote(status)),
        data_folder(), env=env)
    try:
        tmux.wait_for("ВЫХОД", timeout=90)
        refused = wine(SETUP, "/S", timeout=240)
        assert refused.returncode == 3, refused
        assert installed_state() == before, "a refused upgrade changed the installed files"
        tmux.keys("Up")
        tmux.keys("Enter")
        assert tmuxlib.exit_status(log_dir, timeout=60) == 0, tmux.text()
    finally:
        tmux.close()
    upgraded = wine(SETUP, "/S", timeout=240)
    assert upgraded.returncode == 0, upgraded


def upgrade_failing_part_way():
    """An upgrade whose copy fails part way (a directory stands where a later file goes) ends
    with code 4 and leaves the installed files exactly as they were, the earlier programs put
    back; a first installation failing so adds nothing; with the obstacle gone the upgrade goes
    through and keeps no copy of the earlier files."""
    earlier = {"tavmain.exe": b"earlier shell", "tav.txt": b"earlier text", "r11.pcx": b"earlier"}
    for name, tail in earlier.items():
        with open(os.path.join(INSTALLED, name), "ab") as f:
            f.write(tail)
    in_the_way = os.path.join(INSTALLED, "LICENSE-libharu.txt")
    os.remove(in_the_way)
    os.makedirs(in_the_way)
    with open(os.path.join(in_the_way, "kept"), "wb") as f:
        f.write(b"not the installer's")
    before = installed_state()
    failed = wine(SETUP, "/S", timeout=240)
    assert failed.returncode == 4, failed
    assert installed_state() == before, "a failed upgrade changed the installed files"
    # A first installation elsewhere failing the same way leaves only what was there, and the
    # uninstall entry as it was.
    fresh = unix_path(r"C:\Другая папка")
    os.makedirs(os.path.join(fresh, "LICENSE-libharu.txt"))
    entry = registry_value("InstallLocation")
    failed = wine(SETUP, "/S", r"/D=C:\Другая папка", timeout=240)
    assert failed.returncode == 4, failed
    assert os.listdir(fresh) == ["LICENSE-libharu.txt"], os.listdir(fresh)
    assert registry_value("InstallLocation") == entry
    shutil.rmtree(fresh)
    shutil.rmtree(in_the_way)
    upgraded = wine(SETUP, "/S", timeout=240)
    assert upgraded.returncode == 0, upgraded
    for name in shipped_names():
        assert filecmp.cmp(os.path.join(SHIPPED, name), os.path.join(INSTALLED, name),
                           shallow=False), name
    assert sorted(os.listdir(INSTALLED)) == sorted(
        {n.split(os.sep)[0] for n in shipped_names()} | {"uninstall.exe"}), os.listdir(INSTALLED)


def options_refused():
    """Options the installer cannot use end it with code 2 before it changes anything."""
    before = installed_state()
    for arguments in (["/S", "/FOLDER=C:\\x"], ["/S", "/DATA=relative\\folder"], ["/S", "/DATA="]):
        refused = wine(SETUP, *arguments, timeout=240)
        assert refused.returncode == 2, (arguments, refused)
        assert installed_state() == before, "%r changed the installed files" % arguments


def uninstall_question(log_dir):
    """The uninstaller, started as the list of installed programs starts it, asks before it
    removes anything and names the data folder that stays; answered No, it leaves everything.
    The question is read from wine's trace of the message box it shows on a private Xvfb."""
    if not shutil.which("Xvfb") or not shutil.which("xdotool"):
        print("Xvfb or xdotool is missing: the uninstaller's question is not checked")
        return
    subprocess.run(["wineserver", "-k"], env=ENV, capture_output=True)
    subprocess.run(["wineserver", "-w"], env=ENV, capture_output=True)
    read_end, write_end = os.pipe()
    server = subprocess.Popen(["Xvfb", "-displayfd", str(write_end), "-screen", "0", "1024x768x24",
                               "-nolisten", "tcp", "-noreset"], pass_fds=[write_end],
                              stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    os.close(write_end)
    with os.fdopen(read_end) as f:
        display = ":" + f.readline().strip()
    trace = os.path.join(log_dir, "uninstall-trace")
    env = dict(ENV, DISPLAY=display, WINEDEBUG="-all,+msgbox")
    before = installed_state()
    try:
        with open(trace, "wb") as log:
            # _?= runs the uninstaller in place rather than from a copy of itself.
            uninstaller = subprocess.Popen(
                ["wine", unix_path(r"C:\Program Files\tav\uninstall.exe"), r"_?=C:\Program Files\tav"],
                env=env, stdout=log, stderr=log)
        question = None
        deadline = time.monotonic() + 120
        while question is None and time.monotonic() < deadline:
            with open(trace, "rb") as f:
                for line in f.read().decode("latin-1").splitlines():
                    if "MSGBOX_OnInit" in line and 'L"' in line:
                        question = decode_wine_string(line.split('L"', 1)[1].rsplit('"', 1)[0])
            time.sleep(0.2)
        assert question is not None, "the uninstaller asked nothing"
        # Wine's trace keeps the first 80 characters: the folder comes first.
        assert question.startswith(r"Папка данных C:\Shared tav data остаётся"), question
        windows = []
        while not windows and time.monotonic() < deadline:
            windows = subprocess.run(["xdotool", "search", "--name", "Тест Сонди"], env=env,
                                     capture_output=True, text=True).stdout.split()
            time.sleep(0.2)
        assert windows, "no window of the uninstaller's question"
        subprocess.run(["xdotool", "key", "--window", windows[-1], "n"], env=env, timeout=30)
        uninstaller.wait(timeout=60)
        assert installed_state() == before, "declined, the uninstaller removed something"
    finally:
        subprocess.run(["wineserver", "-k"], env=env, capture_output=True)
        server.terminate()
        server.wait(timeout=10)


def decode_wine_string(text):
    """Wine's debug form of a string: \\XXXX for the characters past ASCII, C escapes."""
    out, i = [], 0
    while i < len(text):
        if text[i] == "\\" and i + 1 < len(text):
            if text[i + 1] in "0123456789abcdef" and i + 5 <= len(text):
                out.append(chr(int(text[i + 1:i + 5], 16)))
                i += 5
                continue
            out.append({"n": "\n", "r": "\r", "t": "\t"}.get(text[i + 1], text[i + 1]))
            i += 2
            continue
        out.append(text[i])
        i += 1
    return "".join(out)


def shipped_names():
    """The shipped files, those in subfolders (the fonts) as "folder/name"."""
    return sorted(os.path.relpath(os.path.join(root, name), SHIPPED).replace(os.sep, "/")
                  for root, _, files in os.walk(SHIPPED) for name in files)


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
        assert int(registry_value("EstimatedSize"), 16) > 1000, registry_value("EstimatedSize")
        assert registry_value("DataFolder") == "", "no data folder was named"
        for program in ("tavmain.exe", "mab.exe", "tavtool.exe"):
            assert {3, 14, 16} <= resource_types(os.path.join(INSTALLED, program)), program
        assert {3, 14, 16} <= resource_types(SETUP), "the installer has no icon or version"

        # The first start fills the user's own folder with the shipped files, byte for byte.
        start_from_entry(log_dir)
        data = data_folder()
        texts_and_portraits = [n for n in shipped_names() if n.endswith((".txt", ".doc", ".pcx"))
                               and n != "ЧИТАЙТЕ.txt" and "LICENSE" not in n]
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

        upgrade_while_running(log_dir)
        upgrade_failing_part_way()
        options_refused()

        # A silent uninstall; the uninstaller runs on from a copy of itself, waited for here.
        removed = wine(unix_path(r"C:\Program Files\tav\uninstall.exe"), "/S")
        assert removed.returncode == 0, removed
        subprocess.run(["wineserver", "-w"], env=ENV, timeout=120)
        assert not os.path.exists(INSTALLED), os.listdir(INSTALLED)
        assert not os.path.exists(ENTRY), "the Start-menu entry stayed"
        assert registry_value("UninstallString") is None, "the uninstaller is still registered"
        with open(os.path.join(data, "tav.BAZ"), "rb") as f:
            assert f.read() == mine["tav.BAZ"], "the user's database did not survive"
        # The user's files stay: the database, and the lock file the shell held while it ran.
        assert sorted(set(os.listdir(data)) - {"tavmain.lck"}) == sorted(
            texts_and_portraits + ["tav.BAZ"]), os.listdir(data)

        # Installed again, with the data folder named for everyone: the whole argument in
        # quotes, as wine (and PowerShell) pass a folder with a space.
        named = r"C:\Обследования отдела"
        installed = wine(SETUP, "/S", "/DATA=" + named, timeout=240)
        assert installed.returncode == 0, installed
        assert registry_value("DataFolder") == named
        start_from_entry(log_dir, '"%s"' % named)
        for name in texts_and_portraits:
            assert filecmp.cmp(os.path.join(SHIPPED, name), os.path.join(unix_path(named), name),
                               shallow=False), name
        # Installed once more without /DATA=: the folder named before stays.
        installed = wine(SETUP, "/S", timeout=240)
        assert installed.returncode == 0, installed
        assert registry_value("DataFolder") == named
        assert read_shortcut(ENTRY)[2] == '"%s"' % named, read_shortcut(ENTRY)
        # The folder alone in quotes, as cmd.exe passes what is typed.
        other = r"C:\Shared tav data"
        assert install_through_cmd(log_dir, '/S /DATA="%s"' % other) == 0
        assert registry_value("DataFolder") == other
        assert read_shortcut(ENTRY)[2] == '"%s"' % other, read_shortcut(ENTRY)
        uninstall_question(log_dir)
    finally:
        subprocess.run(["wineserver", "-k"], env=ENV, capture_output=True)
    print("1 passed, 0 failed")


if __name__ == "__main__":
    main()
