"""tavtool sheet and report --pdf: the squares of every profile counted in the PNG by scanning
its pixels, the PDF's text read back by pdftotext, the SVG parsed as XML, and the messages for
an unknown subject, a missing font, a directory and a full disk."""
import os
import pty
import re
import shutil
import struct
import subprocess
import sys
import tempfile
import xml.etree.ElementTree as ElementTree

from PIL import Image

TAVTOOL = os.path.join(os.environ.get("TAV_STAGE_DIR", ""), "tavtool")
SURNAME = "ИВАНОВ А Н"

# The formula's own example: main-round liked/disliked of h s e hy k p d m.
FIRST = [(0, 1), (2, 0), (2, 2), (0, 2), (1, 1), (3, 1), (0, 3), (4, 2)]
SECOND = [(0, 1), (3, 1), (1, 0), (2, 0), (2, 3), (2, 2), (1, 4), (1, 1)]
FORMULA = [
    "Проведено исследований:2 h2 s0 e2 hy0 k2 p1 d0 m1",
    "h2 e2 k2",
    "p1 m1",
    "s0(+) hy0(-) d0(-)",
    "k2=1.67",
]


def short_string(text, width):
    data = text.encode("cp866")
    return bytes([len(data)]) + data + bytes(width - len(data))


def counts_of(main, comparative=None):
    """32 counts: the main pairs, then a comparative round that makes every total 6."""
    comparative = comparative or [(6 - l - d, 0) for l, d in main]
    flat = [c for pair in main for c in pair] + [c for pair in comparative for c in pair]
    return flat


def record(date, surname, counts, sex="М", age=35, info=""):
    return (short_string(date, 8) + short_string(surname, 20) + sex.encode("cp866") +
            bytes([age]) + short_string(info, 80) + struct.pack("<32h", *counts))


def twelve_profiles():
    """Twelve main rounds over every level from 0 to 6, liked + disliked never above 6."""
    series = []
    for i in range(12):
        pairs = []
        for f in range(8):
            liked = (i + 2 * f) % 7
            disliked = (3 * i + f) % (7 - liked)
            pairs.append((liked, disliked))
        series.append(pairs)
    return series


def run(*args, cwd, env=None, stdout=subprocess.PIPE):
    return subprocess.run([TAVTOOL, *args], cwd=cwd, stdout=stdout, stderr=subprocess.PIPE,
                          env=env)


# --- reading the picture ---------------------------------------------------------------

def components(image, threshold):
    """Bounding boxes of the 4-connected areas of pixels darker than threshold."""
    width, height = image.size
    pixels = image.tobytes()
    seen = bytearray(width * height)
    boxes = []
    for start in range(width * height):
        if seen[start] or pixels[start] >= threshold:
            continue
        seen[start] = 1
        stack = [start]
        x0 = x1 = start % width
        y0 = y1 = start // width
        while stack:
            at = stack.pop()
            x, y = at % width, at // width
            x0, x1, y0, y1 = min(x0, x), max(x1, x), min(y0, y), max(y1, y)
            for n in (at - 1 if x > 0 else -1, at + 1 if x + 1 < width else -1,
                      at - width, at + width):
                if 0 <= n < width * height and not seen[n] and pixels[n] < threshold:
                    seen[n] = 1
                    stack.append(n)
        boxes.append((x0, y0, x1, y1))
    return boxes


def baselines(image, length):
    """(y, x0, x1) of every dark horizontal run from length to twice length pixels long (the
    page's rules are longer), one per line."""
    width, height = image.size
    pixels = image.tobytes()
    found = []
    for y in range(height):
        row = pixels[y * width:(y + 1) * width]
        x = 0
        while x < width:
            if row[x] < 150:
                end = x
                while end < width and row[end] < 150:
                    end += 1
                if length <= end - x <= 2 * length and not any(abs(y - fy) <= 2 and abs(x - fx0) <= 3
                                                 for fy, fx0, _ in found):
                    found.append((y, x, end - 1))
                x = end
            else:
                x += 1
    return found


def scanned_profiles(path):
    """Per chart, in reading order: for each column the filled squares above and below its
    baseline. Places are the square areas of equal size; a filled one is dark at its centre."""
    image = Image.open(path).convert("L")
    pixels = image.load()
    boxes = components(image, 235)
    sizes = {}
    for x0, y0, x1, y1 in boxes:
        w, h = x1 - x0 + 1, y1 - y0 + 1
        if w >= 7 and abs(w - h) <= 1:
            sizes[w] = sizes.get(w, 0) + 1
    side = max(sizes, key=sizes.get)
    squares = [((x0 + x1) / 2, (y0 + y1) / 2, pixels[(x0 + x1) // 2, (y0 + y1) // 2] < 100)
               for x0, y0, x1, y1 in boxes
               if abs(x1 - x0 + 1 - side) <= 1 and abs(y1 - y0 + 1 - side) <= 1]
    charts = []
    for y, x0, x1 in baselines(image, 8 * side):
        near = [s for s in squares if x0 <= s[0] <= x1 and abs(s[1] - y) < 7.5 * side]
        if not near:
            continue
        columns = []
        for s in sorted(near):
            if columns and s[0] - columns[-1][-1][0] < side / 2:
                columns[-1].append(s)
            else:
                columns.append([s])
        assert all(len(c) == 12 for c in columns), (y, [len(c) for c in columns])
        charts.append((y, x0, [(sum(1 for s in c if s[2] and s[1] < y),
                                sum(1 for s in c if s[2] and s[1] > y)) for c in columns]))
    charts.sort(key=lambda chart: (chart[0] // (10 * side), chart[1]))
    return [chart[2] for chart in charts]


# --- reading the PDF ---------------------------------------------------------------------

def pdf_text(path, *args):
    return subprocess.run(["pdftotext", *args, path, "-"], check=True,
                          capture_output=True).stdout.decode("utf-8")


def squeezed(text):
    return re.sub(r"\s+", "", text)


def shown_signs(pairs):
    """The signs of a chart as the sheet writes them, symbol then marks, column by column."""
    table = {(0, 0): "0", (0, 1): "0", (1, 0): "0", (1, 1): "0"}
    shown = ""
    for liked, disliked in pairs:
        if (liked, disliked) in table:
            shown += "0"
            continue
        strong = max(liked, disliked)
        if liked >= 2 and disliked >= 2:
            shown += "±" + ("!" if strong == 4 else "")
        elif liked >= 2:
            shown += "+" + "!" * max(0, liked - 3)
        else:
            shown += "−" + "!" * max(0, disliked - 3)
    return shown


def check_two_examinations(cwd):
    with open(os.path.join(cwd, "tav.BAZ"), "wb") as f:
        f.write(record("94/03/11", SURNAME, counts_of(FIRST), age=34) +
                record("94/03/11", "иванов а н", counts_of([(6, 0)] * 8)) +
                record("95/01/20", SURNAME, counts_of(SECOND), age=35) +
                record("96/01/01", "ИВАНОВ А Н ", counts_of([(6, 0)] * 8)))
    result = run("sheet", SURNAME, "-o", "two.png", "--dpi", "100", cwd=cwd)
    assert result.returncode == 0 and result.stderr == b"", result
    assert scanned_profiles(os.path.join(cwd, "two.png")) == [FIRST, SECOND]

    result = run("sheet", SURNAME, cwd=cwd)
    assert result.returncode == 0 and result.stdout.startswith(b"%PDF-"), result.stderr
    with open(os.path.join(cwd, "two.pdf"), "wb") as f:
        f.write(result.stdout)
    text = pdf_text(os.path.join(cwd, "two.pdf"))
    flat = squeezed(text)
    # The profiles, then the page of the series analysis.
    assert "ИВАНОВ А Н" in text and "Страница 1 из 2" in text, text
    for expected in ("11.03.1994", "20.01.1995", "1 · запись 1", "2 · запись 3", "Исследований: 2",
                     "Возраст при последнем исследовании: 35",
                     "h0.s+.", "e+-.hy-.", "k0.p+.", "d-.m+-!.", "k+-.p+-.", "d-!.m0."):
        assert squeezed(expected) in flat, (expected, text)
    for line in FORMULA:
        assert squeezed(line) in flat, (line, text)
    raw = squeezed(pdf_text(os.path.join(cwd, "two.pdf"), "-raw"))
    for pairs in (FIRST, SECOND):
        assert shown_signs(pairs) in raw, (shown_signs(pairs), raw)

    # The same subject through one of its records; the SVG is XML of one picture.
    result = run("sheet", "--record", "3", "-o", "two.svg", "tav.BAZ", cwd=cwd)
    assert result.returncode == 0, result
    root = ElementTree.parse(os.path.join(cwd, "two.svg")).getroot()
    assert root.tag == "{http://www.w3.org/2000/svg}svg", root.tag
    # Its text stays text, to select and search.
    texts = ["".join(t.itertext()) for t in root.iter("{http://www.w3.org/2000/svg}text")]
    for expected in (SURNAME, "11.03.1994", "2 · запись 3", "d-.m+-!.", "±!"):
        assert expected in texts, (expected, texts)


def check_twelve_examinations(cwd):
    series = twelve_profiles()
    with open(os.path.join(cwd, "tav.BAZ"), "wb") as f:
        for i, pairs in enumerate(series):
            f.write(record("97/%02d/%02d" % (i + 1, i + 10), SURNAME, counts_of(pairs), age=40 + i))
    result = run("sheet", SURNAME, "-o", "series.png", "--dpi", "100", cwd=cwd)
    assert result.returncode == 0, result
    assert scanned_profiles(os.path.join(cwd, "series.png")) == series

    # The comparative round under each main one: two charts a profile.
    result = run("sheet", SURNAME, "--comparative", "-o", "both.png", "--dpi", "100", cwd=cwd)
    assert result.returncode == 0, result
    comparative = [[(6 - l - d, 0) for l, d in pairs] for pairs in series]
    charts = scanned_profiles(os.path.join(cwd, "both.png"))
    # Row by row: the main rounds of a page, then their comparative rounds.
    assert charts == series[:10] + comparative[:10] + series[10:] + comparative[10:], charts

    result = run("sheet", SURNAME, "-o", "series.pdf", cwd=cwd)
    assert result.returncode == 0, result
    path = os.path.join(cwd, "series.pdf")
    first, second = pdf_text(path, "-f", "1", "-l", "1"), pdf_text(path, "-f", "2", "-l", "2")
    assert "Страница 1 из 3" in first and "Страница 2 из 3" in second
    assert "19.10.1997" in first and "20.11.1997" in second and "21.12.1997" in second
    assert "Проведено исследований:12" in second and "Проведено" not in first


def sign_words(path):
    """(text, x0, y0, x1, y1) of every word of the PDF's first page that is a reaction sign."""
    xml = subprocess.run(["pdftotext", "-f", "1", "-l", "1", "-bbox", path, "-"], check=True,
                         capture_output=True).stdout.decode("utf-8")
    words = re.findall(r'<word xMin="([\d.]+)" yMin="([\d.]+)" xMax="([\d.]+)" '
                       r'yMax="([\d.]+)">([^<]*)</word>', xml)
    # The charts' signs, above the formula (the legend names the signs too).
    formula = min([float(w[1]) for w in words if w[4] == "Формула"] or [1e9])
    return [(w[4], float(w[0]), float(w[1]), float(w[2]), float(w[3])) for w in words
            if re.fullmatch(r"[+\u2212\u00b10]!*", w[4]) and float(w[1]) < formula]


def word_boxes(path, text):
    xml = subprocess.run(["pdftotext", "-f", "1", "-l", "1", "-bbox", path, "-"], check=True,
                         capture_output=True).stdout.decode("utf-8")
    return [(float(a), float(b)) for a, b in
            re.findall(r'<word xMin="([\d.]+)" yMin="([\d.]+)"[^>]*>%s</word>' % re.escape(text),
                       xml)]


def check_signs_and_marks(cwd):
    """Each sign with its marks is one word of its own column, apart from its neighbours."""
    strong = [(6, 0), (5, 1), (4, 2), (2, 4), (1, 5), (0, 6), (4, 0), (0, 4)]
    with open(os.path.join(cwd, "tav.BAZ"), "wb") as f:
        f.write(record("24/04/01", SURNAME, counts_of(strong)))
    result = run("sheet", SURNAME, "-o", "marks.pdf", cwd=cwd)
    assert result.returncode == 0, result
    path = os.path.join(cwd, "marks.pdf")
    assert "01.04.2024" in pdf_text(path)
    signs = sign_words(path)
    # Two rows under the chart: h e k d above, s hy p m below, left to right.
    rows = sorted({round(y0) for _, _, y0, _, _ in signs})
    assert len(rows) == 2, signs
    shown = [[w[0] for w in sorted(signs, key=lambda w: w[1]) if round(w[2]) == row]
             for row in rows]
    assert shown == [["+!!!", "±!", "−!!", "+!"], ["+!!", "±!", "−!!!", "−!"]], shown
    for i, a in enumerate(signs):
        for b in signs[i + 1:]:
            apart = a[3] + 2 <= b[1] or b[3] + 2 <= a[1] or a[4] <= b[2] or b[4] <= a[2]
            assert apart, (a, b)

    # In a 150 dpi PNG a clear band parts neighbours of a row: no ink between their boxes.
    result = run("sheet", SURNAME, "-o", "marks.png", "--dpi", "150", cwd=cwd)
    assert result.returncode == 0, result
    image = Image.open(os.path.join(cwd, "marks.png")).convert("L")
    scale = 150 / 72
    for row in rows:
        line = sorted((w for w in signs if round(w[2]) == row), key=lambda w: w[1])
        for a, b in zip(line, line[1:]):
            x0, x1 = int(a[3] * scale) + 1, int(b[1] * scale) - 1
            y0, y1 = int(a[2] * scale), int(a[4] * scale) + 1
            assert x1 - x0 >= 3, (a, b)
            ink = [image.getpixel((x, y)) for x in range(x0, x1 + 1) for y in range(y0, y1 + 1)]
            assert min(ink) > 200, (a, b, min(ink))


def check_series_as_read(cwd):
    """Date order, numbering, namesakes, the comparative signs, page files."""
    with open(os.path.join(cwd, "tav.BAZ"), "wb") as f:
        f.write(record("97/05/01", SURNAME, counts_of(FIRST), sex="М", age=40) +
                record("96/01/01", SURNAME, counts_of(SECOND), sex="Ж", age=41))
    result = run("sheet", SURNAME, "-o", "order.pdf", cwd=cwd)
    assert result.returncode == 0 and result.stderr == b"", result
    path = os.path.join(cwd, "order.pdf")
    flat = squeezed(pdf_text(path))
    for expected in ("записи разного пола/возраста под одной фамилией: проверьте, что это один "
                     "человек", "1 · запись 2", "2 · запись 1", "Ж, 41", "М, 40",
                     "Как читать лист"):
        assert squeezed(expected) in flat, (expected, flat)
    assert word_boxes(path, "01.01.1996")[0][0] < word_boxes(path, "01.05.1997")[0][0]

    # The comparative round's own signs, the sum's under the second plan.
    rounds = counts_of([(3, 0)] * 8, [(2, 1)] * 8)
    with open(os.path.join(cwd, "tav.BAZ"), "wb") as f:
        f.write(record("97/05/01", SURNAME, rounds))
    result = run("sheet", SURNAME, "--comparative", "-o", "rounds.pdf", cwd=cwd)
    assert result.returncode == 0, result
    path = os.path.join(cwd, "rounds.pdf")
    signs = sign_words(path)
    assert [w[0] for w in signs].count("+") == 16, signs
    second_plan = word_boxes(path, "второй")[0][1]
    assert [w[0] for w in signs if w[2] > second_plan] == ["+!!"] * 8, signs

    # One file a page.
    with open(os.path.join(cwd, "tav.BAZ"), "wb") as f:
        for i, pairs in enumerate(twelve_profiles()):
            f.write(record("97/%02d/%02d" % (i + 1, i + 10), SURNAME, counts_of(pairs)))
    result = run("sheet", SURNAME, "-o", "page-%d.png", "--dpi", "72", cwd=cwd)
    assert result.returncode == 0, result
    # The two pages of profiles, then the series analysis.
    assert sorted(n for n in os.listdir(cwd) if n.startswith("page-")) == \
        ["page-1.png", "page-2.png", "page-3.png"]
    for name in ("page-1.png", "page-2.png", "page-3.png"):
        assert Image.open(os.path.join(cwd, name)).size == (842, 596)
    result = run("sheet", SURNAME, "-o", "page-%d.pdf", cwd=cwd)
    assert result.returncode == 2 and b"a PDF holds every page" in result.stderr, result


def check_odd_records(cwd):
    """Each damaged record named on standard error and on the sheet, the exit status 1."""
    good = record("94/03/11", SURNAME, counts_of(FIRST))
    long_surname = bytearray(record("94/03/12", SURNAME, counts_of(FIRST)))
    long_surname[9] = 200
    outside = counts_of(FIRST)
    outside[3] = 99
    no_sign = counts_of(FIRST)
    no_sign[0:2] = [5, 3]
    cases = [
        (good + good[:100], [SURNAME], "record 2: the file ends inside this record, not drawn",
         "запись 2: файл обрывается посреди записи, не нарисована"),
        (good + bytes(long_surname), [SURNAME],
         "record 2: surname length byte 200 beyond its field, not drawn",
         "запись 2: байт длины фамилии 200 больше поля, не нарисована"),
        (good + record("94/03/12", SURNAME, outside), [SURNAME],
         "record 2: count 99 of factor s outside 0-6, not drawn",
         "запись 2: счёт 99 фактора s вне 0–6, не нарисована"),
        (good + record("94/03/12", SURNAME, no_sign), [SURNAME],
         "record 2: factor h has 8 choices of 6 in one round, no sign, drawn as stored",
         "запись 2: у фактора h в одном туре 8 выборов из 6, знака нет, нарисована как записана"),
        (good + bytes(177), ["--record", "2"], "record 2: empty: no surname, date or choice, not drawn",
         "запись 2: пустая: нет фамилии, даты и выборов, не нарисована"),
    ]
    for data, who, said, shown in cases:
        with open(os.path.join(cwd, "tav.BAZ"), "wb") as f:
            f.write(data)
        result = run("sheet", *who, "-o", "odd.pdf", cwd=cwd)
        assert (result.returncode, result.stderr.decode()) == (1, "tavtool: %s\n" % said), result
        text = pdf_text(os.path.join(cwd, "odd.pdf"))
        assert squeezed(shown) in squeezed(text), (shown, text)
        drawn = 0 if who[0] == "--record" else (2 if "drawn as stored" in said else 1)
        assert "Исследований:%d" % drawn in squeezed(text), text

    # Through the same translation as the rest of tavtool; the surname left out.
    russian = dict(os.environ, LANGUAGE="ru", LC_ALL="C.UTF-8")
    result = run("sheet", SURNAME, "-o", "odd.pdf", cwd=cwd, env=russian)
    assert result.stderr.decode() == \
        "tavtool: запись 2: пустая: нет фамилии, даты и выборов, не нарисована\n" or \
        result.returncode == 0, result
    result = run("sheet", "-o", "x.pdf", "tav.BAZ", cwd=cwd)
    assert (result.returncode, result.stderr.decode()) == \
        (2, "tavtool: sheet needs a SURNAME before the database file tav.BAZ\n"), result
    result = run("sheet", "-o", "x.jpeg", SURNAME, cwd=cwd, env=russian)
    assert result.stderr.decode() == \
        "tavtool: -o x.jpeg: имя должно оканчиваться на .pdf, .png или .svg\n", result


def check_report(cwd):
    for base in ("tav1.txt", "tav.txt"):
        shutil.copy(os.path.join(os.environ["TAV_STAGE_DIR"], base), cwd)
    # A weak main round: the profession method writes "00.", the second plan and its texts.
    main = [(2, 1), (1, 2), (1, 1), (2, 0), (0, 2), (1, 0), (2, 2), (0, 1)]
    comparative = [(3, 0), (0, 3), (2, 2), (2, 2), (0, 4), (3, 2), (1, 1), (2, 3)]
    with open(os.path.join(cwd, "tav.dat"), "wb") as f:
        f.write(struct.pack("<32h", *counts_of(main, comparative)))
    subject = ["--surname", SURNAME, "--sex", "Ж", "--age", "34", "--date", "94/03/11",
               "--info", "после отпуска"]
    for method in ("profession", "psychoanalysis"):
        text = run("report", "--method", method, *subject, "tav.dat", cwd=cwd)
        assert text.returncode == 0, text
        result = run("report", "--method", method, *subject, "--pdf", "-o", "report.pdf",
                     "tav.dat", cwd=cwd)
        assert result.returncode == 0 and result.stderr == b"", result
        document = pdf_text(os.path.join(cwd, "report.pdf"))
        # In its own order pdftotext keeps a hyphen that ends a line.
        flat = squeezed(pdf_text(os.path.join(cwd, "report.pdf"), "-raw"))
        lines = text.stdout.decode("utf-8").split("\n")[5:]
        texts = [line for line in lines
                 if not re.match(r"^( ?\d|-\d) [█░ ]+$", line) and
                 not line.startswith("   ------") and not line.startswith("   h  s  e  hy") and
                 line != "  Второй план:"]
        assert len([t for t in texts if t.strip()]) > 20, texts
        for line in texts:
            assert squeezed(line) in flat, (method, line)
        for expected in (SURNAME, "11.03.1994", "после отпуска", "34", "Страница 1 из"):
            assert expected in document, (expected, document)
        if method == "profession":
            assert "Второй план" in document and "h+!!.s-!!." in flat


def check_failures(cwd):
    with open(os.path.join(cwd, "tav.BAZ"), "wb") as f:
        f.write(record("94/03/11", SURNAME, counts_of(FIRST)))
    cases = [
        (["sheet", "ПЕТРОВ"], 1, 'tavtool: no examination of "ПЕТРОВ" in tav.BAZ\n'),
        (["sheet", "--record", "2"], 1,
         "tavtool: no live record 2 in tav.BAZ (1 live record, numbered from 1)\n"),
        (["sheet", SURNAME, "-o", "sheet.jpeg"], 2,
         "tavtool: -o sheet.jpeg: the name must end in .pdf, .png or .svg\n"),
        (["sheet", SURNAME, "-o", "folder.pdf"], 2,
         "tavtool: cannot write folder.pdf: not a regular file (code 21)\n"),
        (["sheet", SURNAME, "-o", "missing/sheet.pdf"], 2,
         "tavtool: cannot write missing/sheet.pdf: No such file or directory (code 2)\n"),
        (["sheet"], 2, "tavtool: sheet needs a SURNAME or --record N\n"),
        (["report", "--pdf", "-o", "r.pdf", "--cp866", "tav.dat"], 2,
         "tavtool: --cp866 and --pdf exclude each other\n"),
    ]
    os.mkdir(os.path.join(cwd, "folder.pdf"))
    for args, code, message in cases:
        result = run(*args, cwd=cwd)
        assert (result.returncode, result.stderr.decode("utf-8")) == (code, message), (args, result)
        assert result.stdout == b"", args

    # Ten pages of a PNG at 600 dpi are more than a picture may hold.
    with open(os.path.join(cwd, "tav.BAZ"), "ab") as f:
        f.write(record("94/03/12", SURNAME, counts_of(FIRST)) * 99)
    result = run("sheet", SURNAME, "-o", "huge.png", "--dpi", "600", cwd=cwd)
    assert result.returncode == 2 and b"take a lower --dpi or PDF" in result.stderr, result
    assert not os.path.exists(os.path.join(cwd, "huge.png"))

    # A full disk under standard output.
    with open("/dev/full", "wb") as full:
        result = run("sheet", SURNAME, cwd=cwd, stdout=full)
    assert result.returncode == 2, result
    assert result.stderr.decode() == \
        "tavtool: cannot write the output: No space left on device (code 28)\n", result.stderr

    # A terminal gets no PDF.
    leader, follower = pty.openpty()
    result = run("sheet", SURNAME, cwd=cwd, stdout=follower)
    os.close(follower)
    os.close(leader)
    assert result.returncode == 2 and b"not written to a terminal" in result.stderr, result

    # Fontconfig that knows no fonts: the message names the package, nothing is written.
    empty = os.path.join(cwd, "no-fonts")
    os.mkdir(empty)
    conf = os.path.join(cwd, "fonts.conf")
    with open(conf, "w") as f:
        f.write('<?xml version="1.0"?>\n<fontconfig><dir>%s</dir><cachedir>%s</cachedir>'
                "</fontconfig>\n" % (empty, empty))
    env = dict(os.environ, FONTCONFIG_FILE=conf)
    for args in (["sheet", SURNAME, "-o", "nofont.pdf"],
                 ["report", "--pdf", "-o", "nofont.pdf", "tav.dat"]):
        result = run(*args, cwd=cwd, env=env)
        assert result.returncode == 2, result
        assert result.stderr.decode() == "tavtool: the font DejaVu Sans is missing: install " \
                                         "the package fonts-dejavu-core\n", result.stderr
        assert not os.path.exists(os.path.join(cwd, "nofont.pdf"))


def main():
    for check in (check_two_examinations, check_twelve_examinations, check_report,
                  check_failures, check_signs_and_marks, check_series_as_read, check_odd_records):
        cwd = tempfile.mkdtemp(prefix="tav-documents-")
        try:
            check(cwd)
        finally:
            shutil.rmtree(cwd)
    print("tavtool_documents: ok")


if __name__ == "__main__":
    sys.exit(main())
