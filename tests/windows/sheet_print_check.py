"""The printed sheet's two sides: "base PATH" writes the subject's two examinations; "check
TAV_PDF JOB_PDF WORK" compares the pages the printer got (its PostScript made PDF) with
tav.pdf: as many pages, the same words, and the squares of both profiles drawn back at 150 dpi
from the first."""
import os
import re
import subprocess
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "documents"))
from tavtool_documents import FIRST, SECOND, SURNAME, counts_of, record, scanned_profiles  # noqa: E402


def words(path):
    text = subprocess.run(["pdftotext", "-q", path, "-"], check=True,
                          capture_output=True).stdout.decode("utf-8")
    return re.findall(r"\S+", text)


def pages(path):
    info = subprocess.run(["pdfinfo", path], check=True, capture_output=True).stdout.decode()
    return int(re.search(r"^Pages:\s+(\d+)$", info, re.M).group(1))


def main():
    if sys.argv[1] == "base":
        with open(sys.argv[2], "wb") as f:
            f.write(record("94/03/11", SURNAME, counts_of(FIRST), age=34) +
                    record("95/01/20", SURNAME, counts_of(SECOND), age=35))
        return
    sheet, job, work = sys.argv[2:]
    with open(sheet, "rb") as f:
        assert f.read(5) == b"%PDF-", "tav.pdf is no PDF"
    assert pages(job) == pages(sheet), (pages(job), pages(sheet))
    printed, written = words(job), words(sheet)
    for expected in ("ИВАНОВ", "11.03.1994", "20.01.1995", "Формула"):
        assert expected in printed, (expected, printed)
    assert sorted(printed) == sorted(written), (printed, written)
    subprocess.run(["pdftoppm", "-q", "-r", "150", "-png", "-singlefile", "-f", "1", "-l", "1", job,
                    os.path.join(work, "job")], check=True)
    assert scanned_profiles(os.path.join(work, "job.png")) == [FIRST, SECOND]
    print("PASS: the sheet printed with its words and squares")


if __name__ == "__main__":
    main()
