"""Driving the real mab in its window on a private X display with xdotool: finding the
window, waiting for a screen of the stand-in portraits, marking four portraits a series by
keys or by clicks, and the examiner's stop."""
import os
import subprocess
import time

import mab_screen

MARK_FOUR = "space Right space space Right space Right space space End".split()
# The examiner's stop.
STOP = "ctrl+alt+End"
# Screen points in the middle of each portrait of the two rounds, and on the ДАЛЕЕ button.
MAIN_PORTRAITS = [((i % 4) * 160 + 80, (i // 4) * 170 + 80) for i in range(8)]
COMPARATIVE_PORTRAITS = [(k * 160 + 80, 80) for k in range(4)]
MAIN_NEXT, COMPARATIVE_NEXT = (610, 336), (610, 166)


def click_four(portraits):
    """MARK_FOUR's marks by clicks: liked, disliked, liked, disliked along the first row."""
    return [portraits[0], portraits[1], portraits[1], portraits[2], portraits[3], portraits[3]]
# What MARK_FOUR in every series of both rounds leaves in tav.dat: main round positions 1
# and 3 liked, 2 and 4 disliked; comparative round 5 and 7 liked, 6 and 8 disliked.
EXPECTED = bytes.fromhex("0100020001000200020001000200010002000100020001000100020001000200"
                         "0200010002000100010002000100020001000200010002000200010002000100")


def mab_window(timeout=90.0, tmux=None):
    """The presenter's window once SDL has settled on it (its first one may be replaced);
    on a busy machine a sanitizer build under software GL can take long to show it. When it
    never comes, the shell's screen in tmux (if given) tells what became of the start."""
    seen, deadline = None, time.time() + timeout
    while time.time() < deadline:
        found = subprocess.run(["xdotool", "search", "--onlyvisible", "--name", "^mab$"],
                               capture_output=True, text=True).stdout.split()
        if found and found[0] == seen:
            return seen
        seen = found[0] if found else None
        time.sleep(0.25)
    found = subprocess.run(["xdotool", "search", "--name", "mab"], capture_output=True,
                           text=True).stdout.split()
    raise AssertionError("no mab window (windows named mab, visible or not: %s)%s" % (
        found, "; the shell shows:\n" + tmux.text() if tmux else ""))


def xdotool(*args):
    subprocess.run(["xdotool", *args], check=True)


def window_point(window, sx, sy):
    """Where in the window the screen pixel (sx, sy) is shown, through the letterbox."""
    _, _, w, h = mab_screen.window_rect(os.environ["DISPLAY"], window)
    vx, vy, vw, vh = mab_screen.crt_view(0, 0, w, h)
    return vx + int((sx + 0.5) * vw / 640), vy + int((sy + 0.5) * vh / 350)


def click(window, *points):
    """A left click at each screen point in turn, as one stream of pointer events."""
    args = []
    for sx, sy in points:
        px, py = window_point(window, sx, sy)
        args += ["mousemove", "--window", window, str(px), str(py), "click", "1"]
    xdotool(*args)


def wait_screen(window, name, timeout=20):
    if mab_screen.wait(os.environ["DISPLAY"], window, name, timeout) != 0:
        raise AssertionError("mab did not show " + name)


def through_main_round(tmux=None):
    """mab's window, given the screen, with four marks in every series of the main round."""
    window = mab_window(tmux=tmux)
    # With no window manager to make it full-screen, the test gives it the screen.
    xdotool("windowmove", window, "0", "0", "windowsize", window, "1024", "768",
            "windowfocus", window)
    for series in range(1, 7):
        wait_screen(window, "main:%d" % series)
        xdotool("key", *MARK_FOUR)
    return window


def through_comparative_round(window):
    for series in range(1, 7):
        wait_screen(window, "comparative:%d" % series)
        xdotool("key", *MARK_FOUR)
