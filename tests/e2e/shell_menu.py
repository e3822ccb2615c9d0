"""The real tavmain in tmux: title screen and main menu cell by cell, arrows, exit."""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import tmuxlib  # noqa: E402
from shell_steps import MENU_HIGHLIGHT, MENU_PLAIN, MENU_ROW  # noqa: E402


def attr_lines(cells):
    return ["".join("%02X" % c.attr for c in row) for row in cells]


def wait_start_screen(tmux, attrs=None):
    """The title screen and the main menu, every row of characters and of attributes as in
    the golden files; attrs reads the attribute rows where the terminal's cells do not."""
    tmuxlib.wait_golden("start_screen.txt", tmux.rows, 60)
    tmuxlib.wait_golden("start_screen.attr", attrs or (lambda: attr_lines(tmux.cells())), 60)


def main():
    cwd = tmuxlib.work_dir("tavmain")
    tmux = tmuxlib.run_program(cwd, "tavmain")
    try:
        wait_start_screen(tmux)

        # Down moves the highlight from item 1 to item 2.
        tmux.keys("Down")

        def highlight_moved(cells):
            assert all(cells[MENU_ROW[1]][x].attr == MENU_PLAIN for x in range(35, 56)), "item 1 plain"
            assert all(cells[MENU_ROW[2]][x].attr == MENU_HIGHLIGHT for x in range(35, 56)), "item 2 lit"
        tmux.wait_cells(highlight_moved)

        # Up twice wraps to item 9, and Enter there ends the program cleanly.
        tmux.keys("Up", "Up")
        tmux.wait_until(lambda: tmux.cells()[MENU_ROW[9]][36].attr == MENU_HIGHLIGHT, "highlight on item 9")
        tmux.keys("Enter")
        tmux.expect_clean_status(cwd)
        tmux.wait_until(lambda: not tmux.alternate_on(), "the terminal left the program's screen")
    finally:
        tmux.close()
    print("1 passed, 0 failed")


if __name__ == "__main__":
    main()
