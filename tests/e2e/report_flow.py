"""The real tavmain in tmux: counts typed in, menu item 6, the report on screen and in tav.RAB."""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import tmuxlib  # noqa: E402
from shell_steps import back_to_menu, leave_shell, open_results, results_menu, start_shell  # noqa: E402


def cp866(text):
    return text.encode("cp866")


def main():
    cwd = tmuxlib.work_dir("tavmain", "tav1.txt", "tav.txt")
    tmux = start_shell(cwd)
    try:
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
        results_menu(tmux)
        back_to_menu(tmux, 1)

        # Item 9: the results are not stored, so the exit asks first; any key but Esc ends.
        leave_shell(tmux, cwd, 6, unsaved=True)
    finally:
        tmux.close()
    print("report_flow: ok")


if __name__ == "__main__":
    main()
