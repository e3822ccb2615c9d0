"""tavmain.exe in tmux: two examinations stored through the shell, then the browser's F1 and
"2": tav.pdf is written, the shell says it went to the printer, and the one job the stand-in
printer kept (STAND_IN_JOB, PostScript) reads back as the sheet: tav.pdf's words, the squares
that were typed."""
import os
import subprocess
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "e2e"))
sys.path.insert(0, os.path.join(HERE, "..", "documents"))
import tmuxlib  # noqa: E402
from PIL import Image  # noqa: E402
from shell_steps import (leave_browser, leave_shell, move_to, open_browser,  # noqa: E402
                         start_shell, store_examination)
from sheet_print_check import words  # noqa: E402
from tavtool_documents import scanned_profiles  # noqa: E402

KEYS = "   1-Печать  2-Лист профилей  3-Анализ серии  Esc-Выход"
# What open_results types: h 4/2, s 0/3, the others 0/0.
TYPED = [(4, 2), (0, 3)] + [(0, 0)] * 6


def main():
    job = os.environ["STAND_IN_JOB"]
    cwd = tmuxlib.work_dir("tavmain", "tav1.txt", "tav.txt")
    tmux = start_shell(cwd)
    base = os.path.join(cwd, "tav.BAZ")
    try:
        store_examination(tmux, base, 1, create=True)
        move_to(tmux, 6, 1)
        store_examination(tmux, base, 2)
        open_browser(tmux, 6, 2)
        tmux.keys("F1")
        tmux.wait_until(lambda: tmux.rows()[14][10:68].rstrip() == KEYS, "the formula's keys",
                        60)
        tmux.literal("2")
        tmux.wait_until(lambda: "tav.pdf ЗАПИСАН И ОТПРАВЛЕН НА ПЕЧАТЬ" in tmux.text(),
                        "the sheet sent to the printer", 90)
        tmux.wait_until(lambda: os.path.exists(job) and os.path.getsize(job) > 0,
                        "the job at the stand-in printer", 60)
        tmux.wait_until(lambda: "ОТПРАВЛЕН НА ПЕЧАТЬ" not in tmux.text() and
                        tmux.rows()[14][10:68].rstrip() == KEYS, "the formula window again", 60)
        tmux.keys("Escape")
        tmux.wait_until(lambda: "Проведено" not in tmux.text(), "the formula window closed")
        leave_browser(tmux)
        leave_shell(tmux, cwd, 7, timeout=60)
    finally:
        tmux.close()

    sheet = os.path.join(cwd, "tav.pdf")
    with open(sheet, "rb") as f:
        assert f.read(5) == b"%PDF-"
    printed = os.path.join(cwd, "job.pdf")
    subprocess.run(["ps2pdf", job, printed], check=True)
    assert sorted(words(printed)) == sorted(words(sheet)), (words(printed), words(sheet))
    assert "ИВАНОВ" in words(printed)
    subprocess.run(["pdftoppm", "-q", "-r", "150", "-png", "-singlefile", "-f", "1", "-l", "1",
                    printed,
                    os.path.join(cwd, "job")], check=True)
    # The charts' half of the page: below them the findings' letters would outnumber the
    # squares the scanner takes its size from.
    picture = Image.open(os.path.join(cwd, "job.png"))
    picture.crop((0, 0, picture.width, picture.height // 2)).save(os.path.join(cwd, "charts.png"))
    charts = scanned_profiles(os.path.join(cwd, "charts.png"))
    assert charts == [TYPED, TYPED], (charts, cwd)
    print("sheet_print_shell: ok")


if __name__ == "__main__":
    main()
