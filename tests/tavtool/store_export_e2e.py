"""Two examinations stored by the real tavmain in tmux, then exported and shown as a series by
tavtool: the CSV's rows, read by Python's csv module, carry what was typed."""
import csv
import io
import os
import subprocess
import sys
import time

E2E = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "e2e")
sys.path.insert(0, E2E)
import tmuxlib  # noqa: E402
from entry_flow import ITEM_1, ITEM_5, item_highlighted  # noqa: E402
from store_flow import RESULTS_ITEM, narrow_item_highlighted, results_item_highlighted  # noqa: E402
from store_flow import wait_file_size  # noqa: E402

ITEM_6 = ITEM_5 + 1


def enter_subject(tmux, age, sex, info):
    tmux.keys("Enter")
    tmux.wait_for("ФАМИЛИЯ  <ИВАНОВ А Н>:")
    tmux.literal("ИВАНОВ А Н")
    tmux.keys("Enter")
    tmux.wait_for("ВОЗРАСТ:")
    tmux.literal(age)
    tmux.wait_for("ПОЛ (М/Ж)")
    tmux.literal(sex)
    tmux.wait_for("ДОПОЛНИТЕЛЬНАЯ ИНФОРМАЦИЯ (1 СТРОКА)")
    tmux.literal(info)
    tmux.keys("Enter")
    tmux.wait_for("ДАННЫE ОБСЛЕДУЕМОГО  +")


def enter_counts(tmux, typed):
    """typed: (keys before the digit, digit, the sign shown once it is in) in grid order."""
    tmux.keys("Down", "Down", "Enter")
    tmux.wait_for("Факторы. Bвод стрелками и цифрами, выход -END")
    for moves, digit, sign in typed:
        if moves:
            tmux.keys(*moves)
        tmux.literal(digit)
        tmux.wait_for(sign)
    tmux.keys("End")
    tmux.wait_until(lambda: item_highlighted(tmux, ITEM_5), "menu back on item 5")


def store_results(tmux, base, size, first):
    tmux.keys("Down")
    tmux.wait_until(lambda: item_highlighted(tmux, ITEM_6), "highlight on item 6")
    tmux.keys("Enter")
    tmux.wait_for("↑↓-пpосмотp текста   ESC -конец")
    tmux.keys("Escape")
    tmux.wait_for("КУДА?")
    tmux.keys("Up")
    tmux.wait_until(lambda: results_item_highlighted(tmux, 3), "highlight on ПЕЧАТЬ")
    tmux.keys("Up")
    tmux.wait_until(lambda: results_item_highlighted(tmux, 2), "highlight on the store")
    tmux.keys("Enter")
    if first:
        tmux.wait_for("БАЗА НЕ НАЙДЕНА, СОЗДАТЬ НОВУЮ?")
        tmux.keys("Down", "Enter")
    wait_file_size(base, size)
    tmux.wait_until(lambda: "ЗАПИСЬ В БАЗУ +" not in tmux.text(), "the store's mark gone")
    tmux.keys("Up")
    tmux.wait_until(lambda: results_item_highlighted(tmux, 1), "highlight on ВОЗВРАТ")
    tmux.keys("Enter")
    tmux.wait_until(lambda: narrow_item_highlighted(tmux, ITEM_6), "main menu on item 6")


def main():
    cwd = tmuxlib.work_dir("tavmain", "tavtool", "tav1.txt", "tav.txt")
    base = os.path.join(cwd, "tav.BAZ")
    tmux = tmuxlib.Tmux("./tavmain", cwd, env=tmuxlib.sanitizer_env(cwd))
    try:
        tmux.wait_for("ВЫХОД")
        enter_subject(tmux, "35", "М", 'первое, "пробное"; обследование')
        enter_counts(tmux, [((), "4", "+!"), (("Down",), "2", "+-!"), (("Right",), "3", "-")])
        store_results(tmux, base, 177, True)

        tmux.keys("Up", "Up", "Up", "Up", "Up")
        tmux.wait_until(lambda: narrow_item_highlighted(tmux, ITEM_1), "main menu on item 1")
        enter_subject(tmux, "36", "М", "второе")
        enter_counts(tmux, [((), "1", "0"), (("Down",), "5", "-!!")])
        store_results(tmux, base, 354, False)

        tmux.keys("Down", "Down", "Down")
        tmux.wait_until(lambda: narrow_item_highlighted(tmux, ITEM_6 + 3), "highlight on item 9")
        tmux.keys("Enter")
        tmux.expect_clean_exit(cwd)
    finally:
        tmux.close()

    env = dict(os.environ, **tmuxlib.sanitizer_env(cwd))
    exported = subprocess.run(["./tavtool", "export"], cwd=cwd, env=env, capture_output=True)
    assert exported.returncode == 0 and exported.stderr == b"", exported
    rows = list(csv.DictReader(io.StringIO(exported.stdout.decode("utf-8"), newline="")))
    assert len(rows) == 2, rows
    today = time.strftime("%y/%m/%d")
    expected = [
        ("0", "ИВАНОВ А Н", "М", "35", 'первое, "пробное"; обследование', [4, 2, 0, 3]),
        ("1", "ИВАНОВ А Н", "М", "36", "второе", [1, 5, 0, 0]),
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
        assert row["valid_totals"] == "0", row
    assert rows[0]["sign_h"] == "+-!" and rows[0]["sign_s"] == "-" and rows[0]["sign_e"] == "0"
    assert rows[1]["sign_h"] == "-!!" and rows[1]["profile_codes"].startswith("h-!!.s0.")

    series = subprocess.run(["./tavtool", "series", "ИВАНОВ А Н"], cwd=cwd, env=env,
                            capture_output=True)
    assert series.returncode == 0, series
    lines = series.stdout.decode("utf-8").split("\n")
    assert lines[0] == "ИВАНОВ А Н: 2 examinations", lines
    # h +-! and -!!, s - and 0, the other factors 0 twice; no ambivalent reaction.
    assert lines[-10:] == [
        "   Проведено исследований:2   h0 s1 e2 hy2 k2 p2 d2 m2 ", "",
        "  e2 hy2 k2 p2 d2 m2 ", "  ----------------------", "  s1 ", "  ----------------------",
        "  h0(-) ", "", "        k2= Нет амбивалентных реакций", ""], lines
    assert tmuxlib.sanitizer_reports(cwd) == [], tmuxlib.sanitizer_reports(cwd)
    print("store_export_e2e: ok")


if __name__ == "__main__":
    main()
