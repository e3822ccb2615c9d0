"""tavtool.exe's drawn documents under wine beside the Linux tavtool's: the sheet and the report
as PDF read back with pdftotext (the same words, each where the Linux document sets it) and
drawn with pdftoppm (the squares scanned as the Linux document tests scan them), the sheet as
a PNG drawn by GDI, the SVG's text elements, and the fonts' folder missing named."""
import os
import re
import shutil
import struct
import subprocess
import sys
import tempfile
import xml.etree.ElementTree as ElementTree

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "documents"))
from tavtool_documents import (FIRST, SECOND, SURNAME, counts_of, record,  # noqa: E402
                               scanned_profiles, twelve_profiles)

WINE_RUN = os.path.join(HERE, "wine-run.sh")
PROGRAMS = os.environ["TAV_WINDOWS_PROGRAMS"]
LINUX_STAGE = os.environ.get("TAV_LINUX_STAGE_DIR", "")
DEJAVU = "/usr/share/fonts/truetype/dejavu"
# Words may stand this far apart (points) and still be where the other system set them.
WORD_SLACK = 0.5


def windows_tool(*args, cwd, program=None):
    program = program or os.path.join(PROGRAMS, "tavtool.exe")
    return subprocess.run([WINE_RUN, "Z:" + program, *args], cwd=cwd, capture_output=True,
                          timeout=180)


def linux_tool(*args, cwd):
    """The Linux tavtool with DejaVu alone, as the Linux document tests run it."""
    conf = os.path.join(cwd, "fonts.conf")
    if not os.path.exists(conf):
        with open(conf, "w") as f:
            f.write('<?xml version="1.0"?>\n<fontconfig><dir>%s</dir><cachedir>%s</cachedir>'
                    "</fontconfig>\n" % (DEJAVU, os.path.join(cwd, "font-cache")))
    env = dict(os.environ, FONTCONFIG_FILE=conf,
               LSAN_OPTIONS="suppressions=%s:print_suppressions=0" %
               os.path.join(HERE, "..", "lsan.supp"))
    return subprocess.run([os.path.join(LINUX_STAGE, "tavtool"), *args], cwd=cwd,
                          capture_output=True, env=env, timeout=180)


def page_count(path):
    info = subprocess.run(["pdfinfo", path], check=True, capture_output=True).stdout.decode()
    return int(re.search(r"^Pages:\s+(\d+)", info, re.M).group(1))


def page_words(path, page):
    """(word, x0, y0, x1, y1) of one page, in pdftotext's reading order."""
    xml = subprocess.run(["pdftotext", "-q", "-f", str(page), "-l", str(page), "-bbox", path,
                          "-"], check=True, capture_output=True).stdout.decode("utf-8")
    return [(w[4], *map(float, w[:4])) for w in
            re.findall(r'<word xMin="([\d.]+)" yMin="([\d.]+)" xMax="([\d.]+)" '
                       r'yMax="([\d.]+)">([^<]*)</word>', xml)]


def same_document(linux_pdf, windows_pdf, what):
    """The same pages, the same words on each, each word where the other has it."""
    # A reader finds nothing to complain of (a ToUnicode map that is none, say).
    read = subprocess.run(["pdftotext", windows_pdf, "-"], capture_output=True)
    assert read.returncode == 0 and read.stderr == b"", (what, read.stderr)
    pages = page_count(linux_pdf)
    assert page_count(windows_pdf) == pages, (what, pages, page_count(windows_pdf))
    for page in range(1, pages + 1):
        # In page order, top to bottom, left to right: pdftotext's reading order may join a
        # table's cells differently for a fraction of a point.
        linux, windows = (sorted(page_words(pdf, page), key=lambda w: (round(w[2]), w[1]))
                          for pdf in (linux_pdf, windows_pdf))
        assert [w[0] for w in windows] == [w[0] for w in linux], (what, page, windows, linux)
        for a, b in zip(linux, windows):
            far = max(abs(p - q) for p, q in zip(a[1:], b[1:]))
            assert far <= WORD_SLACK, (what, page, "moved %.2f pt" % far, a, b)
    return pages


def drawn_squares(pdf, pages, cwd):
    """The charts of every page of pdf, drawn by pdftoppm at 150 dpi (at 100 its rounding
    runs neighbouring squares of a row of ten together, the Linux PDF's as well)."""
    charts = []
    for page in range(1, pages + 1):
        prefix = os.path.join(cwd, "drawn")
        subprocess.run(["pdftoppm", "-q", "-r", "150", "-png", "-singlefile", "-f", str(page),
                        "-l", str(page), pdf, prefix], check=True)
        charts += scanned_profiles(prefix + ".png")
    return charts


def write_base(cwd, series):
    with open(os.path.join(cwd, "tav.BAZ"), "wb") as f:
        for i, pairs in enumerate(series):
            f.write(record("97/%02d/%02d" % (i + 1, i + 10), SURNAME, counts_of(pairs), age=40 + i))


def check_sheets(cwd):
    twelve = twelve_profiles()
    comparative = [[(6 - l - d, 0) for l, d in pairs] for pairs in twelve]
    cases = [
        # what, the series, the arguments, the charts in page order
        ("two profiles", [FIRST, SECOND], [], [FIRST, SECOND]),
        ("twelve profiles on two pages", twelve, [], twelve),
        ("the comparative rounds", twelve, ["--comparative"],
         twelve[:10] + comparative[:10] + twelve[10:] + comparative[10:]),
    ]
    for what, series, args, charts in cases:
        write_base(cwd, series)
        windows = windows_tool("sheet", SURNAME, *args, "-o", "windows.pdf", cwd=cwd)
        assert windows.returncode == 0 and windows.stdout == b"", (what, windows)
        linux = linux_tool("sheet", SURNAME, *args, "-o", "linux.pdf", cwd=cwd)
        assert linux.returncode == 0, (what, linux)
        windows_pdf, linux_pdf = os.path.join(cwd, "windows.pdf"), os.path.join(cwd, "linux.pdf")
        pages = same_document(linux_pdf, windows_pdf, what)
        assert drawn_squares(windows_pdf, pages, cwd) == charts, what

    # The SVG keeps its text as text, line for line the Linux SVG's.
    write_base(cwd, [FIRST, SECOND])
    for tool, name in ((windows_tool, "windows.svg"), (linux_tool, "linux.svg")):
        made = tool("sheet", SURNAME, "-o", name, cwd=cwd)
        assert made.returncode == 0, (name, made)
    texts = [["".join(t.itertext()) for t in
              ElementTree.parse(os.path.join(cwd, name)).getroot().iter(
                  "{http://www.w3.org/2000/svg}text")] for name in ("windows.svg", "linux.svg")]
    assert texts[0] == texts[1] and SURNAME in texts[0], texts

    # The PNG drawn by GDI: every page one under the other, the squares as in the PDF.
    write_base(cwd, twelve)
    png = windows_tool("sheet", SURNAME, "-o", "sheet.png", "--dpi", "100", cwd=cwd)
    assert png.returncode == 0, png
    assert scanned_profiles(os.path.join(cwd, "sheet.png")) == twelve
    # One file a page.
    pages = windows_tool("sheet", SURNAME, "-o", "page-%d.png", "--dpi", "100", cwd=cwd)
    assert pages.returncode == 0, pages
    assert scanned_profiles(os.path.join(cwd, "page-1.png")) == twelve[:10]
    assert scanned_profiles(os.path.join(cwd, "page-2.png")) == twelve[10:]


def check_report(cwd):
    for base in ("tav1.txt", "tav.txt"):
        shutil.copy(os.path.join(PROGRAMS, base), cwd)
    main = [(2, 1), (1, 2), (1, 1), (2, 0), (0, 2), (1, 0), (2, 2), (0, 1)]
    comparative = [(3, 0), (0, 3), (2, 2), (2, 2), (0, 4), (3, 2), (1, 1), (2, 3)]
    with open(os.path.join(cwd, "tav.dat"), "wb") as f:
        f.write(struct.pack("<32h", *counts_of(main, comparative)))
    subject = ["--surname", SURNAME, "--sex", "Ж", "--age", "34", "--date", "94/03/11",
               "--info", "после отпуска"]
    for method in ("profession", "psychoanalysis"):
        args = ["report", "--method", method, *subject, "--pdf", "-o"]
        windows = windows_tool(*args, "windows.pdf", "tav.dat", cwd=cwd)
        assert windows.returncode == 0 and windows.stderr == b"", (method, windows)
        linux = linux_tool(*args, "linux.pdf", "tav.dat", cwd=cwd)
        assert linux.returncode == 0, (method, linux)
        same_document(os.path.join(cwd, "linux.pdf"), os.path.join(cwd, "windows.pdf"), method)


def check_fonts_missing(cwd):
    """tavtool.exe without its fonts' folder names it and writes nothing."""
    alone = os.path.join(cwd, "alone")
    os.mkdir(alone)
    shutil.copy(os.path.join(PROGRAMS, "tavtool.exe"), alone)
    write_base(cwd, [FIRST])
    result = windows_tool("sheet", SURNAME, "-o", "nofont.pdf", cwd=cwd,
                          program=os.path.join(alone, "tavtool.exe"))
    assert result.returncode == 2, result
    assert result.stderr.replace(b"\r\n", b"\n") == (
        b"tavtool: the font DejaVu Sans is missing from the folder fonts beside the program: "
        b"install the program again\n"), result.stderr
    assert not os.path.exists(os.path.join(cwd, "nofont.pdf"))


def main():
    if not os.path.exists(os.path.join(LINUX_STAGE, "tavtool")):
        print("SKIP: no Linux build in %r to compare with" % LINUX_STAGE)
        sys.exit(77)
    for check in (check_sheets, check_report, check_fonts_missing):
        cwd = tempfile.mkdtemp(prefix="tav-windows-documents-")
        try:
            check(cwd)
        finally:
            shutil.rmtree(cwd)
    print("drawn_documents: ok")


if __name__ == "__main__":
    main()
