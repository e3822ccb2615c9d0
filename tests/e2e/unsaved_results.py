"""The real tavmain in tmux never gives up unstored results unasked: items 2 and 3 ask
before they replace them, and so does a way out taken while the terminal is too small."""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import tmuxlib  # noqa: E402
from shell_steps import (TYPED_COUNTS, choose, enter_counts, enter_subject, item_text,  # noqa: E402
                         start_shell, wait_item)

QUESTION = "ДАННЫЕ НЕ ЗАПИСАНЫ В БАЗУ!   <ESC> - ОТМЕНА ВВОДА"


def with_results(cwd):
    """A shell whose examination has typed counts not yet stored, on item 5."""
    tmux = start_shell(cwd, command="./tavmain; echo $? > exit-status")
    enter_subject(tmux)
    enter_counts(tmux)
    return tmux


def counts_on_disk(cwd):
    with open(os.path.join(cwd, "tav.dat"), "rb") as f:
        return f.read()


def results_still_pending(tmux, cwd, item):
    tmux.wait_until(lambda: "ВНИМАНИЕ!" not in tmux.text(), "the question closed")
    wait_item(tmux, item)
    assert item_text(tmux.rows(), 6) == "РЕЗУЛЬТАТЫ  +", tmux.text()
    assert counts_on_disk(cwd) == TYPED_COUNTS, "tav.dat changed"


def items_2_and_3_ask_and_esc_keeps_the_results():
    cwd = tmuxlib.work_dir("tavmain")  # no mab: a run that started would raise the alarm
    tmux = with_results(cwd)
    try:
        choose(tmux, 5, 3)
        tmux.wait_for(QUESTION)
        assert "Факторы." not in tmux.text(), "the grid opened before the answer"
        tmux.keys("Escape")
        results_still_pending(tmux, cwd, 3)

        choose(tmux, 3, 2)
        tmux.wait_for(QUESTION)
        tmux.keys("Escape")
        results_still_pending(tmux, cwd, 2)
        assert "Не могу запустить тест" not in tmux.text()

        # Any other key gives the results up: the grid opens on zeros and End writes them.
        choose(tmux, 2, 3)
        tmux.wait_for(QUESTION)
        tmux.keys("Space")
        tmux.wait_for("Факторы. Bвод стрелками и цифрами, выход -END")
        tmux.keys("End")
        wait_item(tmux, 5)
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
        tmux.wait_until(lambda: "ДАННЫЕ НЕ ЗАПИСАНЫ В БАЗУ!    <ESC> - ОТМЕНА ВЫХОДА" in tmux.text()
                        and "Портретный тест Сонди" in tmux.text(), "the question over the shell's screen")
        tmux.keys("Escape")
        results_still_pending(tmux, cwd, 5)

        # Once more, and this time the answer is to leave.
        tmux.run("resize-window", "-t", "t", "-x", "70", "-y", "24")
        tmux.wait_for("Окно терминала меньше 80x25 (сейчас 70x24).")
        tmux.keys("Escape")
        tmux.wait_for("Вопрос о выходе")
        tmux.run("resize-window", "-t", "t", "-x", "80", "-y", "25")
        tmux.wait_for("<ESC> - ОТМЕНА ВЫХОДА")
        tmux.keys("Enter")
        tmux.expect_clean_status(cwd)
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
