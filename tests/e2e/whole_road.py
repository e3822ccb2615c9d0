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
from entry_flow import enter_repeat_subject as enter_subject  # noqa: E402
from mab_drive import EXPECTED, through_comparative_round, through_main_round  # noqa: E402
from store_flow import (RESULTS_ITEM, install_lp, print_report,  # noqa: E402
                        results_item_highlighted, wait_file_size)

WRITER = sys.argv[1]
# Screen rows (0-based) of the main menu's items 1 to 9.
ITEM = {n: 9 + n for n in range(1, 10)}
HIGHLIGHT = 0x0D


def cp(text):
    return text.encode("cp866")


def on_item(tmux, n):
    return all(cell.attr == HIGHLIGHT for cell in tmux.cells()[ITEM[n]][36:56])


def move_to(tmux, here, there):
    tmux.keys(*(["Down"] * (there - here) if there > here else ["Up"] * (here - there)))
    tmux.wait_until(lambda: on_item(tmux, there), "highlight on item %d" % there)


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
    move_to(tmux, here, 6)
    tmux.keys("Enter")
    tmux.wait_for("↑↓-пpосмотp текста   ESC -конец")
    tmux.wait_for("Возpаст 41")
    return report(cwd)


def back_to_menu(tmux, item_now):
    """From the viewer: Esc, then ВОЗВРАТ from the results menu's item item_now."""
    tmux.keys("Escape")
    tmux.wait_for("КУДА?")
    tmux.keys(*(["Up"] * (item_now - 1)))
    tmux.wait_until(lambda: results_item_highlighted(tmux, 1), "highlight on ВОЗВРАТ")
    tmux.keys("Enter")
    tmux.wait_until(lambda: on_item(tmux, 6), "the main menu on item 6")


def browse(tmux, cwd, base, record):
    """Item 7 from item 6 with the one stored examination, and back on item 7."""
    move_to(tmux, 6, 7)
    tmux.keys("Enter")
    tmux.wait_for("записей:1")
    assert "БАЗА ДАННЫХ ТЕСТА  Сонди" in tmux.rows()[0]
    assert tmux.rows()[3][16:26] == "ПЕТРОВ П П", tmux.rows()[3]

    # Enter: the stored examination's counts back in tav.dat and its report again, already
    # stored.
    tmux.keys("Enter")
    tmux.wait_for("Возpаст 41")
    with open(os.path.join(cwd, "tav.dat"), "rb") as f:
        assert f.read() == EXPECTED, "tav.dat from the stored record"
    check_report_header(report(cwd))
    tmux.keys("Escape")
    tmux.wait_for("КУДА?")
    assert "ЗАПИСЬ В БАЗУ +" not in tmux.text()
    tmux.keys("Enter")
    tmux.wait_for("записей:1")

    # F1: with one examination of the subject, tav.frm and its window say so.
    tmux.keys("F1")
    tmux.wait_for("Только одно исследование, расчет невозможен")
    with open(os.path.join(cwd, "tav.frm"), "rb") as f:
        assert f.read() == cp("Только одно исследование, расчет невозможен\r\n")
    tmux.keys("Escape")
    tmux.wait_until(lambda: "Только одно" not in tmux.text(), "the formula window closed")

    # "1": a new information line, written into the record in its place.
    tmux.literal("1")
    tmux.wait_for("новая доп.инф")
    tmux.literal("третье")
    tmux.keys("Enter")
    tmux.wait_until(lambda: "новая доп.инф" not in tmux.text(), "the edit windows closed")
    with open(base, "rb") as f:
        edited = f.read()
    info = cp("третье")
    assert len(edited) == 177 and edited[32] == len(info) and edited[33:33 + len(info)] == info
    assert edited[:32] == record[:32] and edited[113:] == record[113:], "only the line changed"

    # Del, confirmed: the only record becomes a free slot; the file keeps its length.
    tmux.keys("DC")
    tmux.wait_for("НАЖМИТЕ  ENTER  ДЛЯ ПОДТВЕРЖДЕНИЯ УДАЛЕНИЯ")
    tmux.keys("Enter")
    tmux.wait_for("БАЗА ПУСТА")
    with open(base, "rb") as f:
        freed = f.read()
    assert len(freed) == 177 and freed[:9] == b"\x0899999999" and freed[9:] == edited[9:]
    tmux.wait_until(lambda: on_item(tmux, 7), "the main menu on item 7")


def main():
    cwd = tmuxlib.work_dir("tavmain", "mab", "tav1.txt", "tav.txt")
    subprocess.run([WRITER], cwd=cwd, check=True)
    bin_dir = install_lp(cwd)
    command = "PATH=%s:$PATH ./tavmain; echo $? > exit-status" % bin_dir
    tmux = tmuxlib.Tmux(command, cwd, env=tmuxlib.sanitizer_env(cwd))
    try:
        tmux.wait_for("ОСНОВНОЕ МЕНЮ")
        assert "Велартон" in tmux.text()
        enter_subject(tmux)

        # Item 2: both rounds in mab's window; the shell comes back on item 5 with results.
        move_to(tmux, 1, 2)
        tmux.keys("Enter")
        through_comparative_round(through_main_round())
        tmux.wait_until(lambda: on_item(tmux, 5), "the menu back on item 5", 30)
        assert "РЕЗУЛЬТАТЫ  +" in tmux.rows()[ITEM[6]]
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
        tmux.keys("Escape")
        tmux.wait_for("КУДА?")
        assert "ЗАПИСЬ В БАЗУ +" in tmux.rows()[RESULTS_ITEM[2]]
        print_report(tmux, cwd)
        tmux.keys("Up", "Up")
        tmux.wait_until(lambda: results_item_highlighted(tmux, 1), "highlight on ВОЗВРАТ")
        tmux.keys("Enter")
        tmux.wait_until(lambda: on_item(tmux, 6), "the main menu on item 6")

        # The second plan switched on: both charts, checked totals.
        move_to(tmux, 6, 5)
        tmux.keys("Enter")
        tmux.wait_until(lambda: "ВТОРОЙ ПЛАН  +" in tmux.rows()[ITEM[5]],
                        "the second plan on")
        second = check_report_header(results(tmux, cwd, 5))
        assert cp("  Второй план:") in second and second != lines
        back_to_menu(tmux, 1)

        # The psychoanalysis method: sections by the eight codes, no second plan chart.
        move_to(tmux, 6, 4)
        tmux.keys("Enter")
        tmux.wait_until(lambda: "Психоанализ" in tmux.rows()[ITEM[4]], "the method switched")
        analysis = check_report_header(results(tmux, cwd, 4))
        assert cp("  Второй план:") not in analysis and analysis != second

        # ЗАПИСЬ В БАЗУ: no base yet, so the shell asks; "ДА" creates it with the record.
        tmux.keys("Escape")
        tmux.wait_for("КУДА?")
        tmux.keys("Down")
        tmux.wait_until(lambda: results_item_highlighted(tmux, 2), "highlight on the store")
        tmux.keys("Enter")
        tmux.wait_for("БАЗА НЕ НАЙДЕНА, СОЗДАТЬ НОВУЮ?")
        tmux.keys("Down", "Enter")
        base = os.path.join(cwd, "tav.BAZ")
        wait_file_size(base, 177)
        with open(base, "rb") as f:
            record = f.read()
        assert record[0] == 8 and record[3:4] == b"/" and record[6:7] == b"/", record[:9]
        surname = cp("ПЕТРОВ П П")
        assert record[9] == len(surname) and record[10:10 + len(surname)] == surname
        assert record[30] == 0x86 and record[31] == 41, record[30:32]
        info = cp("повторное")
        assert record[32] == len(info) and record[33:33 + len(info)] == info
        assert record[113:177] == EXPECTED, record[113:].hex()
        tmux.wait_until(lambda: "ЗАПИСЬ В БАЗУ +" not in tmux.text(), "the mark gone")
        tmux.keys("Up")
        tmux.wait_until(lambda: results_item_highlighted(tmux, 1), "highlight on ВОЗВРАТ")
        tmux.keys("Enter")
        tmux.wait_until(lambda: "РЕЗУЛЬТАТЫ  +" not in tmux.text(), "no results left")

        browse(tmux, cwd, base, record)

        # Item 9: nothing unstored, so the shell ends at once, its terminal clean.
        tmux.keys("Down", "Down")
        tmux.wait_until(lambda: "ВЫХОД" in tmux.text(), "the menu")
        tmux.keys("Enter")
        assert tmuxlib.exit_status(cwd) == 0
        reports = [r for r in tmuxlib.sanitizer_reports(cwd)
                   if "ERROR:" in r or "runtime error" in r]
        assert not reports, "sanitizer reports:\n" + "\n".join(reports)
    finally:
        tmux.close()
    print("whole_road: ok")


if __name__ == "__main__":
    main()
