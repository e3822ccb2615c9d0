"""The real tavmain in tmux: F1 in the browser, then "3": the series analysis written to tav.ana,
shown in the viewer with the numbers tavtool series --analysis gives, and printed on "1"
through a stand-in lp; Esc back to the formula window, the list and the menu."""
import os
import subprocess
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "e2e"))
sys.path.insert(0, os.path.join(HERE, "..", "tavtool"))
import tmuxlib  # noqa: E402
from series_analysis_program import write_base  # noqa: E402
from shell_steps import VIEWER_HELP, leave_browser, leave_shell, open_browser, start_shell  # noqa: E402

KEYS = "3-Анализ серии"


def shell_form(utf8):
    """tavtool's text in the glyphs code page 866 has: the forced null as "(0)"."""
    return utf8.replace("Ø  ", "(0)").replace("Ø", "(0)")


def main():
    cwd = tmuxlib.work_dir("tavmain", "tav1.txt", "tav.txt")
    write_base(cwd)
    tool = subprocess.run([os.path.join(os.environ["TAV_STAGE_DIR"], "tavtool"), "series",
                           "ИВАНОВ А Н", "--analysis"], cwd=cwd, capture_output=True, text=True)
    assert tool.returncode == 1, tool
    expected = shell_form(tool.stdout).replace("\n", "\r\n")
    tmux = start_shell(cwd, lp=True)
    try:
        open_browser(tmux, 1, 14)
        tmux.keys("F1")
        tmux.wait_for(KEYS)
        tmux.literal("3")

        def first_page(rows):
            assert VIEWER_HELP in rows[23], rows[23]
            assert rows[1][1:79].rstrip() == "Анализ серии: ИВАНОВ А Н", rows[1]
            assert "Не учтена запись 11" in rows[3], rows[3]
            assert rows[7][1:79].rstrip().startswith("  1  24/01/01      10  0    +"), rows[7]
        tmux.wait_rows(first_page)
        with open(os.path.join(cwd, "tav.ana"), "rb") as f:
            assert f.read().decode("cp866") == expected

        # Down a line at a time (the viewer drops keys typed ahead) until the last line of the
        # legend comes into view.
        for _ in range(100):
            if "вын: вынужденный нуль" in tmux.text():
                break
            top = tmux.rows()[1]
            tmux.keys("Down")
            tmux.wait_until(lambda: tmux.rows()[1] != top, "the page a line further")
        assert "вын: вынужденный нуль" in tmux.rows()[18], tmux.text()
        tmux.keys("Escape")
        tmux.wait_for("1-Печать анализа")
        tmux.literal("1")
        received = os.path.join(cwd, "lp-received")
        tmux.wait_until(lambda: os.path.exists(received), "the print job")
        with open(received, "rb") as f:
            assert f.read().decode("utf-8") == expected
        tmux.wait_until(lambda: "1-Печать анализа" not in tmux.text() and KEYS in tmux.text(),
                        "the formula window again")
        tmux.keys("Escape")
        tmux.wait_until(lambda: KEYS not in tmux.text(), "the formula window closed")
        leave_browser(tmux)
        leave_shell(tmux, cwd, 7)
    finally:
        tmux.close()
    print("series_analysis_e2e: ok")


if __name__ == "__main__":
    main()
