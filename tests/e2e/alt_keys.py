"""The real tavmain in tmux takes Alt keys as the PC gives them, 0 and the scan code: Alt+B
(and Alt with the Cyrillic letter on that key) enters the digit 0 where digits are read, an
Alt key in the main menu is an extended key like any other, and a lone Esc is still Esc."""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import tmuxlib  # noqa: E402
from shell_steps import item_text, move_to, wait_main_menu  # noqa: E402


def main():
    cwd = tmuxlib.work_dir("tavmain")
    tmux = tmuxlib.run_program(cwd, "tavmain")
    try:
        wait_main_menu(tmux)
        tmux.keys("Enter")
        tmux.wait_for("ФАМИЛИЯ  <ИВАНОВ А Н>:")
        # A lone Esc clears the line being typed.
        tmux.literal("АБВГД")
        tmux.wait_for("АБВГД")
        tmux.keys("Escape")
        tmux.wait_until(lambda: "АБВГД" not in tmux.text(), "the line cleared by Esc")
        tmux.literal("ИВАНОВ А Н")
        tmux.keys("Enter")
        tmux.wait_for("ВОЗРАСТ:")
        # 1, Alt+И and Alt+B: the age 100, which needs no Enter.
        tmux.literal("1")
        tmux.keys("M-и")
        tmux.wait_for("ВОЗРАСТ: 10")
        tmux.keys("M-b")
        tmux.wait_for("ВОЗРАСТ: 100")
        tmux.wait_for("ПОЛ (М/Ж)")
        tmux.literal("Ж")
        tmux.wait_for("ДОПОЛНИТЕЛЬНАЯ ИНФОРМАЦИЯ (1 СТРОКА)")
        tmux.keys("Enter")
        tmux.wait_until(lambda: item_text(tmux.rows(), 1) == "ДАННЫE ОБСЛЕДУЕМОГО  +",
                        "the subject entered")

        # In the menu Alt+B is an extended key the menu passes over: Enter still chooses.
        move_to(tmux, 1, 9)
        tmux.keys("M-b")
        tmux.keys("Enter")
        tmux.expect_clean_status(cwd)
    finally:
        tmux.close()
    print("alt_keys: ok")


if __name__ == "__main__":
    main()
