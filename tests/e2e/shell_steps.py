"""The steps the end-to-end tests take again and again in the real tavmain under tmux: the
main menu, a subject entered, counts typed, the results screen (the report, its store and
its print) and the database browser's keys. Each step starts from the state the previous
one waited for and ends by waiting for the whole state it leaves, so the next key always
goes to a screen that is ready for it."""
import collections
import os
import stat

import tmuxlib

# Screen rows (0-based) of the main menu's items 1 to 9: the menu's top frame is on row 9
# (1-based). Columns 36 to 55 lie inside the menu with or without its marks.
MENU_ROW = {n: 9 + n for n in range(1, 10)}
MENU_HIGHLIGHT = 0x0D  # light magenta on black
MENU_PLAIN = 0x2F

# Rows (0-based) of the results menu's items 1 to 3 (ВОЗВРАТ, ЗАПИСЬ В БАЗУ, ПЕЧАТЬ).
RESULTS_ROW = {1: 13, 2: 14, 3: 15}
RESULTS_HIGHLIGHT = 0x0E  # yellow on black
VIEWER_HELP = "↑↓,PgUp,PgDn,Home,End-пpосмотp текста   ESC -конец"

# The browser's list: its rows 1 and 2 are screen rows 4 and 5 (1-based), from column 2.
LIST_ROW = {1: 3, 2: 4}
LIST_CURSOR = 0x1E
LIST_ROW_ATTR = 0x3F

RECORD = 177

Subject = collections.namedtuple("Subject", "surname age sex info")
FIRST = Subject("ИВАНОВ А Н", 35, "М", "первое обследование")
REPEAT = Subject("ПЕТРОВ П П", 41, "Ж", "повторное")
# What enter_counts types: h liked 4, h disliked 2, s disliked 3, the rest 0.
TYPED_COUNTS = bytes([4, 0, 2, 0, 0, 0, 3, 0]) + bytes(56)


# The main menu.

def item_highlighted(tmux, n):
    return all(cell.attr == MENU_HIGHLIGHT for cell in tmux.cells()[MENU_ROW[n]][36:56])


def item_text(rows, n):
    """What main menu item n reads, its mark included."""
    return rows[MENU_ROW[n]][36:60].split("║")[0].rstrip()


def wait_item(tmux, n, timeout=20.0):
    tmux.wait_until(lambda: item_highlighted(tmux, n), "the main menu on item %d" % n, timeout)


def wait_main_menu(tmux, timeout=20.0):
    """The start screen drawn to its last item, the highlight on item 1."""
    tmux.wait_until(lambda: "ВЫХОД" in tmux.rows()[MENU_ROW[9]] and item_highlighted(tmux, 1),
                    "the main menu", timeout)


def move_to(tmux, here, there):
    """The highlight from item here to item there, the short way."""
    keys = ["Down"] * (there - here) if there > here else ["Up"] * (here - there)
    if keys:
        tmux.keys(*keys)
    wait_item(tmux, there)


def choose(tmux, here, there):
    move_to(tmux, here, there)
    tmux.keys("Enter")


def place_offered(tmux):
    """Which answer the question of where has its highlight on."""
    rows, cells = tmux.rows(), tmux.cells()
    for y, row in enumerate(rows):
        if "НА ПЛАНШЕТЕ" in row:
            return "tablet" if cells[y][row.index("НА ПЛАНШЕТЕ")].attr == MENU_HIGHLIGHT else "screen"
    return None


def start_test(tmux, here, place="screen"):
    """Item 2 from item here, and the question of where answered: the screen (offered first
    unless the folder keeps the tablet) or the tablet."""
    choose(tmux, here, 2)
    answer_place(tmux, place)


def answer_place(tmux, place="screen"):
    """The question of where, once item 2 was taken: place chosen with Enter."""
    tmux.wait_until(lambda: place_offered(tmux) is not None, "the question of where")
    if place_offered(tmux) != place:
        tmux.keys("Down")
        tmux.wait_until(lambda: place_offered(tmux) == place, "the highlight on " + place)
    # What follows is waited for by the caller: the shell shows the closed question only
    # when it next shows its screen, which on Windows is after mab has ended.
    tmux.keys("Enter")


def install_lp(cwd):
    """An lp that keeps what it is given in cwd/lp-received and talks on stdout as the real
    one does; the folder to put first on PATH."""
    bin_dir = os.path.join(cwd, "bin")
    os.mkdir(bin_dir)
    lp = os.path.join(bin_dir, "lp")
    with open(lp, "w") as f:
        f.write("#!/bin/sh\ncat > lp-received.tmp\nmv lp-received.tmp lp-received\n"
                "echo 'request id is PRN-1 (1 file(s))'\n")
    os.chmod(lp, stat.S_IRWXU)
    return bin_dir


def start_shell(cwd, lp=False, command="./tavmain"):
    """tavmain in cwd under tmux (by command, run by the pane's shell), optionally with the
    stand-in lp first on PATH, on its main menu."""
    env = tmuxlib.sanitizer_env(cwd)
    if lp:
        env["PATH"] = install_lp(cwd) + os.pathsep + os.environ.get("PATH", "")
    tmux = tmuxlib.Tmux(command, cwd, env=env)
    wait_main_menu(tmux, 60)
    return tmux


def leave_shell(tmux, cwd, here, unsaved=False, timeout=20.0):
    """Item 9 from item here; with unsaved results the question is answered with Enter.
    The shell must have been started as the pane's whole command (start_shell's default)."""
    choose(tmux, here, 9)
    if unsaved:
        tmux.wait_for("<ESC> - ОТМЕНА ВЫХОДА")
        tmux.keys("Enter")
    tmux.expect_clean_exit(cwd, timeout)


# Subject and counts.

def type_subject(tmux, subject):
    """From the surname prompt: the subject's four answers, and the menu back on item 1."""
    tmux.literal(subject.surname)
    tmux.keys("Enter")
    tmux.wait_for("ВОЗРАСТ:")
    tmux.literal(str(subject.age))
    if subject.age <= 12:
        tmux.keys("Enter")
    tmux.wait_for("ПОЛ (М/Ж)")
    tmux.literal(subject.sex)
    tmux.wait_for("ДОПОЛНИТЕЛЬНАЯ ИНФОРМАЦИЯ (1 СТРОКА)")
    tmux.literal(subject.info)
    tmux.keys("Enter")
    tmux.wait_until(lambda: item_text(tmux.rows(), 1) == "ДАННЫE ОБСЛЕДУЕМОГО  +"
                    and item_highlighted(tmux, 1), "the subject entered, the menu on item 1")


def enter_subject(tmux, subject=FIRST):
    """Item 1, the menu on item 1: the subject entered."""
    tmux.keys("Enter")
    tmux.wait_for("ФАМИЛИЯ  <ИВАНОВ А Н>:")
    type_subject(tmux, subject)


def enter_counts(tmux):
    """Item 3 from item 1: TYPED_COUNTS typed into the grid, and the menu back on item 5."""
    choose(tmux, 1, 3)
    tmux.wait_for("Факторы. Bвод стрелками и цифрами, выход -END")
    tmux.literal("4")
    tmux.wait_for("+!")
    tmux.keys("Down")
    tmux.literal("2")

    def sign_and_count(cells):
        assert "".join(c.ch for c in cells[16][9:13]) == "+-! ", "sign under column 1"
        assert all(c.attr == 0x30 for c in cells[16][9:13]), "sign colours"
        assert cells[14][9].ch == "2" and cells[14][9].attr == 0x40, "selected count"
    tmux.wait_cells(sign_and_count)
    tmux.keys("Right")
    tmux.literal("3")
    tmux.wait_until(lambda: tmux.cells()[14][13].ch == "3", "s disliked 3")
    tmux.keys("End")
    tmux.wait_until(lambda: item_highlighted(tmux, 5) and item_text(tmux.rows(), 6) == "РЕЗУЛЬТАТЫ  +",
                    "the menu back on item 5 with results")


# The results screen.

def wait_viewer(tmux, age, timeout=20.0):
    """The report's first page in the viewer, its help line below."""
    tmux.wait_until(lambda: VIEWER_HELP in tmux.rows()[23] and "Возpаст %d" % age in tmux.text(),
                    "the report in the viewer", timeout)


def view_results(tmux, here, age=FIRST.age):
    """Item 6 from item here: the report in the viewer."""
    choose(tmux, here, 6)
    wait_viewer(tmux, age)


def open_results(tmux):
    """From the main menu on item 1: FIRST entered, TYPED_COUNTS typed, and the report."""
    enter_subject(tmux)
    enter_counts(tmux)
    view_results(tmux, 5)


def results_item_highlighted(tmux, item):
    return tmux.cells()[RESULTS_ROW[item]][41].attr == RESULTS_HIGHLIGHT


RESULTS_ITEMS = {1: "ВОЗВРАТ", 2: "ЗАПИСЬ В БАЗУ", 3: "ПЕЧАТЬ"}


def results_menu_drawn(tmux):
    """The results menu with all three items on their rows: a console may paint the window
    in pieces, so the title or one highlighted item alone does not mean the rest is there."""
    rows = tmux.rows()
    return "КУДА?" in tmux.text() and all(text in rows[RESULTS_ROW[n]]
                                          for n, text in RESULTS_ITEMS.items())


def results_menu(tmux):
    """Esc from the viewer: the results menu, whole, on ВОЗВРАТ."""
    tmux.keys("Escape")
    tmux.wait_until(lambda: results_menu_drawn(tmux) and results_item_highlighted(tmux, 1),
                    "the results menu on ВОЗВРАТ")


def results_move(tmux, here, there):
    keys = ["Down"] * (there - here) if there > here else ["Up"] * (here - there)
    if keys:
        tmux.keys(*keys)
    tmux.wait_until(lambda: results_item_highlighted(tmux, there), "the results menu on item %d" % there)


def unstored(tmux):
    return "ЗАПИСЬ В БАЗУ +" in tmux.rows()[RESULTS_ROW[2]]


def store_results(tmux, base, records, here=1, create=False):
    """ЗАПИСЬ В БАЗУ from results item here; create answers ДА to the question of a new base.
    Ends when the base holds records records and the mark is gone, on item 2."""
    results_move(tmux, here, 2)
    tmux.keys("Enter")
    if create:
        tmux.wait_for("БАЗА НЕ НАЙДЕНА, СОЗДАТЬ НОВУЮ?")
        tmux.keys("Down", "Enter")
    tmuxlib.wait_file_size(base, records * RECORD)
    tmux.wait_until(lambda: "ЗАПИСЬ В БАЗУ" in tmux.rows()[RESULTS_ROW[2]] and not unstored(tmux)
                    and results_item_highlighted(tmux, 2), "the store done, the mark gone")


def check_record(record, subject=FIRST, counts=TYPED_COUNTS):
    """A stored record of subject with counts, as the layout has it."""
    assert len(record) == RECORD, len(record)
    assert record[0] == 8 and record[3] == ord("/") and record[6] == ord("/"), record[:9]
    surname = subject.surname.encode("cp866")
    assert record[9] == len(surname) and record[10:10 + len(surname)] == surname, record[9:30]
    assert record[30:32] == subject.sex.encode("cp866") + bytes([subject.age]), record[30:32]
    info = subject.info.encode("cp866")
    assert record[32] == len(info) and record[33:33 + len(info)] == info, record[32:113]
    assert record[113:177] == counts, record[113:177].hex()


def print_results(tmux, cwd, here):
    """ПЕЧАТЬ from results item here, with the stand-in lp: the rule of underscores and
    tav.RAB, as UTF-8, reach the spooler."""
    results_move(tmux, here, 3)
    tmux.keys("Enter")
    received = os.path.join(cwd, "lp-received")
    tmux.wait_until(lambda: os.path.exists(received), "the print job")
    with open(os.path.join(cwd, "tav.RAB"), "rb") as f:
        report = f.read().decode("cp866")
    with open(received, "rb") as f:
        assert f.read().decode("utf-8") == "_" * 60 + "\r\n" + report
    # The job lp named, for a second or until a key.
    tmux.wait_for("ОТПРАВЛЕНО: PRN-1")
    tmux.wait_until(lambda: "ОТПРАВЛЕНО" not in tmux.text(), "the confirmation closed")


def back_to_menu(tmux, here):
    """ВОЗВРАТ from results item here: the main menu on item 6."""
    results_move(tmux, here, 1)
    tmux.keys("Enter")
    wait_item(tmux, 6)


def store_examination(tmux, base, records, create=False):
    """From the main menu on item 1: open_results, the store, and the menu on item 6."""
    open_results(tmux)
    results_menu(tmux)
    store_results(tmux, base, records, create=create)
    back_to_menu(tmux, 2)


# The database browser.

def list_cursor_on(tmux, row):
    return all(cell.attr == LIST_CURSOR for cell in tmux.cells()[LIST_ROW[row]][1:60])


def wait_list(tmux, records):
    """The list of records records, the cursor on its first row."""
    tmux.wait_until(lambda: "записей:%d" % records in tmux.text() and list_cursor_on(tmux, 1),
                    "the list of %d records" % records)


def open_browser(tmux, here, records):
    """Item 7 from item here, with records records in the base."""
    choose(tmux, here, 7)
    wait_list(tmux, records)


def show_record(tmux, age, records):
    """Enter on the record under the cursor: its report in the viewer, the results menu
    saying it is stored, and back in the list."""
    tmux.keys("Enter")
    wait_viewer(tmux, age)
    results_menu(tmux)
    assert not unstored(tmux), "a stored examination offered for storing"
    tmux.keys("Enter")
    wait_list(tmux, records)


def new_info_line(tmux, text, old=None):
    """"1": a new information line for the record under the cursor, whose line old is
    shown above the prompt when given."""
    tmux.literal("1")
    tmux.wait_for("новая доп.инф")
    if old is not None:
        tmux.wait_until(lambda: old in tmux.rows()[8], "the old line shown")
    tmux.literal(text)
    tmux.keys("Enter")
    tmux.wait_until(lambda: "новая доп.инф" not in tmux.text(), "the edit windows closed")


def delete_record(tmux):
    """Del on the record under the cursor, confirmed with Enter."""
    tmux.keys("DC")
    tmux.wait_for("НАЖМИТЕ  ENTER  ДЛЯ ПОДТВЕРЖДЕНИЯ УДАЛЕНИЯ")
    tmux.keys("Enter")
    tmux.wait_until(lambda: "ПОДТВЕРЖДЕНИЯ УДАЛЕНИЯ" not in tmux.text(), "the question closed")


def leave_browser(tmux):
    tmux.keys("Escape")
    wait_item(tmux, 7)
