"""A whole examination through the Windows programs under wine: the subject typed in, both
rounds chosen in mab.exe's window, the report printed (to the stand-in printer, its text read
back from the job; with none set up, the error with its code), the record stored into a new
database, a clean exit."""
import os
import subprocess
import sys
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "e2e"))
import tmuxlib  # noqa: E402
from mab_drive import EXPECTED, MARK_FOUR, mab_window, wait_screen, xdotool  # noqa: E402
from entry_flow import ITEM_5, ITEM_6, enter_subject, item_highlighted  # noqa: E402
from store_flow import (RESULTS_ITEM, check_record, narrow_item_highlighted,  # noqa: E402
                        results_item_highlighted, wait_file_size)

ITEM_2 = ITEM_5 - 3


def both_rounds():
    # wine may replace mab.exe's first window, and it starts more slowly than on Linux.
    window = mab_window(60)
    # Wider than 4:3: the picture is found only where the letterboxed 800x600 view puts it.
    xdotool("windowmove", window, "0", "0", "windowsize", window, "1024", "600", "windowfocus",
            window)
    for name in ["main:%d" % s for s in range(1, 7)] + ["comparative:%d" % s for s in range(1, 7)]:
        wait_screen(window, name, 30)
        xdotool("key", *MARK_FOUR)


def job_text(job):
    """The printed pages as text, from the PostScript the stand-in printer kept."""
    pdf = job + ".pdf"
    subprocess.run(["ps2pdf", job, pdf], check=True)
    text = subprocess.run(["pdftotext", "-layout", pdf, "-"], check=True, capture_output=True,
                          text=True).stdout
    return [" ".join(line.split()) for line in text.splitlines() if line.strip()]


def check_printed(cwd, job):
    """The rule of underscores, then every non-empty line of tav.RAB, in order (spaces
    compared as word breaks: the text comes back from the page's positions)."""
    deadline = time.time() + 60
    while not os.path.exists(job) and time.time() < deadline:
        time.sleep(0.2)
    assert os.path.exists(job), "no job reached the stand-in printer"
    with open(os.path.join(cwd, "tav.RAB"), "rb") as f:
        report = [line.strip() for line in f.read().decode("cp866").split("\r\n")]
    expected = ["_" * 60] + [" ".join(line.split()) for line in report if line.strip()]
    printed = job_text(job)
    assert printed == expected, (printed, expected)


def main():
    cwd = tmuxlib.work_dir("tavmain", "tav1.txt", "tav.txt")
    subprocess.run([tmuxlib.binary("write_test_portraits")], cwd=cwd, check=True)
    tmux = tmuxlib.run_program(cwd, "tavmain")
    try:
        tmux.wait_for("ВЫХОД", 60)
        enter_subject(tmux)
        tmux.keys("Down")
        tmux.wait_until(lambda: item_highlighted(tmux, ITEM_2), "highlight on item 2")
        tmux.keys("Enter")
        both_rounds()
        tmux.wait_until(lambda: item_highlighted(tmux, ITEM_5), "the menu back on item 5", 60)
        with open(os.path.join(cwd, "tav.dat"), "rb") as f:
            assert f.read() == EXPECTED, "tav.dat"

        tmux.keys("Down")
        tmux.wait_until(lambda: item_highlighted(tmux, ITEM_6), "highlight on item 6")
        tmux.keys("Enter")
        tmux.wait_for("Возpаст 35")
        tmux.keys("Escape")
        tmux.wait_for("КУДА?")
        tmux.keys("Up")
        tmux.wait_until(lambda: results_item_highlighted(tmux, 3), "highlight on ПЕЧАТЬ")
        tmux.keys("Enter")
        job = os.environ.get("STAND_IN_JOB")
        if job:
            check_printed(cwd, job)
        else:
            tmux.wait_for("НЕТ ПРИНТЕРА ПО УМОЛЧАНИЮ, КОД 2")
            tmux.keys("Space")
            tmux.wait_until(lambda: "НЕТ ПРИНТЕРА" not in tmux.text(), "the message gone")

        tmux.keys("Up")
        tmux.wait_until(lambda: results_item_highlighted(tmux, 2), "highlight on the store")
        assert "ЗАПИСЬ В БАЗУ +" in tmux.rows()[RESULTS_ITEM[2]]
        tmux.keys("Enter")
        tmux.wait_for("БАЗА НЕ НАЙДЕНА, СОЗДАТЬ НОВУЮ?")
        tmux.keys("Down", "Enter")
        base = os.path.join(cwd, "tav.BAZ")
        wait_file_size(base, 177)
        with open(base, "rb") as f:
            check_record(f.read(), EXPECTED)
        tmux.wait_until(lambda: "ЗАПИСЬ В БАЗУ +" not in tmux.text(), "the stored mark gone")

        tmux.keys("Up")
        tmux.wait_until(lambda: results_item_highlighted(tmux, 1), "highlight on ВОЗВРАТ")
        tmux.keys("Enter")
        tmux.wait_until(lambda: narrow_item_highlighted(tmux, ITEM_6), "main menu on item 6")
        tmux.keys("Down", "Down", "Down")
        tmux.wait_until(lambda: narrow_item_highlighted(tmux, ITEM_6 + 3), "highlight on item 9")
        tmux.keys("Enter")
        assert tmuxlib.exit_status(cwd, 30) == 0
    finally:
        tmux.close()
    print("whole_examination: ok")


if __name__ == "__main__":
    main()
