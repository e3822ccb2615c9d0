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
from shell_steps import (back_to_menu, check_record, choose, enter_subject, leave_shell, start_test,  # noqa: E402
                         results_menu, results_move, start_shell, store_results, unstored,
                         view_results, wait_item)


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
    compared as word breaks: the text comes back from the page's positions). The page is set
    in the one font the stand-in printer lets wine see, whatever fonts the machine has, so
    every glyph reads back as the character printed."""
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
    tmux = start_shell(cwd)
    try:
        enter_subject(tmux)
        start_test(tmux, 1)
        both_rounds()
        wait_item(tmux, 5, 60)
        with open(os.path.join(cwd, "tav.dat"), "rb") as f:
            assert f.read() == EXPECTED, "tav.dat"

        view_results(tmux, 5)
        results_menu(tmux)
        results_move(tmux, 1, 3)
        tmux.keys("Enter")
        job = os.environ.get("STAND_IN_JOB")
        if job:
            check_printed(cwd, job)
        else:
            tmux.wait_for("НЕТ ПРИНТЕРА ПО УМОЛЧАНИЮ, КОД 2")
            tmux.keys("Space")
            tmux.wait_until(lambda: "НЕТ ПРИНТЕРА" not in tmux.text(), "the message gone")

        tmux.wait_until(lambda: unstored(tmux), "the results menu back, the examination unstored")
        base = os.path.join(cwd, "tav.BAZ")
        store_results(tmux, base, 1, here=3, create=True)
        with open(base, "rb") as f:
            check_record(f.read(), counts=EXPECTED)

        back_to_menu(tmux, 2)
        leave_shell(tmux, cwd, 6, timeout=60)
    finally:
        tmux.close()
    print("whole_examination: ok")


if __name__ == "__main__":
    main()
