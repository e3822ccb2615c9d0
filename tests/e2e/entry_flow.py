"""The real tavmain in tmux: a subject typed in Cyrillic, counts typed into the grid, tav.dat."""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import tmuxlib  # noqa: E402
from shell_steps import (FIRST, TYPED_COUNTS, enter_counts, leave_shell,  # noqa: E402
                         start_shell, type_subject)


def main():
    cwd = tmuxlib.work_dir("tavmain")
    tmux = start_shell(cwd)
    try:
        tmux.keys("Enter")
        tmux.wait_for("ФАМИЛИЯ  <ИВАНОВ А Н>:")
        # A lower-case surname is refused; the prompt comes back on a clean row.
        tmux.literal("иванов а н")
        tmux.wait_for("иванов а н")
        tmux.keys("Enter")
        tmux.wait_until(lambda: "иванов" not in tmux.text(), "the refused surname cleared")
        type_subject(tmux, FIRST)
        enter_counts(tmux)

        with open(os.path.join(cwd, "tav.dat"), "rb") as f:
            data = f.read()
        assert data == TYPED_COUNTS, "tav.dat holds %s" % data.hex()

        # Item 9 ends the shell once the question about the unstored results is answered.
        leave_shell(tmux, cwd, 5, unsaved=True)
    finally:
        tmux.close()
    print("entry_flow: ok")


if __name__ == "__main__":
    main()
