#!/bin/bash
# Menu item 2 end to end: the real tavmain in tmux starts the real mab, which opens its
# window on a private Xvfb and is driven through both rounds; the shell's screen comes back
# as it was with item 5 highlighted and "  +" on item 6, and "tav.dat" holds the choices.
# A run that gives no results says why and leaves the examination as it was: no display,
# a portrait that cannot be read, mab killed in the comparative round, the examiner's stop
# in either round.
# Then, with mab missing, item 2 raises the alarm with error 2 and the shell ends.
# Arguments: the stand-in portrait writer. Environment: TAV_STAGE_DIR, TAV_LSAN_SUPP.
set -u
WRITER=$(realpath "$1")
HERE=$(cd "$(dirname "$0")" && pwd)
WORK=$(mktemp -d)
trap 'StopXvfb; rm -rf "$WORK"' EXIT
. "$HERE/mab_xvfb.sh"
StartXvfb

/usr/bin/python3 - "$WRITER" "$HERE" <<'PY'
import os
import signal
import subprocess
import sys
import time

WRITER, HERE = sys.argv[1], sys.argv[2]
sys.path.insert(0, HERE)
import tmuxlib  # noqa: E402
from mab_drive import (EXPECTED, MARK_FOUR, STOP, mab_window, through_comparative_round,  # noqa: E402
                       through_main_round, wait_screen, xdotool)
from shell_steps import (MENU_ROW, REPEAT, answer_place, choose, enter_subject,  # noqa: E402
                         item_text, move_to, start_shell, start_test, wait_item)

# The columns of the menu's window.
MENU_COLUMNS = range(34, 60)


def cursor(tmux):
    return tmux.run("display-message", "-p", "-t", "t",
                    "#{cursor_x},#{cursor_y},#{cursor_flag}").stdout.strip()


def outside_menu(cells):
    return {(y, x): (c.ch, c.attr) for y, row in enumerate(cells) for x, c in enumerate(row)
            if not (8 <= y <= 19 and x in MENU_COLUMNS)}


def run_through_presenter():
    cwd = tmuxlib.work_dir("tavmain", "mab")
    subprocess.run([WRITER], cwd=cwd, check=True)
    with open(os.path.join(cwd, "tav.dat"), "wb") as f:
        f.write(b"counts of an earlier examination")
    tmux = start_shell(cwd, command="./tavmain; echo $? > exit-status")
    try:
        enter_subject(tmux, REPEAT)
        move_to(tmux, 1, 2)
        before, cursor_before = tmux.cells(), cursor(tmux)

        tmux.keys("Enter")
        answer_place(tmux)
        through_comparative_round(through_main_round(tmux))

        wait_item(tmux, 5, 30)

        def as_before_around_the_menu(after):
            row6 = "".join(c.ch for c in after[MENU_ROW[6]][36:56])
            assert row6.rstrip().endswith("РЕЗУЛЬТАТЫ  +"), row6
            old, new = outside_menu(before), outside_menu(after)
            changed = sorted(place for place in old if old[place] != new[place])
            assert not changed, "the screen around the menu changed at %s" % changed[:5]
            assert cursor(tmux) == cursor_before, "cursor %s, before %s" % (cursor(tmux), cursor_before)
        tmux.wait_cells(as_before_around_the_menu)
        with open(os.path.join(cwd, "tav.dat"), "rb") as f:
            assert f.read() == EXPECTED, "tav.dat"

        # The exit item ends the shell once the unsaved results are given up.
        choose(tmux, 5, 9)
        tmux.wait_for("ДАННЫЕ НЕ ЗАПИСАНЫ В БАЗУ!")
        tmux.keys("Enter")
        try:
            status = tmuxlib.exit_status(cwd)
        except AssertionError:
            raise AssertionError("tavmain did not end; screen:\n" + tmux.text())
        assert status == 0, "exit status %r" % status
        # mab writes there too; a list of the suppressions it used is no report.
        reports = [r for r in tmuxlib.sanitizer_reports(cwd)
                   if "ERROR:" in r or "runtime error" in r]
        assert not reports, "sanitizer reports:\n" + "\n".join(reports)
    finally:
        tmux.close()


def run_without_presenter():
    cwd = tmuxlib.work_dir("tavmain")
    tmux = start_shell(cwd, command="./tavmain; echo $? > exit-status")
    try:
        enter_subject(tmux, REPEAT)
        start_test(tmux, 1)
        tmux.wait_until(lambda: "Не могу запустить тест,ошибка 2" in tmux.text()
                        and "Портретный тест Сонди" in tmux.text() and "Велартон" in tmux.text(),
                        "the alarm over the shell's screen")
        status = tmuxlib.exit_status(cwd)
        assert status == 0, "exit status %r" % status
    finally:
        tmux.close()


def failed_run(name, command, message, act=None, missing=()):
    """Item 2 with an earlier examination's tav.dat: the run fails as act makes it, the
    shell tells message over its own screen and, after a key, the menu is back on item 2
    without results and tav.dat holds what it held."""
    cwd = tmuxlib.work_dir("tavmain", "mab")
    subprocess.run([WRITER], cwd=cwd, check=True)
    for picture in missing:
        os.remove(os.path.join(cwd, picture))
    earlier = b"counts of an earlier examination"
    with open(os.path.join(cwd, "tav.dat"), "wb") as f:
        f.write(earlier)
    tmux = start_shell(cwd, command=command + "; echo $? > exit-status")
    try:
        enter_subject(tmux, REPEAT)
        start_test(tmux, 1)
        if act:
            act(cwd, tmux)
        tmux.wait_until(lambda: message in tmux.text() and "Портретный тест Сонди" in tmux.text(),
                        "%s: the message over the shell's screen" % name, 60)
        tmux.keys("Space")
        tmux.wait_until(lambda: "ВНИМАНИЕ!" not in tmux.text(), "%s: the message gone" % name)
        wait_item(tmux, 2)
        assert item_text(tmux.rows(), 6) == "РЕЗУЛЬТАТЫ", "%s: item 6 reads %r" % (
            name, item_text(tmux.rows(), 6))
        with open(os.path.join(cwd, "tav.dat"), "rb") as f:
            assert f.read() == earlier, name + ": tav.dat"
        # Nothing is left to ask about: item 9 ends the shell at once.
        choose(tmux, 2, 9)
        assert tmuxlib.exit_status(cwd) == 0, name
    finally:
        tmux.close()


def killed_in_comparative_round(cwd, tmux):
    window = through_main_round(tmux)
    wait_screen(window, "comparative:1")
    with open(os.path.join(cwd, "tav.dat"), "rb") as f:
        assert len(f.read()) == 32, "the main round on disk before the kill"
    pid = subprocess.run(["xdotool", "getwindowpid", window], capture_output=True,
                         text=True, check=True).stdout.strip()
    os.kill(int(pid), signal.SIGKILL)


def stopped_in_main_round(cwd, tmux):
    window = mab_window(tmux=tmux)
    xdotool("windowmove", window, "0", "0", "windowsize", window, "1024", "768",
            "windowfocus", window)
    wait_screen(window, "main:1")
    xdotool("key", *MARK_FOUR)
    wait_screen(window, "main:2")
    # The window goes with the stop; xdotool may find it gone.
    subprocess.run(["xdotool", "key", STOP], stderr=subprocess.DEVNULL)


def stopped_in_comparative_round(cwd, tmux):
    window = through_main_round(tmux)
    wait_screen(window, "comparative:1")
    with open(os.path.join(cwd, "tav.dat"), "rb") as f:
        assert len(f.read()) == 32, "the main round on disk before the stop"
    subprocess.run(["xdotool", "key", STOP], stderr=subprocess.DEVNULL)


run_through_presenter()
failed_run("no display", "env -u DISPLAY -u WAYLAND_DISPLAY SDL_VIDEODRIVER=x11 ./tavmain",
           "║ ТЕСТ НЕ ПРОВЕДЕН: НЕТ ГРАФИЧЕСКОГО ЭКРАНА ║")
failed_run("missing portrait", "./tavmain",
           "║ ТЕСТ ПРЕРВАН: НЕ ПРОЧИТАН ФАЙЛ ПОРТРЕТА r11.pcx: НЕТ ФАЙЛА ║",
           missing=["r11.pcx"])
failed_run("killed", "./tavmain", "ТЕСТ ПРЕРВАН: mab ОСТАНОВЛЕН, СИГНАЛ 9",
           act=killed_in_comparative_round)
# Told alone in its box: nothing went wrong.
for name, act in [("stopped in the main round", stopped_in_main_round),
                  ("stopped in the comparative round", stopped_in_comparative_round)]:
    failed_run(name, "./tavmain", "║ ТЕСТ ПРЕРВАН ЭКЗАМЕНАТОРОМ ║", act=act)
run_without_presenter()
print("PASS")
PY
