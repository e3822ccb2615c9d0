"""The tavtool program: its CSV read back by Python's csv module, its usage errors and exit
codes, and files it cannot read."""
import csv
import io
import os
import re
import shutil
import struct
import subprocess
import sys
import tempfile

TAVTOOL = os.path.join(os.environ["TAV_STAGE_DIR"], "tavtool")
FACTORS = ["h", "s", "e", "hy", "k", "p", "d", "m"]


def short_string(text, width):
    data = text.encode("cp866")
    return bytes([len(data)]) + data + bytes(width - len(data))


def record(date, surname, sex, age, info, counts):
    return (short_string(date, 8) + short_string(surname, 20) + sex.encode("cp866") +
            bytes([age]) + short_string(info, 80) + struct.pack("<32h", *counts))


# h 4/0 ... in the main round; every factor's four counts add up to 6 in the first record.
VALID = [4, 0, 1, 2, 0, 0, 2, 2, 6, 0, 0, 3, 2, 0, 0, 6,
         1, 1, 2, 1, 3, 3, 1, 1, 0, 0, 2, 1, 2, 2, 0, 0]
INVALID = [4, 0, 2, 0] + [0] * 28
RECORDS = [
    ("94/03/11", "ИВАНОВ А Н", "М", 35, 'сказал "да", потом; нет', VALID),
    ("99/12/31", "ПЕТРОВА О И", "Ж", 129, "строка\\nвторая, ещё Ёж", INVALID),
    ("07/01/02", "  Э Ю", "Ж", 0, "=1+2 ╔═╗\u00a0", VALID),
]
FREE = record("99999999", "", " ", 0, "", [0] * 32)


def run(*args, cwd, stdin=None):
    return subprocess.run([TAVTOOL, *args], cwd=cwd, capture_output=True, input=stdin)


def check_csv(cwd):
    with open(os.path.join(cwd, "tav.BAZ"), "wb") as f:
        f.write(record(*RECORDS[0]) + record(*RECORDS[1]) + record(*RECORDS[2]) + FREE + FREE)
    result = run("export", cwd=cwd)
    assert result.returncode == 0, result
    assert result.stderr == b"", result.stderr
    rows = list(csv.DictReader(io.StringIO(result.stdout.decode("utf-8"), newline="")))
    assert [r["record"] for r in rows] == ["1", "2", "3"], rows
    for row, (date, surname, sex, age, info, counts) in zip(rows, RECORDS):
        assert row["date"] == date and row["surname"] == surname, row
        # A text a spreadsheet would compute carries an apostrophe before it.
        shown = "'" + info if info.startswith("=") else info
        assert row["sex"] == sex and row["age"] == str(age) and row["info"] == shown, row
        got = []
        for plan in ("main", "comparative"):
            for factor in FACTORS:
                got += [int(row["%s_%s_liked" % (plan, factor)]),
                        int(row["%s_%s_disliked" % (plan, factor)])]
        assert got == counts, (got, counts)
    assert [rows[i]["date_iso"] for i in range(3)] == ["1994-03-11", "1999-12-31", "2007-01-02"]
    assert [rows[i]["valid_totals"] for i in range(3)] == ["1", "0", "1"]
    assert [rows[0]["sign_" + f] for f in FACTORS] == ["+!", "-", "0", "+-", "+!!!", "-", "+", "-!!!"]
    assert rows[1]["second_plan_sign_h"] == "+!" and rows[1]["second_plan_sign_s"] == "+"
    assert rows[0]["profile_codes"] == "h+!.s-.  e0.hy+-.  k+!!!.p-.  d+.m-!!!.", rows[0]

    # The tab-separated form reads back the same through the csv module's tab dialect,
    # since none of these texts holds a tab, a line end or a backslash of its own...
    tsv = run("export", "--format", "tsv", cwd=cwd).stdout.decode("utf-8")
    tsv_rows = list(csv.DictReader(io.StringIO(tsv, newline=""), delimiter="\t",
                                   quoting=csv.QUOTE_NONE))
    assert [r["info"] for r in tsv_rows] == [RECORDS[0][4], "строка\\\\nвторая, ещё Ёж",
                                             "'" + RECORDS[2][4]], tsv_rows
    # ...but for the backslash, which it doubles.


def check_options_and_language(cwd):
    """--version, an unknown subcommand named, and the texts in Russian under a Russian
    locale (LANGUAGE picks the catalogue; C.UTF-8 is the locale every machine has)."""
    result = run("--version", cwd=cwd)
    assert result.returncode == 0 and result.stdout == b"tavtool 2.0\n", result
    result = run("frobnicate", cwd=cwd)
    assert result.stderr == ("tavtool: unknown subcommand \"frobnicate\"; the subcommands are "
                             "export, import, series, check, sheet, stats, report, texts\n").encode(), result
    result = run("series", "\x1b[2J" + "Ж" * 100, cwd=cwd)
    # An echoed field: its escape sequence written out, cut after 40 characters.
    assert result.stderr == ("tavtool: no examination of \"\\x1B[2J" + "Ж" * 36 + "…\" in "
                             "tav.BAZ\n").encode(), result.stderr
    russian = dict(os.environ, LANGUAGE="ru", LC_ALL="C.UTF-8")
    with open(os.path.join(cwd, "one.csv"), "wb") as f:
        f.write(run("export", cwd=cwd).stdout.split(b"\r\n", 2)[0] + b"\r\n" +
                run("export", cwd=cwd).stdout.split(b"\r\n", 2)[1] + b"\r\n")
    result = subprocess.run([TAVTOOL, "import", "one.csv", "ru.BAZ"], cwd=cwd, env=russian,
                            capture_output=True)
    assert result.returncode == 0, result
    assert result.stdout == "1 запись добавлена как запись 1\n".encode(), result.stdout.decode()
    result = subprocess.run([TAVTOOL, "frobnicate"], cwd=cwd, env=russian, capture_output=True)
    assert result.stderr.decode().startswith("tavtool: неизвестная команда"), result.stderr
    # Help columns line up by characters: every description starts in one column.
    for args in (["--help"], ["stats", "--help"], ["import", "--help"]):
        help_text = subprocess.run([TAVTOOL, *args], cwd=cwd, env=russian, capture_output=True,
                                   text=True).stdout
        assert "Параметры:" in help_text, help_text
        starts = set()
        for line in help_text.splitlines():
            if line.startswith("  ") and "  " in line.strip():
                starts.add(len(line) - len(line[2:].split("  ", 1)[1].lstrip()))
        assert len(starts) == 1, (args, starts, help_text)


def check_usage(cwd):
    cases = [
        [],
        ["frobnicate"],
        ["export", "--format", "xml"],
        ["export", "--no-such-option"],
        ["export", "a.BAZ", "b.BAZ"],
        ["import"],
        ["series"],
        ["stats", "--sex", "M"],
        ["stats", "--min-age", "old"],
        ["report"],
        ["report", "--method", "tarot", "tav.dat"],
        ["check", "tav.BAZ", "--", "extra"],
    ]
    russian = dict(os.environ, LANGUAGE="ru", LC_ALL="C.UTF-8")
    # What the argument library finds wrong is told in Russian too: no English word is left
    # beside the names of options and arguments and the values given.
    names = {"tavtool", "help", "export", "format", "xml", "no", "such", "option", "a", "b",
             "BAZ", "SURNAME", "TABLE", "COUNTS", "sex", "M", "min", "age", "old", "method",
             "tarot", "extra", "frobnicate", "csv", "tsv", "xlsx", "profession", "psychoanalysis", "tav",
             "dat", "export", "import", "series", "check", "sheet", "stats", "report", "texts"}
    for args in cases:
        result = run(*args, cwd=cwd)
        assert result.returncode == 2, (args, result)
        assert result.stdout == b"", (args, result.stdout)
        assert result.stderr, args
        said = subprocess.run([TAVTOOL, *args], cwd=cwd, env=russian, capture_output=True)
        assert said.returncode == 2, (args, said)
        words = set(re.findall(r"[A-Za-z]+", said.stderr.decode())) - names
        assert not words, (args, words, said.stderr.decode())
    for args in [["--help"], ["export", "--help"], ["import", "--help"], ["series", "--help"],
                 ["check", "--help"], ["stats", "--help"], ["report", "--help"]]:
        result = run(*args, cwd=cwd)
        assert result.returncode == 0, (args, result)
        assert b"Usage:" in result.stdout, (args, result.stdout)


def check_full_output(cwd):
    with open("/dev/full", "wb") as full:
        result = subprocess.run([TAVTOOL, "export"], cwd=cwd, stdout=full, stderr=subprocess.PIPE)
    assert result.returncode == 2, result
    assert result.stderr == b"tavtool: cannot write the output: No space left on device (code 28)\n", \
        result.stderr


def check_unreadable(cwd):
    os.mkdir(os.path.join(cwd, "folder"))
    os.mkfifo(os.path.join(cwd, "fifo"))
    for args in [["export", "missing.BAZ"], ["check", "folder"], ["stats", "fifo"],
                 ["series", "ИВАНОВ А Н", "missing.BAZ"], ["import", "missing.csv"],
                 ["report", "missing.dat"]]:
        result = run(*args, cwd=cwd)
        assert result.returncode == 2, (args, result)
        assert result.stdout == b"" and result.stderr.startswith(b"tavtool: cannot"), (args, result)


def check_stdin_import(cwd):
    exported = run("export", cwd=cwd).stdout
    os.remove(os.path.join(cwd, "tav.BAZ"))
    # The second record breaks the totals rule, as the shell's manual entry stores it: it
    # comes back too, and check calls it a remark.
    result = run("import", "-", cwd=cwd, stdin=exported)
    assert result.returncode == 0 and result.stderr == b"", result
    assert result.stdout == b"3 records imported as records 1 to 3\n", result.stdout
    with open(os.path.join(cwd, "tav.BAZ"), "rb") as f:
        assert f.read() == record(*RECORDS[0]) + record(*RECORDS[1]) + record(*RECORDS[2])
    result = run("check", cwd=cwd)
    assert result.returncode == 0, result
    assert b"record 2, offset 294: remark: the four counts of factor s add up to 2, not 6" in \
        result.stdout, result.stdout
    # Standard input is read only up to the largest table, then refused.
    os.remove(os.path.join(cwd, "tav.BAZ"))
    result = run("import", "-", cwd=cwd, stdin=exported + b" " * (65 << 20))
    assert result.returncode == 2 and not os.path.exists(os.path.join(cwd, "tav.BAZ")), result
    assert result.stderr == (b"tavtool: - is larger than the largest table of 32767 records "
                             b"(64 MiB); nothing imported\n"), result.stderr


def main():
    cwd = tempfile.mkdtemp(prefix="tavtool-program-")
    try:
        check_csv(cwd)
        check_usage(cwd)
        check_options_and_language(cwd)
        check_full_output(cwd)
        check_unreadable(cwd)
        check_stdin_import(cwd)
    finally:
        shutil.rmtree(cwd)
    print("tavtool_program: ok")


if __name__ == "__main__":
    sys.exit(main())
