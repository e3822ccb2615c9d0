"""Reads the presenter's window on an X display back as 640x350 EGA colour indices.

Used by the mab_*.sh tests: `wait DISPLAY WINDOW SCREEN TIMEOUT [PNG]` takes screenshots
until the window shows SCREEN (see matches), saving the last one as PNG when asked, and
exits 1 with a description of what was seen when the timeout passes first.
The stand-in portraits carry their series as the colour of a band on top (8 + series)
and their position as the colour of the rest.
"""
import io
import os
import subprocess
import sys
import time

from PIL import Image

EGA = [(0x00, 0x00, 0x00), (0x00, 0x00, 0xAA), (0x00, 0xAA, 0x00), (0x00, 0xAA, 0xAA),
       (0xAA, 0x00, 0x00), (0xAA, 0x00, 0xAA), (0xAA, 0x55, 0x00), (0xAA, 0xAA, 0xAA),
       (0x55, 0x55, 0x55), (0x55, 0x55, 0xFF), (0x55, 0xFF, 0x55), (0x55, 0xFF, 0xFF),
       (0xFF, 0x55, 0x55), (0xFF, 0x55, 0xFF), (0xFF, 0xFF, 0x55), (0xFF, 0xFF, 0xFF)]
BLACK, LIGHT_BLUE, LIGHT_RED, YELLOW, WHITE = 0, 9, 12, 14, 15


def window_rect(display, window):
    out = subprocess.run(["xdotool", "getwindowgeometry", "--shell", window], check=True,
                         capture_output=True, text=True, env=dict(os.environ, DISPLAY=display)).stdout
    g = dict(line.split("=", 1) for line in out.split())
    return int(g["X"]), int(g["Y"]), int(g["WIDTH"]), int(g["HEIGHT"])


def crt_view(x, y, w, h):
    """Where the backend puts the 640x350 picture: 4:3, as large as fits, centred."""
    width = min(w, h * 4 // 3)
    height = width * 3 // 4
    return x + (w - width) // 2, y + (h - height) // 2, width, height


def screenshot(display):
    xwd = subprocess.run(["xwd", "-root", "-silent", "-display", display], check=True,
                         capture_output=True).stdout
    png = subprocess.run(["/usr/bin/convert", "xwd:-", "png:-"], input=xwd, check=True,
                         capture_output=True).stdout
    return Image.open(io.BytesIO(png)).convert("RGB")


class Screen:
    def __init__(self, image, view):
        self.image, self.view = image, view

    def at(self, sx, sy):
        vx, vy, vw, vh = self.view
        rgb = self.image.getpixel((vx + int((sx + 0.5) * vw / 640),
                                   vy + int((sy + 0.5) * vh / 350)))
        return min(range(16), key=lambda i: sum((a - b) ** 2 for a, b in zip(rgb, EGA[i])))

    def any_in(self, color, x1, y1, x2, y2, step=2):
        return any(self.at(x, y) == color for y in range(y1, y2, step) for x in range(x1, x2, step))


def picture(screen, x, y):
    """(series, position) of the stand-in portrait whose upper-left corner is (x, y)."""
    return screen.at(x + 75, y + 4) - 8, screen.at(x + 75, y + 80)


MAIN_PLACES = [((i % 4) * 160, (i // 4) * 170) for i in range(8)]
COMPARATIVE_PLACES = [(k * 160, 0) for k in range(4)]


def label_ok(screen, x, y, cursor):
    bx, by = x + 130, y + 140
    strip = screen.at(bx + 1, by + 10)
    return screen.at(bx + 15, by + 18) == YELLOW and strip == (LIGHT_BLUE if cursor else YELLOW)


def mark(screen, x, y):
    """The label of the picture at (x, y): "D" for НЕТ (ink in its first character), "L"
    for ДА (ink from the second), "-" for none (ink in the third only)."""
    bx, by = x + 135, y + 145

    def ink(k):
        return screen.any_in(BLACK, bx + 8 * k, by, bx + 8 * k + 8, by + 8, step=1)
    return "D" if ink(0) else "L" if ink(1) else "-"


def next_button(screen, top):
    """The ДАЛЕЕ button, yellow with black text, at the right end of the strip from top."""
    return (screen.at(589, top + 4) == YELLOW and screen.at(637, top + 4) == YELLOW
            and screen.any_in(BLACK, 594, top + 1, 634, top + 9, step=1))


def series_shown(screen, places, pictures, marks, cursor, top, button):
    return (all(picture(screen, x, y) == p for (x, y), p in zip(places, pictures))
            and all(label_ok(screen, x, y, i == cursor) for i, (x, y) in enumerate(places))
            and (marks is None or "".join(mark(screen, x, y) for x, y in places) == marks)
            and next_button(screen, top) == button)


def main_series(screen, series, marks=None, cursor=0, button=False):
    return (series_shown(screen, MAIN_PLACES, [(series, i + 1) for i in range(8)], marks, cursor,
                         332, button)
            and screen.at(5, 345) == WHITE and screen.any_in(BLACK, 10, 332, 580, 349))


def comparative_series(screen, series, marks=None, cursor=0, button=False,
                       positions=(5, 6, 7, 8)):
    return (series_shown(screen, COMPARATIVE_PLACES, [(series, p) for p in positions], marks,
                         cursor, 162, button)
            and screen.at(320, 300) == BLACK and screen.at(5, 185) == WHITE)


def error_screen(screen):
    return (screen.any_in(LIGHT_RED, 60, 110, 600, 142) and screen.any_in(LIGHT_BLUE, 80, 160, 560, 184)
            and screen.at(5, 5) == BLACK and screen.at(635, 345) == BLACK)


def describe(screen):
    return "main %s marks %s, comparative %s marks %s, buttons %s, corner colours %s" % (
        [picture(screen, x, y) for x, y in MAIN_PLACES],
        "".join(mark(screen, x, y) for x, y in MAIN_PLACES),
        [picture(screen, x, y) for x, y in COMPARATIVE_PLACES],
        "".join(mark(screen, x, y) for x, y in COMPARATIVE_PLACES),
        [next_button(screen, 332), next_button(screen, 162)],
        [screen.at(5, 5), screen.at(635, 345)])


def matches(screen, name):
    """main:S or comparative:S, series S as it is first shown: labels "-", the cursor on
    the first, no button. main:S:MARKS:CURSOR, and the same with "+next" after it: the
    labels read MARKS ("L" ДА, "D" НЕТ, "-" none), the cursor on CURSOR, and the ДАЛЕЕ
    button there or not. error: the error screen."""
    base, plus, _ = name.partition("+next")
    kind, *fields = base.split(":")
    if kind in ("main", "comparative"):
        series = int(fields[0])
        marks = fields[1] if len(fields) > 1 else None
        cursor = int(fields[2]) if len(fields) > 2 else 0
        shown = main_series if kind == "main" else comparative_series
        return shown(screen, series, marks, cursor, bool(plus))
    if kind == "error":
        return error_screen(screen)
    raise SystemExit("unknown screen " + name)


def wait(display, window, name, timeout, png=None):
    deadline = time.time() + float(timeout)
    while True:
        screen = Screen(screenshot(display), crt_view(*window_rect(display, window)))
        if matches(screen, name):
            if png:
                screen.image.save(png)
            return 0
        if time.time() > deadline:
            if png:
                screen.image.save(png)
            print("timed out waiting for %s; seen %s" % (name, describe(screen)))
            return 1
        time.sleep(0.2)


if __name__ == "__main__":
    if sys.argv[1] == "wait":
        sys.exit(wait(*sys.argv[2:]))
    raise SystemExit(__doc__)
