"""The real tavmain in tmux: two examinations of one subject stored, then the database browser:
the list, F1 and its formula printed through a stand-in lp, Ins, Enter, "1" with a new
information line, and Del confirmed with Enter; tav.BAZ keeps its length and holds a free
slot where the record was."""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import tmuxlib  # noqa: E402
from entry_flow import ITEM_1, ITEM_6, item_highlighted, open_results  # noqa: E402
from store_flow import (narrow_item_highlighted, results_item_highlighted,  # noqa: E402
                        start_shell_with_lp, wait_file_size)

ITEM_7 = ITEM_6 + 1
ITEM_9 = ITEM_6 + 3
# The list's rows 1 and 2 are screen rows 4 and 5 (1-based), from column 2.
LIST_ROW = {1: 3, 2: 4}
CURSOR_ATTR = 0x1E
ROW_ATTR = 0x3F
RECORD = 177
# h liked 4, disliked 2; s disliked 3; the rest 0: the counts open_results types.
COUNTS = bytes([4, 0, 2, 0, 0, 0, 3, 0]) + bytes(56)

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


def store_examination(tmux, base, size_after):
    """A subject and typed counts from the main menu's item 1, stored from the results."""
    open_results(tmux)
    tmux.keys("Escape")
    tmux.wait_for("КУДА?")
    tmux.keys("Down")
    tmux.wait_until(lambda: results_item_highlighted(tmux, 2), "highlight on the store")
    tmux.keys("Enter")
    if size_after == RECORD:
        tmux.wait_for("БАЗА НЕ НАЙДЕНА, СОЗДАТЬ НОВУЮ?")
        tmux.keys("Down", "Enter")
    wait_file_size(base, size_after)
    tmux.wait_until(lambda: "ЗАПИСЬ В БАЗУ +" not in tmux.text(), "the mark gone")
    tmux.keys("Up")
    tmux.wait_until(lambda: results_item_highlighted(tmux, 1), "highlight on ВОЗВРАТ")
    tmux.keys("Enter")
    tmux.wait_until(lambda: narrow_item_highlighted(tmux, ITEM_6), "main menu on item 6")


def cursor_on(tmux, row):
    return all(cell.attr == CURSOR_ATTR for cell in tmux.cells()[LIST_ROW[row]][1:60])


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
    assert record[113:] == COUNTS, record[113:].hex()


def main():
    cwd, tmux = start_shell_with_lp()
    base = os.path.join(cwd, "tav.BAZ")
    try:
        tmux.wait_for("ВЫХОД")
        store_examination(tmux, base, RECORD)
        tmux.keys("Up", "Up", "Up", "Up", "Up")
        tmux.wait_until(lambda: narrow_item_highlighted(tmux, ITEM_1), "main menu on item 1")
        store_examination(tmux, base, 2 * RECORD)

        # Item 7: both examinations listed, the cursor on the first.
        tmux.keys("Down")
        tmux.wait_until(lambda: narrow_item_highlighted(tmux, ITEM_7), "highlight on item 7")
        tmux.keys("Enter")
        tmux.wait_for("записей:2")
        rows = tmux.rows()
        for n in (1, 2):
            row = rows[LIST_ROW[n]][1:68]
            assert row.startswith("%d   " % n) and row[15:25] == "ИВАНОВ А Н", row
            assert row[36:38] == "35" and row[41] == "М" and row[43:60] == "42030000000000000", row
        assert "БАЗА ДАННЫХ ТЕСТА  Сонди" in rows[0], rows[0]
        tmux.wait_until(lambda: cursor_on(tmux, 1), "the cursor on row 1")
        # Every other row, blank ones too, white on cyan (left of the information window).
        cells = tmux.cells()
        for screen_row in (LIST_ROW[2], 12, 20):
            assert all(c.attr == ROW_ATTR for c in cells[screen_row][1:68]), screen_row

        # F1: the formula of both examinations, in its window and then on the printer.
        tmux.keys("F1")
        tmux.wait_for("Проведено исследований:2")
        rows = tmux.rows()
        for i, line in enumerate(FORMULA):
            assert rows[5 + i][10:68].rstrip() == line.rstrip(), (i, rows[5 + i])
        assert rows[14][10:68].rstrip() == "          1-Печать   2-Лист профилей   Esc-Выход", rows[14]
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
        tmux.wait_until(lambda: first_row_number(tmux) == "2" and cursor_on(tmux, 1),
                        "record 2 on row 1 with the cursor")

        # Enter: the stored report again; the store says it is stored.
        tmux.keys("Enter")
        tmux.wait_for("Возpаст 35")
        tmux.keys("Escape")
        tmux.wait_for("КУДА?")
        assert "ЗАПИСЬ В БАЗУ +" not in tmux.text()
        tmux.keys("Enter")
        tmux.wait_until(lambda: first_row_number(tmux) == "2" and cursor_on(tmux, 1),
                        "back in the list")

        # "1": a new information line for the second examination.
        tmux.literal("1")
        tmux.wait_for("новая доп.инф")
        assert "первое обследование" in tmux.rows()[8], tmux.rows()[8]
        tmux.literal("второе обследование")
        tmux.keys("Enter")
        tmux.wait_until(lambda: "новая доп.инф" not in tmux.text(), "the edit windows closed")
        tmux.wait_until(lambda: read_base(base)[RECORD + 32] == len("второе обследование"),
                        "the new line in the file")
        image = read_base(base)
        check_live(image[:RECORD], "первое обследование")
        check_live(image[RECORD:], "второе обследование")

        # Del, confirmed with Enter: the file keeps its length, the slot is free.
        tmux.keys("DC")
        tmux.wait_for("НАЖМИТЕ  ENTER  ДЛЯ ПОДТВЕРЖДЕНИЯ УДАЛЕНИЯ")
        tmux.keys("Enter")
        tmux.wait_for("записей:1")
        tmux.wait_until(lambda: first_row_number(tmux) == "1" and cursor_on(tmux, 1),
                        "the cursor on the new last record")
        after = read_base(base)
        assert len(after) == 2 * RECORD, len(after)
        assert after[:RECORD] == image[:RECORD]
        assert after[RECORD:RECORD + 9] == b"\x0899999999", after[RECORD:RECORD + 9]
        assert after[RECORD + 9:] == image[RECORD + 9:]

        # Esc, and the exit asks nothing.
        tmux.keys("Escape")
        tmux.wait_until(lambda: narrow_item_highlighted(tmux, ITEM_7), "main menu on item 7")
        tmux.keys("Down", "Down")
        tmux.wait_until(lambda: narrow_item_highlighted(tmux, ITEM_9), "highlight on item 9")
        tmux.keys("Enter")
        tmux.expect_clean_exit(cwd)
    finally:
        tmux.close()
    print("browse_flow: ok")


if __name__ == "__main__":
    main()
