"""The whole road of one examination, as the examiner and the subject go it: the subject
entered, the test run through both rounds in mab's window, the results in the profession
method, with the second plan and in the psychoanalysis method, the report paged and printed
through a stand-in lp, the examination stored; every file checked against its layout and
the screen against the menus' texts at each step. Then the database browser: the stored
examination shown again, its formula (F1), a new information line, and its deletion."""
import os
import subprocess
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import tmuxlib  # noqa: E402
from mab_drive import EXPECTED, through_comparative_round, through_main_round  # noqa: E402
from shell_steps import (MENU_ROW, REPEAT, back_to_menu, check_record, choose, delete_record, start_test,  # noqa: E402
                         enter_subject, item_text, new_info_line, open_browser, print_results,
                         results_menu, show_record, start_shell, store_results, unstored,
                         view_results, wait_item)

WRITER = sys.argv[1]


def cp(text):
    return text.encode("cp866")


def report(cwd):
    with open(os.path.join(cwd, "tav.RAB"), "rb") as f:
        return f.read()


def check_report_header(data):
    lines = data.split(b"\r\n")
    assert data.endswith(b"\r\n") and b"\n" not in data.replace(b"\r\n", b""), "CRLF lines"
    assert lines[0] == cp("   Велартон") and lines[1] == b"", lines[:2]
    assert lines[2].startswith(cp(" Дата ")) and lines[2].endswith(
        cp("   Фамилия:ПЕТРОВ П П    Пол Ж   Возpаст 41")), lines[2]
    assert lines[3] == cp("   Дополнительная инфоpмация:") and lines[4] == cp("повторное")
    return lines


def results(tmux, cwd, here):
    """Item 6 from item here: the report on the first page of the viewer."""
    view_results(tmux, here, REPEAT.age)
    return report(cwd)


def browse(tmux, cwd, base, record):
    """Item 7 from item 6 with the one stored examination, and back on item 7."""
    open_browser(tmux, 6, 1)

    def listed(rows):
        assert "БАЗА ДАННЫХ ТЕСТА  Сонди" in rows[0], rows[0]
        assert rows[3][16:26] == "ПЕТРОВ П П", rows[3]
    tmux.wait_rows(listed)

    # Enter: the stored examination's counts back in tav.dat and its report again, already
    # stored.
    show_record(tmux, REPEAT.age, 1)
    with open(os.path.join(cwd, "tav.dat"), "rb") as f:
        assert f.read() == EXPECTED, "tav.dat from the stored record"
    check_report_header(report(cwd))

    # F1: with one examination of the subject, tav.frm and its window say so.
    tmux.keys("F1")
    tmux.wait_for("Только одно исследование, расчет невозможен")
    with open(os.path.join(cwd, "tav.frm"), "rb") as f:
        assert f.read() == cp("Только одно исследование, расчет невозможен\r\n")
    tmux.keys("Escape")
    tmux.wait_until(lambda: "Только одно" not in tmux.text(), "the formula window closed")

    # "1": a new information line, written into the record in its place.
    new_info_line(tmux, "третье")
    with open(base, "rb") as f:
        edited = f.read()
    info = cp("третье")
    assert len(edited) == 177 and edited[32] == len(info) and edited[33:33 + len(info)] == info
    assert edited[:32] == record[:32] and edited[113:] == record[113:], "only the line changed"

    # Del, confirmed: the only record becomes a free slot; the file keeps its length.
    delete_record(tmux)
    tmux.wait_for("БАЗА ПУСТА")
    with open(base, "rb") as f:
        freed = f.read()
    assert len(freed) == 177 and freed[:9] == b"\x0899999999" and freed[9:] == edited[9:]
    wait_item(tmux, 7)


def main():
    cwd = tmuxlib.work_dir("tavmain", "mab", "tav1.txt", "tav.txt")
    subprocess.run([WRITER], cwd=cwd, check=True)
    tmux = start_shell(cwd, lp=True, command="./tavmain; echo $? > exit-status")
    try:
        assert "Велартон" in tmux.text()
        enter_subject(tmux, REPEAT)

        # Item 2: both rounds in mab's window; the shell comes back on item 5 with results.
        start_test(tmux, 1)
        through_comparative_round(through_main_round(tmux))
        wait_item(tmux, 5, 30)
        assert item_text(tmux.rows(), 6) == "РЕЗУЛЬТАТЫ  +", tmux.text()
        with open(os.path.join(cwd, "tav.dat"), "rb") as f:
            assert f.read() == EXPECTED, "tav.dat"

        # Profession method: no count of 3 in the main round, so the "00." text, then the
        # second plan's chart and its texts.
        data = results(tmux, cwd, 5)
        lines = check_report_header(data)
        assert cp("  Второй план:") in lines, "the second plan follows the 00. text"
        # Paging: Down moves the page a line while the report is longer than a page.
        assert len(lines) - 1 > 18, "a report longer than a page"
        first = tmux.rows()[1]
        tmux.keys("Down")
        tmux.wait_until(lambda: tmux.rows()[1] != first, "the page moved a line")
        tmux.keys("Up")
        tmux.wait_until(lambda: tmux.rows()[1] == first, "the page back")

        # ПЕЧАТЬ: the rule of underscores and the report, as UTF-8, to the spooler.
        results_menu(tmux)
        assert unstored(tmux), tmux.text()
        print_results(tmux, cwd, 1)
        back_to_menu(tmux, 3)

        # The second plan switched on: both charts, checked totals.
        choose(tmux, 6, 5)
        tmux.wait_until(lambda: item_text(tmux.rows(), 5) == "ВТОРОЙ ПЛАН  +", "the second plan on")
        second = check_report_header(results(tmux, cwd, 5))
        assert cp("  Второй план:") in second and second != lines
        results_menu(tmux)
        back_to_menu(tmux, 1)

        # The psychoanalysis method: sections by the eight codes, no second plan chart.
        choose(tmux, 6, 4)
        tmux.wait_until(lambda: "Психоанализ" in tmux.rows()[MENU_ROW[4]], "the method switched")
        analysis = check_report_header(results(tmux, cwd, 4))
        assert cp("  Второй план:") not in analysis and analysis != second

        # ЗАПИСЬ В БАЗУ: no base yet, so the shell asks; "ДА" creates it with the record.
        results_menu(tmux)
        base = os.path.join(cwd, "tav.BAZ")
        store_results(tmux, base, 1, create=True)
        with open(base, "rb") as f:
            record = f.read()
        check_record(record, REPEAT, EXPECTED)
        back_to_menu(tmux, 2)
        tmux.wait_until(lambda: item_text(tmux.rows(), 6) == "РЕЗУЛЬТАТЫ", "no results left")

        browse(tmux, cwd, base, record)

        # Item 9: nothing unstored, so the shell ends at once, its terminal clean.
        choose(tmux, 7, 9)
        assert tmuxlib.exit_status(cwd) == 0
        reports = [r for r in tmuxlib.sanitizer_reports(cwd)
                   if "ERROR:" in r or "runtime error" in r]
        assert not reports, "sanitizer reports:\n" + "\n".join(reports)
    finally:
        tmux.close()
    print("whole_road: ok")


if __name__ == "__main__":
    main()
