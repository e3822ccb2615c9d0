"""The real tavmain in tmux: results printed through a stand-in lp, stored into a new tav.BAZ
once, and refused the second time."""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import tmuxlib  # noqa: E402
from shell_steps import (RECORD, back_to_menu, check_record, item_text,  # noqa: E402
                         leave_shell, open_results, print_results, results_menu,
                         results_move, start_shell, store_results, unstored)


def main():
    cwd = tmuxlib.work_dir("tavmain", "tav1.txt", "tav.txt")
    tmux = start_shell(cwd, lp=True)
    try:
        open_results(tmux)
        results_menu(tmux)
        assert unstored(tmux), tmux.text()

        # ПЕЧАТЬ: the spooler gets the rule and the report as UTF-8. Once the menu has taken
        # the next key the spooler is done, and its chatter has stayed off the screen.
        print_results(tmux, cwd, 1)
        results_move(tmux, 3, 2)
        assert "request id" not in tmux.text(), tmux.text()

        # ЗАПИСЬ В БАЗУ: the base is missing, so the shell asks; "ДА" creates it.
        base = os.path.join(cwd, "tav.BAZ")
        store_results(tmux, base, 1, here=2, create=True)
        with open(base, "rb") as f:
            check_record(f.read())

        # A second store is refused and writes nothing.
        tmux.keys("Enter")
        tmux.wait_for("УЖЕ ЗАПИСАНО")
        tmux.wait_until(lambda: "УЖЕ ЗАПИСАНО" not in tmux.text(), "the message gone")
        assert os.path.getsize(base) == RECORD

        # Back in the main menu there are no results; the exit asks nothing.
        back_to_menu(tmux, 2)

        def no_marks(rows):
            assert item_text(rows, 1) == "ДАННЫE ОБСЛЕДУЕМОГО", item_text(rows, 1)
            assert item_text(rows, 6) == "РЕЗУЛЬТАТЫ", item_text(rows, 6)
        tmux.wait_rows(no_marks)
        leave_shell(tmux, cwd, 6)
    finally:
        tmux.close()
    print("store_flow: ok")


if __name__ == "__main__":
    main()
