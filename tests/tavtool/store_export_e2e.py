"""Two examinations stored by the real tavmain in tmux, then exported and shown as a series by
tavtool: the CSV's rows, read by Python's csv module, carry what was typed, and both records
(the first with totals that are not 6, as the manual entry stores them) come back from the CSV
into a new file byte for byte."""
import csv
import io
import os
import subprocess
import sys
import time

E2E = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "e2e")
sys.path.insert(0, E2E)
import tmuxlib  # noqa: E402
from shell_steps import (Subject, back_to_menu, choose, enter_counts, enter_subject,  # noqa: E402
                         leave_browser, leave_shell, move_to, open_browser, results_menu,
                         start_shell, store_results, view_results, wait_item)

FIRST = Subject("ИВАНОВ А Н", 35, "М", 'первое, "пробное"; обследование')
SECOND = Subject("ИВАНОВ А Н", 36, "М", "второе")


def enter_valid_counts(tmux):
    """Item 3 from item 1: every factor liked 3 times in the main round and disliked 3 times
    in the comparative one: totals of 6, so the record can be imported again."""
    liked_row, disliked_row = 12, 14
    choose(tmux, 1, 3)
    tmux.wait_for("Факторы. Bвод стрелками и цифрами, выход -END")
    for column in range(16):
        row = liked_row if column < 8 else disliked_row
        if column == 8:
            tmux.keys("Down")
        tmux.literal("3")
        tmux.wait_until(lambda: tmux.cells()[row][9 + 4 * column].ch == "3",
                        "3 in column %d" % column)
        if column < 15:
            tmux.keys("Right")
    tmux.keys("End")
    wait_item(tmux, 5)


def store(tmux, base, records, subject):
    """From item 5: the report, stored, and the main menu on item 6."""
    view_results(tmux, 5, subject.age)
    results_menu(tmux)
    store_results(tmux, base, records, create=records == 1)
    back_to_menu(tmux, 2)


def main():
    cwd = tmuxlib.work_dir("tavmain", "tavtool", "tav1.txt", "tav.txt")
    base = os.path.join(cwd, "tav.BAZ")
    tmux = start_shell(cwd)
    try:
        enter_subject(tmux, FIRST)
        enter_counts(tmux)
        store(tmux, base, 1, FIRST)

        move_to(tmux, 6, 1)
        enter_subject(tmux, SECOND)
        enter_valid_counts(tmux)
        store(tmux, base, 2, SECOND)

        # The browser's F1 on the first record writes the formula of both into tav.frm.
        open_browser(tmux, 6, 2)
        tmux.keys("F1")
        tmux.wait_for("Проведено исследований:2")
        tmux.keys("Escape")
        tmux.wait_until(lambda: "Проведено" not in tmux.text(), "the formula window closed")
        leave_browser(tmux)
        leave_shell(tmux, cwd, 7)
    finally:
        tmux.close()

    env = dict(os.environ, **tmuxlib.sanitizer_env(cwd))
    exported = subprocess.run(["./tavtool", "export"], cwd=cwd, env=env, capture_output=True)
    assert exported.returncode == 0 and exported.stderr == b"", exported
    rows = list(csv.DictReader(io.StringIO(exported.stdout.decode("utf-8"), newline="")))
    assert len(rows) == 2, rows
    today = time.strftime("%y/%m/%d")
    expected = [
        ("1", "ИВАНОВ А Н", "М", "35", 'первое, "пробное"; обследование', [4, 2, 0, 3]),
        ("2", "ИВАНОВ А Н", "М", "36", "второе", [3, 0, 3, 0]),
    ]
    for row, (number, surname, sex, age, info, first_counts) in zip(rows, expected):
        assert (row["record"], row["surname"], row["sex"], row["age"], row["info"]) == \
            (number, surname, sex, age, info), row
        # The date is the run's, unless the run crossed midnight.
        assert row["date"] in (today, time.strftime("%y/%m/%d")), row["date"]
        assert row["date_iso"] == "20" + row["date"].replace("/", "-"), row
        counts = [int(row[name]) for name in ("main_h_liked", "main_h_disliked",
                                              "main_s_liked", "main_s_disliked")]
        assert counts == first_counts, (counts, row)
    assert [row["valid_totals"] for row in rows] == ["0", "1"], rows
    assert rows[0]["sign_h"] == "+-!" and rows[0]["sign_s"] == "-" and rows[0]["sign_e"] == "0"
    assert rows[1]["profile_codes"] == "h+.s+.  e+.hy+.  k+.p+.  d+.m+.", rows[1]
    assert rows[1]["second_plan_codes"] == "h+-.s+-.  e+-.hy+-.  k+-.p+-.  d+-.m+-.", rows[1]

    # Back into a new file: both come back byte for byte as the shell stored them.
    with open(os.path.join(cwd, "exported.csv"), "wb") as f:
        f.write(exported.stdout)
    imported = subprocess.run(["./tavtool", "import", "exported.csv", "new.BAZ"],
                              cwd=cwd, env=env, capture_output=True)
    assert imported.returncode == 0 and imported.stderr == b"", imported
    with open(base, "rb") as f:
        stored = f.read()
    with open(os.path.join(cwd, "new.BAZ"), "rb") as f:
        assert f.read() == stored, "the records came back changed"

    series = subprocess.run(["./tavtool", "series", "ИВАНОВ А Н"], cwd=cwd, env=env,
                            capture_output=True)
    assert series.returncode == 0, series
    lines = series.stdout.decode("utf-8").split("\n")
    assert lines[0] == "ИВАНОВ А Н: 2 examinations", lines
    # The formula is the browser's own, as F1 wrote it into tav.frm.
    with open(os.path.join(cwd, "tav.frm"), "rb") as f:
        frm = f.read().decode("cp866").replace("\r\n", "\n")
    assert series.stdout.decode("utf-8").endswith("\n\n" + frm), (series.stdout, frm)
    # h +-! then +, s - then +, the other factors 0 then +: none ambivalent; h leans to "+"
    # (two against one), s is a tie, which gives "-".
    assert lines[-10:] == [
        "   Проведено исследований:2   h0 s0 e1 hy1 k1 p1 d1 m1 ", "",
        "  ", "  ----------------------", "  e1 hy1 k1 p1 d1 m1 ", "  ----------------------",
        "  h0(+) s0(-) ", "", "        k2= Нет амбивалентных реакций", ""], lines
    assert tmuxlib.sanitizer_reports(cwd) == [], tmuxlib.sanitizer_reports(cwd)
    print("store_export_e2e: ok")


if __name__ == "__main__":
    main()
