"""Driving the real mab in its window on a private X display with xdotool: finding the
window, waiting for a screen of the stand-in portraits, marking four portraits a series."""
import os
import subprocess
import time

import mab_screen

MARK_FOUR = "space Right space space Right space Right space space End".split()
# What MARK_FOUR in every series of both rounds leaves in tav.dat: main round positions 1
# and 3 liked, 2 and 4 disliked; comparative round 5 and 7 liked, 6 and 8 disliked.
EXPECTED = bytes.fromhex("0100020001000200020001000200010002000100020001000100020001000200"
                         "0200010002000100010002000100020001000200010002000200010002000100")


def mab_window(timeout=30.0):
    """The presenter's window once SDL has settled on it (its first one may be replaced)."""
    seen, deadline = None, time.time() + timeout
    while time.time() < deadline:
        found = subprocess.run(["xdotool", "search", "--onlyvisible", "--name", "^mab$"],
                               capture_output=True, text=True).stdout.split()
        if found and found[0] == seen:
            return seen
        seen = found[0] if found else None
        time.sleep(0.25)
    raise AssertionError("no mab window")


def xdotool(*args):
    subprocess.run(["xdotool", *args], check=True)


def wait_screen(window, name, timeout=20):
    if mab_screen.wait(os.environ["DISPLAY"], window, name, timeout) != 0:
        raise AssertionError("mab did not show " + name)


def through_main_round():
    """mab's window, given the screen, with four marks in every series of the main round."""
    window = mab_window()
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
