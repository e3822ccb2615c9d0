"""Menu item 2 on the tablet through the real tavmain in tmux and the real mab, bound to
127.0.0.1 by a stand-in ./mab that adds the address: the question of where, no address to
listen on, a tablet gone silent, the waiting window with the address and a QR code of
exactly that address, a key there as the examiner's stop, the tablet remembered in tav.cfg and offered first the next time, and a
whole run tapped through in headless Chromium that leaves the results as the screen does.
Exits 77 (skipped) only when Chromium cannot be started."""
import glob
import os
import shutil
import subprocess
import sys
import urllib.request

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import mab_tablet  # noqa: E402
import tmuxlib  # noqa: E402
from mab_drive import EXPECTED  # noqa: E402
from mab_tablet import TAPS_FOUR, browser, press_next, screen, tap, unreachable  # noqa: E402
from shell_steps import (REPEAT, enter_subject, item_text, leave_shell, place_offered,  # noqa: E402
                         start_test, wait_item)

WINDOW_TITLE = "ТЕСТ НА ПЛАНШЕТЕ"
HALF_BLOCKS = {(True, True): "█", (True, False): "▀", (False, True): "▄", (False, False): " "}


def address_shown(tmux):
    for row in tmux.rows():
        at = row.find("http://127.0.0.1:")
        if at >= 0:
            return row[at:].split()[0]
    return None


def code_rows(address):
    """The QR code of the address in half blocks, as the qrencode program draws its modules."""
    ascii_rows = subprocess.run(["qrencode", "-t", "ASCII", "-l", "L", "-m", "2", "-8", address],
                                capture_output=True, text=True, check=True).stdout.splitlines()
    light = [[row[x] == " " for x in range(0, len(row), 2)] for row in ascii_rows]
    rows = []
    for y in range(0, len(light), 2):
        bottom = light[y + 1] if y + 1 < len(light) else [False] * len(light[y])
        rows.append("".join(HALF_BLOCKS[(t, b)] for t, b in zip(light[y], bottom)))
    return rows


def shows_code_of(tmux, address):
    expected, rows = code_rows(address), tmux.rows()
    for top in range(len(rows) - len(expected) + 1):
        at = rows[top].find(expected[0])
        if at >= 0 and all(rows[top + i][at:at + len(line)] == line
                           for i, line in enumerate(expected)):
            return True
    return False


def waiting_window(tmux):
    tmux.wait_until(lambda: WINDOW_TITLE in tmux.text() and address_shown(tmux),
                    "the waiting window with the address", 60)
    address = address_shown(tmux)
    assert shows_code_of(tmux, address), "no QR code of %s on the screen:\n%s" % (
        address, tmux.text())
    return address


def stand_in(cwd, listen="127.0.0.1:0", before=""):
    """./mab: the real mab, told where to listen, with anything to set before it."""
    with open(os.path.join(cwd, "mab"), "w") as script:
        script.write('#!/bin/sh\n%sexec ./mab-real "$@" --listen %s\n' % (before, listen))
    os.chmod(os.path.join(cwd, "mab"), 0o755)


def told_and_back(tmux, message):
    tmux.wait_for(message, 60)
    tmux.keys("Space")
    tmux.wait_until(lambda: "ВНИМАНИЕ!" not in tmux.text(), "the message gone")
    wait_item(tmux, 2)
    assert item_text(tmux.rows(), 6) == "РЕЗУЛЬТАТЫ", "results after: " + message


def runs_that_end_early(tmux, cwd, here):
    """No address to listen on; a tablet that opened the test and went silent (its ten
    minutes passed three hundred times as fast under libfaketime)."""
    stand_in(cwd, "256.0.0.1:0")
    start_test(tmux, here, "tablet")
    told_and_back(tmux, "ТЕСТ НЕ ПРОВЕДЕН: НЕТ СЕТИ ДЛЯ ПЛАНШЕТА")
    preload = glob.glob("/usr/lib/*/faketime/libfaketimeMT.so.1")
    assert preload, "libfaketime is not installed (scripts/install-deps.sh installs faketime)"
    stand_in(cwd, before="export LD_PRELOAD=%s FAKETIME='+0 x300' ASAN_OPTIONS="
             "\"$ASAN_OPTIONS:verify_asan_link_order=0\"\n" % preload[0])
    start_test(tmux, 2, "tablet")
    with urllib.request.urlopen(waiting_window(tmux), timeout=30) as page:
        assert page.status == 200, "the page"
    told_and_back(tmux, "ТЕСТ ПРЕРВАН: ПЛАНШЕТ ОТКЛЮЧИЛСЯ")
    assert not os.path.exists(os.path.join(cwd, "tav.dat")), "tav.dat after the tablet went"
    stand_in(cwd)


def examiner_stop(tmux, cwd):
    start_test(tmux, 2, "tablet")
    address = waiting_window(tmux)
    with open(os.path.join(cwd, "tav.cfg"), encoding="utf-8") as settings:
        assert settings.read() == "presenter=tablet\n", "tav.cfg"
    tmux.keys("x")
    tmux.wait_for("ТЕСТ ПРЕРВАН ЭКЗАМЕНАТОРОМ", 30)
    assert unreachable(int(address.split(":")[2].split("/")[0])), "served after the stop"
    tmux.keys("Space")
    tmux.wait_until(lambda: "ВНИМАНИЕ!" not in tmux.text(), "the message gone")
    wait_item(tmux, 2)
    assert item_text(tmux.rows(), 6) == "РЕЗУЛЬТАТЫ", "results after the stop"
    assert not os.path.exists(os.path.join(cwd, "tav.dat")), "tav.dat after the stop"


def whole_run(tmux, cwd):
    from shell_steps import choose
    choose(tmux, 2, 2)
    tmux.wait_until(lambda: place_offered(tmux) is not None, "the question of where")
    assert place_offered(tmux) == "tablet", "the tablet not offered first"
    tmux.keys("Enter")
    address = waiting_window(tmux)
    tablet = browser()
    try:
        tablet.get(address)
        for round_name in ("main", "comparative"):
            for series in range(1, 7):
                tap(tablet, screen(tablet, round_name, series), TAPS_FOUR)
                press_next(tablet)
    finally:
        tablet.quit()
    wait_item(tmux, 5, 30)
    assert item_text(tmux.rows(), 6) == "РЕЗУЛЬТАТЫ  +", tmux.text()
    assert WINDOW_TITLE not in tmux.text(), "the waiting window stayed"
    with open(os.path.join(cwd, "tav.dat"), "rb") as counts:
        assert counts.read() == EXPECTED, "tav.dat"


def main():
    writer = sys.argv[1]
    try:
        browser().quit()
    except Exception as error:  # noqa: BLE001 - whatever keeps Chromium from starting
        print("SKIP: headless Chromium does not start here:", error)
        sys.exit(77)
    cwd = tmuxlib.work_dir("tavmain")
    shutil.copy2(tmuxlib.binary("mab"), os.path.join(cwd, "mab-real"))
    subprocess.run([writer], cwd=cwd, check=True)
    tmux = tmuxlib.Tmux("./tavmain; echo $? > exit-status", cwd, env=tmuxlib.sanitizer_env(cwd))
    try:
        from shell_steps import wait_main_menu
        wait_main_menu(tmux, 60)
        enter_subject(tmux, REPEAT)
        runs_that_end_early(tmux, cwd, 1)
        examiner_stop(tmux, cwd)
        whole_run(tmux, cwd)
        leave_shell(tmux, cwd, 5, unsaved=True)
    finally:
        tmux.close()
    shutil.rmtree(mab_tablet.WORK, ignore_errors=True)
    print("PASS")


if __name__ == "__main__":
    main()
