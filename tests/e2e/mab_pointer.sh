#!/bin/bash
# The real mab chosen by the mouse alone, in a window taller than 4:3: clicks on the grid,
# between the rows and on the instructions choose nothing, clicks on the portraits and on
# ДАЛЕЕ take both rounds to the "tav.dat" the same choices by keys give. Then the
# examiner's stop in each round: mab ends at once and says so.
# Arguments: the mab program, the stand-in portrait writer, a folder for the screenshots.
set -u
MAB=$(realpath "$1") WRITER=$(realpath "$2") OUT=$(realpath "$3")
HERE=$(cd "$(dirname "$0")" && pwd)
. "$HERE/mab_xvfb.sh"
UseMabWorkFolder
StartXvfb

/usr/bin/python3 - "$MAB" "$WRITER" "$OUT" "$WORK" "$HERE" <<'PY'
import os
import subprocess
import sys
import time

MAB, WRITER, OUT, WORK, HERE = sys.argv[1:6]
sys.path.insert(0, HERE)
from mab_drive import (COMPARATIVE_NEXT, COMPARATIVE_PORTRAITS, EXPECTED, MAIN_NEXT,  # noqa: E402
                       MAIN_PORTRAITS, MARK_FOUR, STOP, click, click_four, mab_window,
                       wait_screen, xdotool)

# mab's message as it stops for the examiner, in UTF-8 on its console.
STOPPED = " Тест прерван экзаменатором\n".encode()


def start(name):
    """mab in a fresh folder with the portraits, its window 700 x 768 (picture 700 x 525,
    bars above and below); returns the folder, the process and the window."""
    folder = os.path.join(WORK, name)
    os.mkdir(folder)
    subprocess.run([WRITER], cwd=folder, check=True)
    with open(os.path.join(folder, "stdout"), "wb") as out, \
            open(os.path.join(folder, "stderr"), "wb") as err:
        process = subprocess.Popen([MAB], cwd=folder, stdout=out, stderr=err)
    # wine may replace mab.exe's first window, and it starts more slowly than on Linux.
    window = mab_window(60)
    xdotool("windowmove", window, "0", "0", "windowsize", window, "700", "768",
            "windowfocus", window)
    return folder, process, window


def ended(folder, process, console, timeout=30):
    try:
        code = process.wait(timeout)
    except subprocess.TimeoutExpired:
        process.kill()
        raise AssertionError("%s: mab did not end" % folder)
    with open(os.path.join(folder, "stdout"), "rb") as f:
        shown = f.read()
    assert code == 0, "%s: exit code %d" % (folder, code)
    # Windows ends the console line with CR LF.
    shown = shown.replace(b"\r\n", b"\n")
    assert shown == console, "%s: console shows %r" % (folder, shown)
    with open(os.path.join(folder, "tav.dat"), "rb") as f:
        return f.read()


def by_clicks():
    folder, process, window = start("clicks")
    wait_screen(window, "main:1", 30)
    # On a grid line, between the rows, on the instructions: nothing is chosen and the
    # cursor stays; only the button comes. Then the first portrait, liked.
    click(window, (160, 80), (300, 165), (300, 345), MAIN_PORTRAITS[0])
    wait_screen(window, "main:1:L-------:0+next")
    click(window, *click_four(MAIN_PORTRAITS)[1:])
    wait_screen(window, "main:1:LDLD----:3+next")
    click(window, MAIN_NEXT)
    for series in range(2, 7):
        wait_screen(window, "main:%d+next" % series)
        click(window, *click_four(MAIN_PORTRAITS), MAIN_NEXT)
    for series in range(1, 7):
        wait_screen(window, "comparative:%d+next" % series)
        click(window, *click_four(COMPARATIVE_PORTRAITS), COMPARATIVE_NEXT)
    assert ended(folder, process, b"") == EXPECTED, "tav.dat of the clicks"


def stopped_in_main_round():
    folder, process, window = start("stop-main")
    wait_screen(window, "main:1", 30)
    click(window, *click_four(MAIN_PORTRAITS), MAIN_NEXT)
    wait_screen(window, "main:2+next")
    xdotool("key", "space", "Right", "space")
    wait_screen(window, "main:2:LL------:1+next")
    # The window goes with the stop; xdotool may find it gone.
    subprocess.run(["xdotool", "key", STOP], stderr=subprocess.DEVNULL)
    assert ended(folder, process, STOPPED) == b"", "tav.dat of a stop in the main round"


def stopped_in_comparative_round():
    folder, process, window = start("stop-comparative")
    for series in range(1, 7):
        wait_screen(window, "main:%d" % series, 30)
        xdotool("key", *MARK_FOUR)
    wait_screen(window, "comparative:1")
    subprocess.run(["xdotool", "key", STOP], stderr=subprocess.DEVNULL)
    assert ended(folder, process, STOPPED) == EXPECTED[:32], \
        "tav.dat of a stop in the comparative round: the main round only"


by_clicks()
stopped_in_main_round()
stopped_in_comparative_round()
print("PASS")
PY
