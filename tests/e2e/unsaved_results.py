"""The real tavmain in tmux never gives up unstored results unasked: items 2 and 3 ask
before they replace them, and so does a way out taken while the terminal is too small."""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import tmuxlib  # noqa: E402
from entry_flow import ITEM_5, ITEM_6, enter_counts, enter_subject, item_highlighted  # noqa: E402

ITEM_2, ITEM_3 = 11, 12
QUESTION = "ДАННЫЕ НЕ ЗАПИСАНЫ В БАЗУ!   <ESC> - ОТМЕНА ВВОДА"
TYPED = bytes([4, 0, 2, 0, 0, 0, 3, 0]) + bytes(56)


def with_results(cwd):
    """A shell whose examination has typed counts not yet stored."""
    tmux = tmuxlib.Tmux("./tavmain", cwd, env=tmuxlib.sanitizer_env(cwd))
    tmux.wait_for("ВЫХОД")
    enter_subject(tmux)
    enter_counts(tmux)
    tmux.wait_until(lambda: item_highlighted(tmux, ITEM_5), "menu back on item 5")
    return tmux


def counts_on_disk(cwd):
    with open(os.path.join(cwd, "tav.dat"), "rb") as f:
        return f.read()


def choose(tmux, row, ups):
    tmux.keys(*["Up"] * ups)
    tmux.wait_until(lambda: item_highlighted(tmux, row), "highlight on row %d" % row)
    tmux.keys("Enter")


def results_still_pending(tmux, cwd, row):
    tmux.wait_until(lambda: "ВНИМАНИЕ!" not in tmux.text(), "the question closed")
    tmux.wait_until(lambda: item_highlighted(tmux, row), "the menu back on the item chosen")
    assert "РЕЗУЛЬТАТЫ  +" in tmux.rows()[ITEM_6], tmux.text()
    assert counts_on_disk(cwd) == TYPED, "tav.dat changed"


def items_2_and_3_ask_and_esc_keeps_the_results():
    cwd = tmuxlib.work_dir("tavmain")  # no mab: a run that started would raise the alarm
    tmux = with_results(cwd)
    try:
        choose(tmux, ITEM_3, 2)
        tmux.wait_for(QUESTION)
        assert "Факторы." not in tmux.text(), "the grid opened before the answer"
        tmux.keys("Escape")
        results_still_pending(tmux, cwd, ITEM_3)

        choose(tmux, ITEM_2, 1)
        tmux.wait_for(QUESTION)
        tmux.keys("Escape")
        results_still_pending(tmux, cwd, ITEM_2)
        assert "Не могу запустить тест" not in tmux.text()

        # Any other key gives the results up: the grid opens on zeros and End writes them.
        tmux.keys("Down")
        tmux.wait_until(lambda: item_highlighted(tmux, ITEM_3), "highlight on item 3")
        tmux.keys("Enter")
        tmux.wait_for(QUESTION)
        tmux.keys("Space")
        tmux.wait_for("Факторы. Bвод стрелками и цифрами, выход -END")
        tmux.keys("End")
        tmux.wait_until(lambda: item_highlighted(tmux, ITEM_5), "menu back on item 5")
        assert counts_on_disk(cwd) == bytes(64), "tav.dat after the new entry"
    finally:
        tmux.close()


def small_terminal_defers_the_exit_question():
    cwd = tmuxlib.work_dir("tavmain")
    tmux = with_results(cwd)
    try:
        tmux.run("resize-window", "-t", "t", "-x", "60", "-y", "20")
        tmux.wait_for("Окно терминала меньше 80x25 (сейчас 60x20).")
        # Keys other than Esc are not taken while the screen cannot be seen.
        tmux.keys("Down", "Enter")
        tmux.keys("Escape")
        tmux.wait_for("ДАННЫЕ НЕ ЗАПИСАНЫ В БАЗУ! Вопрос о выходе")
        assert not os.path.exists(os.path.join(cwd, "exit-status")), "left without asking"
        tmux.run("resize-window", "-t", "t", "-x", "80", "-y", "25")
        tmux.wait_for("ДАННЫЕ НЕ ЗАПИСАНЫ В БАЗУ!    <ESC> - ОТМЕНА ВЫХОДА")
        assert "Портретный тест Сонди" in tmux.text(), "the question over the shell's screen"
        tmux.keys("Escape")
        results_still_pending(tmux, cwd, ITEM_5)

        # Once more, and this time the answer is to leave.
        tmux.run("resize-window", "-t", "t", "-x", "70", "-y", "24")
        tmux.wait_for("Окно терминала меньше 80x25 (сейчас 70x24).")
        tmux.keys("Escape")
        tmux.wait_for("Вопрос о выходе")
        tmux.run("resize-window", "-t", "t", "-x", "80", "-y", "25")
        tmux.wait_for("<ESC> - ОТМЕНА ВЫХОДА")
        tmux.keys("Enter")
        tmux.expect_clean_exit(cwd)
    finally:
        tmux.close()


def main():
    cases = [
        ("items 2 and 3 ask first", items_2_and_3_ask_and_esc_keeps_the_results),
        ("small terminal asks before leaving", small_terminal_defers_the_exit_question),
    ]
    tmuxlib.run_cases(cases)


if __name__ == "__main__":
    main()
