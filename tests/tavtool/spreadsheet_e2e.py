"""tavtool's spreadsheets: an xlsx export read by openpyxl with its cell types checked, the
same file saved again by LibreOffice Calc and converted by it to CSV, and both imported back
byte for byte."""
import csv
import datetime
import os
import shutil
import struct
import subprocess
import tempfile

TAVTOOL = os.path.join(os.environ["TAV_STAGE_DIR"], "tavtool")
SOFFICE = "/usr/bin/soffice"
import openpyxl  # Debian's python3-openpyxl, run by Debian's own python3


def short_string(text, width):
    data = text.encode("cp866")
    return bytes([len(data)]) + data + bytes(width - len(data))


def record(date, surname, sex, age, info, counts):
    return (short_string(date, 8) + short_string(surname, 20) + sex.encode("cp866") +
            bytes([age]) + short_string(info, 80) + struct.pack("<32h", *counts))


COUNTS = [3, 0] * 8 + [0, 3] * 8
# Texts a spreadsheet would take for numbers, dates or formulas; a day the calendar lacks.
RECORDS = [
    ("94/03/11", "ИВАНОВ А Н", "М", 35, "00123", COUNTS),
    ("94/02/31", "ПЕТРОВА О И", "Ж", 7, "12,5", COUNTS),
    ("01/01/01", "СИДОРОВ С С", "М", 40, "=1+2", COUNTS),
    ("07/01/02", "КУЗНЕЦОВ К К", "Ж", 129, "1/2; \"кавычки\" и 'апостроф", [0] * 32),
]


def run(*args, cwd):
    done = subprocess.run([TAVTOOL, *args], cwd=cwd, capture_output=True)
    assert done.returncode == 0, (args, done.stderr.decode())
    return done.stdout.decode()


def soffice(cwd, target, source):
    # A profile of its own in the folder, so no other instance or user setting interferes.
    profile = "file://" + os.path.join(cwd, "profile")
    done = subprocess.run([SOFFICE, "-env:UserInstallation=" + profile, "--headless",
                           "--convert-to", target, "--outdir", os.path.join(cwd, "calc"),
                           source], cwd=cwd, capture_output=True, timeout=180)
    assert done.returncode == 0, done.stderr.decode()


def imported_back(cwd, table, base_bytes, *options):
    path = os.path.join(cwd, "back.BAZ")
    if os.path.exists(path):
        os.remove(path)
    run("import", *options, table, "back.BAZ", cwd=cwd)
    with open(path, "rb") as f:
        assert f.read() == base_bytes, table


def main():
    cwd = tempfile.mkdtemp(prefix="tav-xlsx-")
    base = b"".join(record(*r) for r in RECORDS)
    with open(os.path.join(cwd, "tav.BAZ"), "wb") as f:
        f.write(base)
    run("export", "--format", "xlsx", "-o", "base.xlsx", cwd=cwd)

    sheet = openpyxl.load_workbook(os.path.join(cwd, "base.xlsx")).active
    header = [c.value for c in sheet[1]]
    rows = [dict(zip(header, sheet[n])) for n in range(2, 2 + len(RECORDS))]
    for n, (row, given) in enumerate(zip(rows, RECORDS)):
        date, surname, sex, age, info, counts = given
        assert row["record"].data_type == "n" and row["record"].value == n + 1
        assert row["date"].data_type == "s" and row["date"].value == date
        assert row["surname"].data_type == "s" and row["surname"].value == surname
        assert row["sex"].data_type == "s" and row["sex"].value == sex
        assert row["age"].data_type == "n" and row["age"].value == age
        assert row["info"].data_type == "s" and row["info"].value == info, row["info"].value
        assert row["main_h_liked"].data_type == "n" and row["main_h_liked"].value == counts[0]
        assert row["sign_h"].data_type == "s"
        assert row["valid_totals"].data_type == "n"
    assert rows[0]["date_iso"].is_date
    assert rows[0]["date_iso"].value == datetime.datetime(1994, 3, 11)
    assert rows[1]["date_iso"].value is None, "94/02/31 is no day of the calendar"

    imported_back(cwd, "base.xlsx", base, "--format", "xlsx")

    # LibreOffice Calc's own reading: saved again as xlsx, and converted to UTF-8 CSV.
    soffice(cwd, "xlsx", "base.xlsx")
    imported_back(cwd, os.path.join("calc", "base.xlsx"), base, "--format", "xlsx")
    soffice(cwd, 'csv:Text - txt - csv (StarCalc):44,34,76', "base.xlsx")
    with open(os.path.join(cwd, "calc", "base.csv"), encoding="utf-8", newline="") as f:
        table = list(csv.DictReader(f))
    assert [r["info"] for r in table] == [r[4] for r in RECORDS], [r["info"] for r in table]
    assert table[0]["date_iso"] == "1994-03-11", table[0]["date_iso"]
    shutil.rmtree(cwd)
    print("spreadsheet_e2e: ok")


if __name__ == "__main__":
    main()
