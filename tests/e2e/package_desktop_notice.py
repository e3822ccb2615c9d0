"""Started from a desktop that has no terminal program, the installed tav says why in a window,
through the first dialog program there is, and names the package to install; its words reach
standard error too. A terminal program that fails without opening its window is told the same
way, with the terminal's own reason; one that fails after the shell started in it is not."""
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


def failing_terminal(bin_dir, starts_shell):
    """A terminal that ends with status 1, as one that aborts does; it starts the command it
    was given first when starts_shell (with no terminal for it, the shell fails at once)."""
    script = os.path.join(bin_dir, "x-terminal-emulator")
    with open(script, "w") as f:
        f.write("#!/bin/sh\n")
        if starts_shell:
            f.write('while [ "$#" -gt 0 ] && [ "$1" != -e ]; do shift; done\nshift\n'
                    '"$@" </dev/null >/dev/null 2>&1\n')
        f.write("echo 'zutty: cannot open the window: no GLX visual' >&2\nexit 1\n")
    os.chmod(script, 0o755)


def launch(base, programs, locale, terminal=None):
    bin_dir = tempfile.mkdtemp(prefix="bin-", dir=base)
    for name, status in programs:
        stand_in(bin_dir, name, status)
    if terminal is not None:
        failing_terminal(bin_dir, terminal == "starts the shell")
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
# A terminal program that is there but fails: before the shell started, the reason shown;
# after, nothing of the kind.
for locale, words in (("C.UTF-8", "could not open the window"), ("ru_RU.UTF-8", "не смогла открыть окно")):
    result, shown = launch(base, [("zenity", 0)], locale, terminal="fails")
    what = "a failing terminal in %s" % locale
    if result.returncode != 1 or words not in result.stderr or "no GLX visual" not in result.stderr:
        failures.append("%s: status %d, standard error %r" % (what, result.returncode, result.stderr))
    if words not in shown.get("zenity", "") or "xterm" not in shown.get("zenity", ""):
        failures.append("%s: zenity was not shown the reason: %r" % (what, shown))
    result, shown = launch(base, [("zenity", 0)], locale, terminal="starts the shell")
    if words in result.stderr or "zenity" in shown:
        failures.append("a terminal failing after the shell started in %s: %r %r"
                        % (locale, result.stderr, shown))
if failures:
    print("\n".join(failures))
    sys.exit(1)
print("every desktop got its notice")
