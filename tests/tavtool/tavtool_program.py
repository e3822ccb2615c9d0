"""The tavtool program: its CSV read back by Python's csv module, its usage errors and exit
codes, and files it cannot read."""
import csv
import io
import os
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
    ("99/12/31", "ПЕТРОВА О И", "Ж", 129, "строка\\nвторая, ещё", INVALID),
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
    assert [r["record"] for r in rows] == ["0", "1", "2"], rows
    for row, (date, surname, sex, age, info, counts) in zip(rows, RECORDS):
        assert row["date"] == date and row["surname"] == surname, row
        assert row["sex"] == sex and row["age"] == str(age) and row["info"] == info, row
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
    assert [r["info"] for r in tsv_rows] == [RECORDS[0][4], "строка\\\\nвторая, ещё",
                                             RECORDS[2][4]], tsv_rows
    # ...but for the backslash, which it doubles.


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
    for args in cases:
        result = run(*args, cwd=cwd)
        assert result.returncode == 2, (args, result)
        assert result.stdout == b"", (args, result.stdout)
        assert result.stderr, args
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
    result = run("import", "-", cwd=cwd, stdin=exported)
    # The second record breaks the totals rule: nothing is written without --skip-invalid.
    assert result.returncode == 1 and not os.path.exists(os.path.join(cwd, "tav.BAZ")), result
    assert b":3: the four counts of factor h add up to 4, not 6" in result.stderr, result.stderr
    result = run("import", "--skip-invalid", "-", cwd=cwd, stdin=exported)
    assert result.returncode == 1, result
    assert result.stdout == b"2 records imported as records 0 to 1\n", result.stdout
    with open(os.path.join(cwd, "tav.BAZ"), "rb") as f:
        assert f.read() == record(*RECORDS[0]) + record(*RECORDS[2])


def main():
    cwd = tempfile.mkdtemp(prefix="tavtool-program-")
    try:
        check_csv(cwd)
        check_usage(cwd)
        check_full_output(cwd)
        check_unreadable(cwd)
        check_stdin_import(cwd)
    finally:
        shutil.rmtree(cwd)
    print("tavtool_program: ok")


if __name__ == "__main__":
    sys.exit(main())
