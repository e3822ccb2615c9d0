"""tavtool.exe under wine: a database exported as CSV, the CSV imported into a new database
under a Cyrillic name with a space (arguments and file names in UTF-8) giving back the same
records byte for byte, and the check of a sound and of a cut database."""
import csv
import io
import os
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
WINE_RUN = os.path.join(HERE, "wine-run.sh")
TAVTOOL = "Z:" + os.path.join(os.environ["TAV_WINDOWS_PROGRAMS"], "tavtool.exe")
sys.path.insert(0, os.path.join(HERE, "..", "tavtool"))
os.environ.setdefault("TAV_STAGE_DIR", os.environ["TAV_WINDOWS_PROGRAMS"])
from tavtool_program import FREE, RECORDS, record  # noqa: E402


def tavtool(*args, cwd):
    return subprocess.run([WINE_RUN, TAVTOOL, *args], cwd=cwd, capture_output=True, timeout=120)


def main():
    cwd = tempfile.mkdtemp(prefix="tavtool-wine-")
    live = [RECORDS[0], RECORDS[2]]
    records = b"".join(record(*r) for r in live)
    with open(os.path.join(cwd, "tav.BAZ"), "wb") as f:
        f.write(records + FREE)

    exported = tavtool("export", cwd=cwd)
    assert exported.returncode == 0 and exported.stderr == b"", exported
    rows = list(csv.DictReader(io.StringIO(exported.stdout.decode("utf-8"), newline="")))
    assert [(r["record"], r["surname"], r["info"]) for r in rows] == \
        [("0", live[0][1], live[0][4]), ("1", live[1][1], live[1][4])], rows
    with open(os.path.join(cwd, "обследования.csv"), "wb") as f:
        f.write(exported.stdout)

    imported = tavtool("import", "обследования.csv", "новая база.BAZ", cwd=cwd)
    assert imported.returncode == 0, imported
    assert imported.stdout.replace(b"\r\n", b"\n") == b"2 records imported as records 0 to 1\n", imported
    with open(os.path.join(cwd, "новая база.BAZ"), "rb") as f:
        assert f.read() == records, "the imported records differ from the exported ones"

    checked = tavtool("check", "новая база.BAZ", cwd=cwd)
    assert checked.returncode == 0, checked
    assert b"records: 2, live: 2, free slots: 0, trailing bytes: 0" in checked.stdout, checked
    with open(os.path.join(cwd, "cut.BAZ"), "wb") as f:
        f.write(records[:-10])
    cut = tavtool("check", "cut.BAZ", cwd=cwd)
    assert cut.returncode == 1, cut
    assert b"trailing bytes make no whole record" in cut.stdout + cut.stderr, cut
    print("1 passed, 0 failed")


if __name__ == "__main__":
    main()
