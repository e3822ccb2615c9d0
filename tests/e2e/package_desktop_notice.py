"""Started from a desktop that has no terminal program, the installed tav says why in a window,
through the first dialog program there is, and names the package to install; its words reach
standard error too."""
import os
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from packagelib import LAUNCHER, scratch  # noqa: E402

# What the machine may or may not have: hidden from every case, then given back one by one.
HIDDEN = {"x-terminal-emulator", "zenity", "kdialog", "xmessage", "notify-send"}
SYSTEM_DIRS = ["/usr/local/bin", "/usr/bin", "/bin"]


def system_without_hidden(base):
    """One directory standing for the system's commands, less the hidden ones."""
    path = os.path.join(base, "system")
    os.mkdir(path)
    for directory in SYSTEM_DIRS:
        if not os.path.isdir(directory):
            continue
        for name in os.listdir(directory):
            link = os.path.join(path, name)
            if name not in HIDDEN and not os.path.lexists(link):
                os.symlink(os.path.join(directory, name), link)
    return path


def stand_in(bin_dir, name, status):
    """A dialog program that notes its arguments, a line each, and ends with status."""
    script = os.path.join(bin_dir, name)
    with open(script, "w") as f:
        f.write("#!/bin/sh\nprintf '%%s\\n' \"$@\" > \"%s.args\"\nexit %d\n" % (script, status))
    os.chmod(script, 0o755)


def launch(base, programs, locale):
    bin_dir = tempfile.mkdtemp(prefix="bin-", dir=base)
    for name, status in programs:
        stand_in(bin_dir, name, status)
    env = {"HOME": os.path.join(base, "home"), "DISPLAY": ":77", "LANG": locale,
           "PATH": bin_dir + ":" + SYSTEM}
    result = subprocess.run([LAUNCHER], stdin=subprocess.DEVNULL, capture_output=True,
                            text=True, env=env, timeout=60)
    shown = {}
    for name, _ in programs:
        args = os.path.join(bin_dir, name + ".args")
        if os.path.exists(args):
            with open(args) as f:
                shown[name] = f.read()
    return result, shown


CASES = [
    # programs there, with their exit status; the one expected to have shown the message
    ([("zenity", 0), ("kdialog", 0)], "zenity"),
    ([("zenity", 5), ("kdialog", 0)], "kdialog"),
    ([("xmessage", 0), ("notify-send", 0)], "xmessage"),
    ([("notify-send", 0)], "notify-send"),
    ([], None),
]

base = scratch("desktop-notice-")
SYSTEM = system_without_hidden(base)
failures = []
for programs, expected in CASES:
    for locale, words in (("C.UTF-8", "the package xterm"), ("ru_RU.UTF-8", "пакет xterm")):
        result, shown = launch(base, programs, locale)
        what = "%r in %s" % ([p for p, _ in programs], locale)
        if result.returncode != 1:
            failures.append("%s: exit status %d" % (what, result.returncode))
        if words not in result.stderr or "x-terminal-emulator" not in result.stderr:
            failures.append("%s: standard error %r" % (what, result.stderr))
        if expected is None:
            continue
        if words not in shown.get(expected, ""):
            failures.append("%s: %s was not shown the message: %r" % (what, expected, shown))
        # The ones after the one that showed it are never started.
        later = [p for p, _ in programs][[p for p, _ in programs].index(expected) + 1:]
        if any(p in shown for p in later):
            failures.append("%s: more than one dialog: %r" % (what, shown))
if failures:
    print("\n".join(failures))
    sys.exit(1)
print("every desktop got its notice")
