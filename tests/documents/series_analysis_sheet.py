"""The sheet's "Анализ серии" page read back with pdftotext: the same numbers as tavtool series
--analysis --json over the same records, the record left out named, and the background's
concordance only with --comparative."""
import json
import os
import re
import shutil
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "tavtool"))
from series_analysis_program import write_base  # noqa: E402

TAVTOOL = os.path.join(os.environ["TAV_STAGE_DIR"], "tavtool")
SURNAME = "ИВАНОВ А Н"


def squeezed(text):
    return re.sub(r"\s+", "", text)


def analysis_pages(cwd, *options):
    """The text of the pages after the profiles, as one squeezed string, and their count."""
    path = os.path.join(cwd, "sheet.pdf")
    done = subprocess.run([TAVTOOL, "sheet", SURNAME, *options, "-o", path], cwd=cwd,
                          capture_output=True)
    assert done.returncode in (0, 1) and os.path.exists(path), done
    text = subprocess.run(["pdftotext", "-layout", path, "-"], check=True,
                          capture_output=True, text=True).stdout
    pages = text.split("\f")
    first = next(i for i, page in enumerate(pages) if "Анализ серии" in page)
    return squeezed("".join(pages[first:])), len([p for p in pages if p.strip()]) - first


def main():
    cwd = tempfile.mkdtemp(prefix="tav-analysis-sheet-")
    try:
        write_base(cwd)
        data = json.loads(subprocess.run([TAVTOOL, "series", SURNAME, "--analysis", "--json"],
                                         cwd=cwd, capture_output=True, text=True).stdout)
        text, pages = analysis_pages(cwd)
        assert pages == 1, pages
        tension = " ".join(str(data["factors"][f]["tension"])
                           for f in ["h", "s", "e", "hy", "k", "p", "d", "m"])
        for expected in (
                "Не учтена запись 11: число выборов 9 вне пределов от 0 до 6 (фактор m)",
                # The third day in date order, record 8, dated as drawn documents date.
                "3 03.01.2024 8 0 + + ±! + ± + + 1 2 3",
                "TspG %s %d" % (tension, data["sum_zeros"] + data["sum_ambivalent"]),
                "Σ0 = %d, Σ± = %d" % (data["sum_zeros"], data["sum_ambivalent"]),
                "TspQu = Σ0 / Σ± = %.2f" % data["tension_quotient"],
                "%%Sy-Re = %.1f %%" % data["symptom_percent"],
                "Латентная пропорция: " + data["latency_proportion"],
                "Класс влечений: Ss/6, Schk/6, опасный класс",
                "Ранжированный ряд: h6 p6 hy1 s0 e0 k0 d0 m0",
                "Частоты знаков",
                "h 4 · · · · · · · · · 6 0"):
            assert squeezed(expected) in text, (expected, text)
        assert "Второй план" not in text, text

        text, pages = analysis_pages(cwd, "--comparative")
        # The concordance table whole on a page of its own, since ten rows do not fit under
        # the rest; each cell its background sign over its concordance.
        assert pages == 2, pages
        for expected in ("Второй план (свои выборы сравнительного тура) и передний план",
                         "3 03.01.2024 8 ± + + Ø + 0 + + доп совп совп вын совп доп совп совп",
                         "Ø, вын: вынужденный нуль"):
            assert squeezed(expected) in text, (expected, text)
    finally:
        shutil.rmtree(cwd)
    print("series_analysis_sheet: ok")


if __name__ == "__main__":
    sys.exit(main())
