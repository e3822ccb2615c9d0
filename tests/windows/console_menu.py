"""tavmain.exe under wine in tmux: the title screen and the main menu cell by cell, the
highlight moving, Ctrl+C taken as no order to stop, a clean exit with the console's input
mode and code page as they were, the alarm when mab.exe is not beside tavmain.exe, and the
notice on a console smaller than 80x25.

The characters are read from the terminal wine draws into. The attributes are read from the
console's screen buffer itself (console_cells.exe): wine 8 sends a reset for every change
to foreground 7, which also clears a coloured background behind it on the terminal. Nor
does wine 8 repaint the console's own screen when a program hands it back."""
import os
import shutil
import subprocess
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "e2e"))
import tmuxlib  # noqa: E402
from shell_menu import wait_start_screen  # noqa: E402
from shell_steps import MENU_HIGHLIGHT, MENU_ROW, choose, enter_subject, start_test, wait_main_menu  # noqa: E402

WINE_RUN = os.path.join(HERE, "wine-run.sh")


def tool(name):
    return os.path.join(os.environ["TAV_WINDOWS_TOOLS"], name)


def buffer_attrs():
    """The 25 rows of attributes of tavmain's console, as hex pairs."""
    out = subprocess.run([WINE_RUN, tool("console_cells.exe"), "console_restored.exe",
                          "tavmain.exe"],
                         capture_output=True, text=True, timeout=30)
    assert out.returncode == 0, out.stderr
    return out.stdout.split()


def attr_at(row, column):
    return int(buffer_attrs()[row][2 * column:2 * column + 2], 16)


def menu_walk():
    cwd = tmuxlib.work_dir()
    # tavmain.exe started by a program that checks the console after it.
    program = "Z:" + os.path.join(os.environ["TAV_WINDOWS_PROGRAMS"], "tavmain.exe")
    tmux = tmuxlib.Tmux("'%s' '%s' '%s' 2>>wine-stderr; echo $? > exit-status"
                        % (WINE_RUN, tool("console_restored.exe"), program), cwd)
    try:
        # Every row of characters and of attributes: wine draws the rows one by one.
        wait_start_screen(tmux, buffer_attrs)

        # Ctrl+C is a key like any other: wine turns it into the console's Ctrl+C event,
        # which the shell declines, and goes on. Down then moves the highlight to item 2.
        tmux.keys("C-c")
        tmux.keys("Down")

        def highlight_moved():
            rows = buffer_attrs()
            return rows[MENU_ROW[1]][70:112] == "2F" * 21 and rows[MENU_ROW[2]][70:112] == "0D" * 21
        tmux.wait_until(highlight_moved, "item 1 plain and item 2 highlighted", 60)

        # Up twice wraps to item 9, and Enter there ends the program cleanly (99 would
        # tell of a console left changed).
        tmux.keys("Up", "Up")
        tmux.wait_until(lambda: attr_at(MENU_ROW[9], 36) == MENU_HIGHLIGHT, "highlight on item 9", 60)
        tmux.keys("Enter")
        status = tmuxlib.exit_status(cwd)
        with open(os.path.join(cwd, "wine-stderr"), errors="replace") as f:
            assert status == 0, "exit status %r: %s" % (status, f.read())
    finally:
        tmux.close()


def missing_presenter():
    """A tavmain.exe with no mab.exe beside it raises the alarm with error 2 and ends."""
    cwd = tmuxlib.work_dir()
    shutil.copy(os.path.join(os.environ["TAV_WINDOWS_PROGRAMS"], "tavmain.exe"), cwd)
    tmux = tmuxlib.Tmux("'%s' ./tavmain.exe 2>>wine-stderr; echo $? > exit-status" % WINE_RUN,
                        cwd)
    try:
        wait_main_menu(tmux, 60)
        enter_subject(tmux)
        start_test(tmux, 1)
        tmux.wait_until(lambda: "Не могу запустить тест,ошибка 2" in tmux.text()
                        and "Портретный тест Сонди" in tmux.text(), "the alarm over the shell's screen", 60)
        assert tmuxlib.exit_status(cwd, 60) == 0
    finally:
        tmux.close()


def small_console():
    cwd = tmuxlib.work_dir("tavmain")
    tmux = tmuxlib.run_program(cwd, "tavmain", width=70, height=20)
    try:
        def notice(rows):
            assert rows[0].startswith("Окно терминала меньше 80x25 (сейчас 70x20)."), rows[0]
            assert rows[1].startswith("Увеличьте окно, и работа продолжится."), rows[1]
            assert rows[2].startswith("Esc - выход, другие клавиши сейчас не принимаются."), rows[2]
        tmux.wait_rows(notice, 60)
        # Keys other than Esc are not taken; with nothing to lose, Esc leaves at once.
        tmux.keys("Enter", "Down")
        tmux.keys("Escape")
        status = tmuxlib.exit_status(cwd)
        assert status == 0, "exit status %r" % status
    finally:
        tmux.close()


def main():
    menu_walk()
    missing_presenter()
    small_console()
    print("console_menu: ok")


if __name__ == "__main__":
    main()
