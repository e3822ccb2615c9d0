"""The real tavmain in tmux: two examinations of one subject stored, then the database browser:
the list, F1 and its formula printed through a stand-in lp, Ins, Enter, "1" with a new
information line, and Del confirmed with Enter; tav.BAZ keeps its length and holds a free
slot where the record was."""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import tmuxlib  # noqa: E402
from shell_steps import (FIRST, LIST_ROW, LIST_ROW_ATTR, RECORD, TYPED_COUNTS,  # noqa: E402
                         delete_record, leave_browser, leave_shell, list_cursor_on, move_to,
                         new_info_line, open_browser, show_record, start_shell,
                         store_examination)

FORMULA = [
    "   Проведено исследований:2   h0 s0 e2 hy2 k2 p2 d2 m2 ",
    "",
    "  e2 hy2 k2 p2 d2 m2 ",
    "  ----------------------",
    "  ",
    "  ----------------------",
    "  h0(-) s0(-) ",
    "",
    "        k2= Нет амбивалентных реакций",
]


def first_row_number(tmux):
    return tmux.rows()[LIST_ROW[1]][1:5].strip()


def read_base(base):
    with open(base, "rb") as f:
        return f.read()


def check_live(record, info):
    surname = "ИВАНОВ А Н".encode("cp866")
    assert record[0] == 8 and record[3] == ord("/"), record[:9]
    assert record[9] == len(surname) and record[10:10 + len(surname)] == surname, record[9:30]
    encoded = info.encode("cp866")
    assert record[32] == len(encoded) and record[33:33 + len(encoded)] == encoded, record[32:113]
    assert record[113:] == TYPED_COUNTS, record[113:].hex()


def list_of_two(rows):
    for n in (1, 2):
        row = rows[LIST_ROW[n]][1:68]
        assert row.startswith("%d   " % n) and row[15:25] == "ИВАНОВ А Н", row
        assert row[36:38] == "35" and row[41] == "М" and row[43:60] == "42030000000000000", row
    assert "БАЗА ДАННЫХ ТЕСТА  Сонди" in rows[0], rows[0]


def formula_window(rows):
    for i, line in enumerate(FORMULA):
        assert rows[5 + i][10:68].rstrip() == line.rstrip(), (i, rows[5 + i])
    assert rows[14][10:68].rstrip() == "   1-Печать  2-Лист профилей  3-Анализ серии  Esc-Выход", rows[14]


def main():
    cwd = tmuxlib.work_dir("tavmain", "tav1.txt", "tav.txt")
    tmux = start_shell(cwd, lp=True)
    base = os.path.join(cwd, "tav.BAZ")
    try:
        store_examination(tmux, base, 1, create=True)
        move_to(tmux, 6, 1)
        store_examination(tmux, base, 2)

        # Item 7: both examinations listed, the cursor on the first.
        open_browser(tmux, 6, 2)
        tmux.wait_rows(list_of_two)

        # Every other row, blank ones too, white on cyan (left of the information window).
        def row_colours(cells):
            for screen_row in (LIST_ROW[2], 12, 20):
                assert all(c.attr == LIST_ROW_ATTR for c in cells[screen_row][1:68]), screen_row
        tmux.wait_cells(row_colours)

        # F1: the formula of both examinations, in its window and then on the printer.
        tmux.keys("F1")
        tmux.wait_rows(formula_window)
        tmux.literal("1")
        received = os.path.join(cwd, "lp-received")
        tmux.wait_until(lambda: os.path.exists(received), "the print job")
        text = "".join(line + "\r\n" for line in FORMULA)
        with open(received, "rb") as f:
            assert f.read().decode("utf-8") == text
        with open(os.path.join(cwd, "tav.frm"), "rb") as f:
            assert f.read() == text.encode("cp866")
        tmux.wait_until(lambda: "Проведено" not in tmux.text(), "the formula window closed")

        # Ins: the next examination of the subject, at the top of the page.
        tmux.keys("IC")
        tmux.wait_for("ФАМИЛИЯ  <ИВАНОВ А Н>:")
        tmux.literal("ИВАНОВ А Н")
        tmux.keys("Enter")
        tmux.wait_until(lambda: first_row_number(tmux) == "2" and list_cursor_on(tmux, 1),
                        "record 2 on row 1 with the cursor")

        # Enter: the stored report again; the store says it is stored.
        show_record(tmux, FIRST.age, 2)
        tmux.wait_until(lambda: first_row_number(tmux) == "2", "record 2 still on row 1")

        # "1": a new information line for the second examination, shown with the old one.
        new_info_line(tmux, "второе обследование", old="первое обследование")
        tmux.wait_until(lambda: read_base(base)[RECORD + 32] == len("второе обследование"),
                        "the new line in the file")
        image = read_base(base)
        check_live(image[:RECORD], "первое обследование")
        check_live(image[RECORD:], "второе обследование")

        # Del, confirmed with Enter: the file keeps its length, the slot is free.
        delete_record(tmux)
        tmux.wait_until(lambda: "записей:1" in tmux.text() and first_row_number(tmux) == "1"
                        and list_cursor_on(tmux, 1), "the cursor on the new last record")
        after = read_base(base)
        assert len(after) == 2 * RECORD, len(after)
        assert after[:RECORD] == image[:RECORD]
        assert after[RECORD:RECORD + 9] == b"\x0899999999", after[RECORD:RECORD + 9]
        assert after[RECORD + 9:] == image[RECORD + 9:]

        # Esc, and the exit asks nothing.
        leave_browser(tmux)
        leave_shell(tmux, cwd, 7)
    finally:
        tmux.close()
    print("browse_flow: ok")


if __name__ == "__main__":
    main()
