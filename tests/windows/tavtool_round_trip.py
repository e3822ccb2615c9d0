"""tavtool.exe under wine: a database exported as CSV, the CSV imported into a new database
under a Cyrillic name with a space (arguments and file names in UTF-8) giving back the same
records byte for byte, and the check of a sound and of a cut database. In a console (tmux
showing wine's console) its Cyrillic output, on standard output and error, reads as the
letters it is; its help offers the drawn documents only where the build has them."""
import csv
import io
import os
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "e2e"))
import tmuxlib  # noqa: E402

HERE = os.path.dirname(os.path.abspath(__file__))
WINE_RUN = os.path.join(HERE, "wine-run.sh")
TAVTOOL = "Z:" + os.path.join(os.environ["TAV_WINDOWS_PROGRAMS"], "tavtool.exe")
sys.path.insert(0, os.path.join(HERE, "..", "tavtool"))
os.environ.setdefault("TAV_STAGE_DIR", os.environ["TAV_WINDOWS_PROGRAMS"])
from tavtool_program import FREE, RECORDS, record  # noqa: E402


def tavtool(*args, cwd):
    return subprocess.run([WINE_RUN, TAVTOOL, *args], cwd=cwd, capture_output=True, timeout=120)


def console_output(base_folder):
    """tavtool.exe writing to the console itself: a subject's series on standard output and
    an unknown subcommand echoed on standard error, both in Cyrillic, read back from the
    console's screen."""
    cwd = tmuxlib.work_dir()
    with open(os.path.join(base_folder, "tav.BAZ"), "rb") as f, \
            open(os.path.join(cwd, "tav.BAZ"), "wb") as g:
        g.write(f.read())
    quoted = "'%s' '%s'" % (WINE_RUN, TAVTOOL)
    tmux = tmuxlib.Tmux("%s series 'ИВАНОВ А Н' 2>>wine-stderr; %s пересчёт 2>&1; "
                        "echo $? > exit-status; sleep 600" % (quoted, quoted), cwd)
    try:
        tmux.wait_until(lambda: os.path.exists(os.path.join(cwd, "exit-status")), "tavtool's end",
                        90)
        # The letters as written, not their UTF-8 bytes taken for the console's code page.
        tmux.wait_until(lambda: "ИВАНОВ А Н" in tmux.text() and "пересчёт" in tmux.text(),
                        "the Cyrillic output on the console", 30)
    finally:
        tmux.close()


def check_help():
    """The help lists sheet and report --pdf only in a build with the drawn documents."""
    documents = os.environ.get("TAV_DRAWN_DOCUMENTS") == "1"
    cwd = tempfile.mkdtemp(prefix="tavtool-help-")
    listed = tavtool("--help", cwd=cwd)
    assert listed.returncode == 0, listed
    assert (b"sheet" in listed.stdout) == documents, listed.stdout.decode()
    report = tavtool("report", "--help", cwd=cwd)
    assert report.returncode == 0 and b"--method" in report.stdout, report
    assert (b"--pdf" in report.stdout) == documents, report.stdout.decode()
    unknown = tavtool("frobnicate", cwd=cwd)
    assert (b"sheet" in unknown.stderr) == documents, unknown.stderr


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
        [("1", live[0][1], live[0][4]), ("2", live[1][1], "'" + live[1][4])], rows
    with open(os.path.join(cwd, "обследования.csv"), "wb") as f:
        f.write(exported.stdout)

    imported = tavtool("import", "обследования.csv", "новая база.BAZ", cwd=cwd)
    assert imported.returncode == 0, imported
    assert imported.stdout.replace(b"\r\n", b"\n") == b"2 records imported as records 1 to 2\n", imported
    with open(os.path.join(cwd, "новая база.BAZ"), "rb") as f:
        assert f.read() == records, "the imported records differ from the exported ones"

    checked = tavtool("check", "новая база.BAZ", cwd=cwd)
    assert checked.returncode == 0, checked
    assert b"records: 2, live: 2, free slots: 0 (0 among the live ones), trailing bytes: 0" in \
        checked.stdout, checked
    with open(os.path.join(cwd, "cut.BAZ"), "wb") as f:
        f.write(records[:-10])
    cut = tavtool("check", "cut.BAZ", cwd=cwd)
    assert cut.returncode == 1, cut
    assert b"trailing bytes make no whole record" in cut.stdout + cut.stderr, cut
    # No spreadsheets in this version: said in Russian, nothing written.
    for args in (["export", "--format", "xlsx", "-o", "база.xlsx"],
                 ["import", "--format", "xlsx", "база.xlsx", "другая.BAZ"]):
        refused = tavtool(*args, cwd=cwd)
        assert refused.returncode == 2, (args, refused)
        assert "нет электронных таблиц (xlsx)".encode() in refused.stderr, (args, refused)
    assert not os.path.exists(os.path.join(cwd, "база.xlsx"))
    assert not os.path.exists(os.path.join(cwd, "другая.BAZ"))
    console_output(cwd)
    check_help()
    print("1 passed, 0 failed")


if __name__ == "__main__":
    main()
