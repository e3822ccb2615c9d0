"""Example sheets and a report drawn by tavtool, as PNG pictures to look at:
sheet_examples.py STAGE_DIR OUTPUT_DIR."""
import os
import random
import shutil
import struct
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from tavtool_documents import FIRST, SECOND, counts_of, record  # noqa: E402


def valid_counts(rng):
    """Both rounds of an examination: each factor's four counts add up to 6."""
    main, comparative = [], []
    for _ in range(8):
        liked = rng.choice([0, 0, 1, 1, 2, 2, 3, 4])
        disliked = rng.choice([0, 1, 1, 2, 2, 3, 4][:7 - liked])
        left = 6 - liked - disliked
        comparative_liked = rng.randint(0, left)
        main.append((liked, disliked))
        comparative.append((comparative_liked, left - comparative_liked))
    return counts_of(main, comparative)


def main():
    stage, out = sys.argv[1], sys.argv[2]
    tavtool = os.path.join(stage, "tavtool")
    os.makedirs(out, exist_ok=True)
    work = tempfile.mkdtemp(prefix="tav-sheet-examples-")
    try:
        rng = random.Random(21)
        records = [record("94/03/11", "ИВАНОВ А Н", counts_of(FIRST), age=34),
                   record("94/09/20", "ИВАНОВ А Н", counts_of(SECOND), age=34),
                   record("95/02/02", "СМИРНОВА Е В", valid_counts(rng), sex="Ж", age=41)]
        for i in range(12):
            records.append(record("96/%02d/%02d" % (i + 1, 3 + 2 * i), "ПЕТРОВА О И",
                                  valid_counts(rng), sex="Ж", age=27 + i // 6))
        with open(os.path.join(work, "tav.BAZ"), "wb") as f:
            f.write(b"".join(records))
        sheets = [
            ("sheet-two.png", ["ИВАНОВ А Н"]),
            ("sheet-single.png", ["СМИРНОВА Е В"]),
            ("sheet-series.png", ["ПЕТРОВА О И"]),
            ("sheet-comparative.png", ["ПЕТРОВА О И", "--comparative"]),
        ]
        for name, args in sheets:
            subprocess.run([tavtool, "sheet", *args, "-o", os.path.join(out, name)], cwd=work,
                           check=True)
        for base in ("tav1.txt", "tav.txt"):
            shutil.copy(os.path.join(stage, base), work)
        with open(os.path.join(work, "tav.dat"), "wb") as f:
            f.write(struct.pack("<32h", *valid_counts(rng)))
        for method in ("profession", "psychoanalysis"):
            pdf = os.path.join(work, "report.pdf")
            subprocess.run([tavtool, "report", "--method", method, "--surname", "СМИРНОВА Е В",
                            "--sex", "Ж", "--age", "41", "--date", "95/02/02", "--info",
                            "повторное исследование", "--pdf", "-o", pdf, "tav.dat"],
                           cwd=work, check=True)
            subprocess.run(["pdftoppm", "-r", "100", "-png", pdf,
                            os.path.join(out, "report-" + method)], check=True)
    finally:
        shutil.rmtree(work)
    for name in sorted(os.listdir(out)):
        print(os.path.join(out, name))


if __name__ == "__main__":
    main()
