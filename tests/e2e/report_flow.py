"""The real tavmain in tmux: counts typed in, menu item 6, the report on screen and in tav.RAB."""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import tmuxlib  # noqa: E402
from entry_flow import ITEM_5, item_highlighted, open_results  # noqa: E402

ITEM_6 = ITEM_5 + 1


def cp866(text):
    return text.encode("cp866")


def main():
    cwd = tmuxlib.work_dir("tavmain", "tav1.txt", "tav.txt")
    tmux = tmuxlib.Tmux("./tavmain", cwd, env=tmuxlib.sanitizer_env(cwd))
    try:
        tmux.wait_for("ВЫХОД")
        open_results(tmux)

        # The viewer's first page: header, the chart and its code line.
        tmux.wait_for("h+-!.s-.  e0.hy0.  k0.p0.  d0.m0.")
        with open(os.path.join(cwd, "tav.RAB"), "rb") as f:
            report = f.read()
        header = cp866("   Велартон\r\n\r\n Дата ")
        assert report.startswith(header), report[:80]
        assert cp866("   Фамилия:ИВАНОВ А Н    Пол М   Возpаст 35\r\n") in report
        assert cp866("   Дополнительная инфоpмация:\r\nпервое обследование\r\n") in report
        assert b" 4 \xdb  \xb0" in report, "h reaches level 4 in full block"
        # Two keys, s-. then h+.: the second comes under the heading in the short form.
        assert cp866("   А также:\r\n") in report, report.decode("cp866")

        # Esc leaves the viewer for the results menu; ВОЗВРАТ goes back to the main menu.
        tmux.keys("Escape")
        tmux.wait_for("КУДА?")
        tmux.keys("Enter")
        tmux.wait_until(lambda: item_highlighted(tmux, ITEM_6), "main menu on item 6")

        # Item 9: the results are not stored, so the exit asks first; any key but Esc ends.
        tmux.keys("Down", "Down", "Down")
        tmux.wait_until(lambda: item_highlighted(tmux, ITEM_6 + 3), "highlight on item 9")
        tmux.keys("Enter")
        tmux.wait_for("ОТМЕНА ВЫХОДА")
        tmux.keys("Enter")
        tmux.expect_clean_exit(cwd)
    finally:
        tmux.close()
    print("report_flow: ok")


if __name__ == "__main__":
    main()
