"""The real tavmain in tmux: two examinations stored through the shell, then the browser's F1
and "2": tav.pdf is written and handed to the spooler as one job of the same bytes, the window
stays until Esc; tavtool's sheet of the stored series shows the squares that were typed."""
import os
import stat
import subprocess
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "e2e"))
sys.path.insert(0, HERE)
import tmuxlib  # noqa: E402
from shell_steps import (leave_browser, leave_shell, move_to, open_browser,  # noqa: E402
                         start_shell, store_examination)
from tavtool_documents import pdf_text, scanned_profiles, squeezed  # noqa: E402

KEYS = "   1-Печать  2-Лист профилей  3-Анализ серии  Esc-Выход"
# What open_results types: h 4/2, s 0/3, the others 0/0.
TYPED = [(4, 2), (0, 3)] + [(0, 0)] * 6


def install_counting_lp(cwd):
    """An lp that keeps every job it is given as lp-job-N, in order."""
    bin_dir = os.path.join(cwd, "bin")
    os.mkdir(bin_dir)
    lp = os.path.join(bin_dir, "lp")
    with open(lp, "w") as f:
        f.write("#!/bin/sh\nn=$(ls lp-job-* 2>/dev/null | wc -l)\ncat > lp-job.tmp\n"
                "mv lp-job.tmp lp-job-$((n + 1))\necho 'request id is PRN-1 (1 file(s))'\n")
    os.chmod(lp, stat.S_IRWXU)
    return bin_dir


def jobs(cwd):
    return sorted(name for name in os.listdir(cwd) if name.startswith("lp-job-"))


def main():
    cwd = tmuxlib.work_dir("tavmain", "tav1.txt", "tav.txt")
    bin_dir = install_counting_lp(cwd)
    tmux = start_shell(cwd, command="PATH=%s:$PATH ./tavmain" % bin_dir)
    base = os.path.join(cwd, "tav.BAZ")
    try:
        store_examination(tmux, base, 1, create=True)
        move_to(tmux, 6, 1)
        store_examination(tmux, base, 2)
        open_browser(tmux, 6, 2)

        tmux.keys("F1")
        tmux.wait_until(lambda: tmux.rows()[14][10:68].rstrip() == KEYS, "the formula's keys")
        tmux.literal("2")
        # The job reaches the spooler before the shell says so for a second; a key typed in
        # that second is taken as typed ahead and dropped, so the next key waits for the
        # message to come and go.
        tmux.wait_until(lambda: jobs(cwd) == ["lp-job-1"], "one print job")
        tmux.wait_for("tav.pdf ЗАПИСАН И ОТПРАВЛЕН НА ПЕЧАТЬ")
        tmux.wait_until(lambda: "ОТПРАВЛЕН НА ПЕЧАТЬ" not in tmux.text() and
                        tmux.rows()[14][10:68].rstrip() == KEYS, "the formula window again")
        with open(os.path.join(cwd, "tav.pdf"), "rb") as f:
            sheet = f.read()
        with open(os.path.join(cwd, "lp-job-1"), "rb") as f:
            assert f.read() == sheet
        assert sheet.startswith(b"%PDF-"), sheet[:16]
        text = squeezed(pdf_text(os.path.join(cwd, "tav.pdf")))
        for expected in ("ИВАНОВ А Н", "Проведено исследований:2", "1 · запись 1", "2 · запись 2",
                         "h+-!.s-.", "Страница 1 из 2"):
            assert squeezed(expected) in text, (expected, text)
        assert jobs(cwd) == ["lp-job-1"], jobs(cwd)

        tmux.keys("Escape")
        tmux.wait_until(lambda: "Проведено" not in tmux.text(), "the formula window closed")
        leave_browser(tmux)
        leave_shell(tmux, cwd, 7)
    finally:
        tmux.close()

    # The stored series as tavtool draws it: the squares of what was typed, twice.
    result = subprocess.run([tmuxlib.binary("tavtool"), "sheet", "ИВАНОВ А Н", "-o", "series.png",
                             "--dpi", "100"], cwd=cwd, capture_output=True,
                            env=dict(os.environ, **tmuxlib.sanitizer_env(cwd)))
    assert result.returncode == 0, result
    assert scanned_profiles(os.path.join(cwd, "series.png")) == [TYPED, TYPED]
    assert not tmuxlib.sanitizer_reports(cwd)
    print("sheet_print_e2e: ok")


if __name__ == "__main__":
    main()
