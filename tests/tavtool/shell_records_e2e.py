"""What the real tavmain in tmux stores, tavtool takes: with the clock in a year the shell
asks about (51 to 93), the date window takes 94/02/31; an all-zero manual entry and counts
whose totals are not 6 are stored as typed. check calls them remarks and exits 0; export,
as CSV with commas or semicolons and as TSV, imports back byte for byte; a formula-like
information line comes out neutralised and goes back unchanged."""
import csv
import io
import os
import subprocess
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "e2e"))
sys.path.insert(0, HERE)
import tmuxlib  # noqa: E402
from shell_steps import (Subject, back_to_menu, choose, enter_counts, enter_subject,  # noqa: E402
                         item_highlighted, item_text, move_to, results_menu, store_results,
                         view_results, wait_main_menu)

FORMULA_LIKE = Subject("ИВАНОВ А Н", 35, "М", "=1+2; проба")
SECOND = Subject("ИВАНОВ А Н", 36, "М", "второе")

FAKETIME = "/usr/lib/x86_64-linux-gnu/faketime/libfaketime.so.1"


def shell_env(cwd):
    env = tmuxlib.sanitizer_env(cwd)
    # The sanitizers' runtime does not come first once libfaketime is preloaded.
    env["ASAN_OPTIONS"] += ":verify_asan_link_order=0"
    return env


# The clock in 2060, so that the shell asks for the date instead of taking it; the library is
# preloaded into the shell alone (tmux itself would share its clock state with the shell and
# take it away when its client ends).
SHELL = "env FAKETIME='@2060-01-01 10:00:00' LD_PRELOAD=%s ./tavmain" % FAKETIME


def tavtool(cwd, *args, stdin=None):
    env = dict(os.environ, **tmuxlib.sanitizer_env(cwd))
    return subprocess.run(["./tavtool", *args], cwd=cwd, env=env, capture_output=True,
                          input=stdin)


def all_zero_counts(tmux):
    """Item 3 from item 1, left at once with End: a manual entry of 32 zeros."""
    choose(tmux, 1, 3)
    tmux.wait_for("Факторы. Bвод стрелками и цифрами, выход -END")
    tmux.keys("End")
    tmux.wait_until(lambda: item_highlighted(tmux, 5) and
                    item_text(tmux.rows(), 6) == "РЕЗУЛЬТАТЫ  +", "the menu back on item 5")


def store(tmux, base, records, subject):
    """From item 5: the report, stored, and the main menu on item 6."""
    view_results(tmux, 5, subject.age)
    results_menu(tmux)
    store_results(tmux, base, records, create=records == 1)
    back_to_menu(tmux, 2)


def store_two(cwd, base):
    tmux = tmuxlib.Tmux(SHELL, cwd, env=shell_env(cwd))
    try:
        tmux.wait_for("Фоpмат ввода: Год/месяц/день <94/03/11>")
        tmux.literal("940231")
        wait_main_menu(tmux)
        enter_subject(tmux, FORMULA_LIKE)
        all_zero_counts(tmux)
        store(tmux, base, 1, FORMULA_LIKE)
        move_to(tmux, 6, 1)
        enter_subject(tmux, SECOND)
        # h liked 4 and disliked 2, s disliked 3, the rest 0.
        enter_counts(tmux)
        store(tmux, base, 2, SECOND)
    finally:
        tmux.close()


def main():
    cwd = tmuxlib.work_dir("tavmain", "tavtool", "tav1.txt", "tav.txt")
    base = os.path.join(cwd, "tav.BAZ")
    store_two(cwd, base)
    with open(base, "rb") as f:
        stored = f.read()
    assert stored[0:9] == b"\x0894/02/31", stored[0:9]

    checked = tavtool(cwd, "check")
    assert checked.returncode == 0 and checked.stderr == b"", checked
    lines = checked.stdout.decode().split("\n")
    assert lines[0] == ("record 1, offset 0: remark: date \"94/02/31\" names no day of the "
                        "calendar, as the date window takes it"), lines
    assert lines[1] == ("record 1, offset 113: remark: the four counts of factor h add up to 0, "
                        "not 6"), lines
    assert lines[-2].endswith("findings: 0, remarks: 17"), lines

    exported = tavtool(cwd, "export")
    assert exported.returncode == 0 and exported.stderr == b"", exported
    rows = list(csv.DictReader(io.StringIO(exported.stdout.decode(), newline="")))
    assert [(r["record"], r["date"], r["date_iso"], r["info"]) for r in rows] == [
        ("1", "94/02/31", "", "'=1+2; проба"), ("2", "94/02/31", "", "второе")], rows

    semicolons = tavtool(cwd, "export", "--delimiter", ";", "--bom")
    assert semicolons.stdout.startswith(b"\xef\xbb\xbfrecord;date;date_iso;"), semicolons.stdout
    tsv = tavtool(cwd, "export", "--format", "tsv")
    for name, table, args in [("comma", exported.stdout, []), ("semicolon", semicolons.stdout, []),
                              ("tab", tsv.stdout, [])]:
        target = "back-%s.BAZ" % name
        imported = tavtool(cwd, "import", *args, "-", target, stdin=table)
        assert imported.returncode == 0 and imported.stderr == b"", (name, imported)
        assert imported.stdout == b"2 records imported as records 1 to 2\n", imported.stdout
        with open(os.path.join(cwd, target), "rb") as f:
            assert f.read() == stored, "%s: the records came back changed" % name
    assert tmuxlib.sanitizer_reports(cwd) == [], tmuxlib.sanitizer_reports(cwd)
    print("shell_records_e2e: ok")


if __name__ == "__main__":
    main()
