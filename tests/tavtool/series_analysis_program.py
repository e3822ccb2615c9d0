"""tavtool series --analysis over a real database file: the JSON form parsed by Python's json
module against measures computed by hand, the text form, records left out, the warnings,
--last and the usage errors."""
import json
import os
import shutil
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from tavtool_program import record  # noqa: E402

TAVTOOL = os.path.join(os.environ["TAV_STAGE_DIR"], "tavtool")
FACTORS = ["h", "s", "e", "hy", "k", "p", "d", "m"]
PLUS, ZERO, AMBIVALENT = (3, 0), (1, 1), (2, 2)


def counts(main):
    """Main-round pairs of h…m; the comparative round fills each factor up to 6."""
    values = [n for pair in main for n in pair]
    for liked, disliked in main:
        rest = 6 - liked - disliked
        values += [(rest + 1) // 2, rest // 2]
    return values


def ten_days():
    """h is 0 and p is +- on the first six days; hy is the loaded +-! (2/4) on day 3, so its
    background is a forced null. By hand: TspG h 6, p 6, hy 1, the rest 0; sum of zeros 6,
    of ambivalent 7; TspQu 6/7 = 0.86; %Sy-Re 13·100/80 = 16.25 -> 16.3; latency Ss/6, Pe/1,
    Schk/6, C/0; a danger class of S and Sch."""
    days = []
    for day in range(10):
        main = [PLUS] * 8
        if day < 6:
            main[0], main[5] = ZERO, AMBIVALENT
        if day == 2:
            main[3] = (2, 4)
        days.append(("24/01/%02d" % (day + 1), main))
    return days


def write_base(cwd):
    rows = []
    # The subject's days stored newest first: the analysis orders them by date.
    for date, main in reversed(ten_days()):
        rows.append(record(date, "ИВАНОВ А Н", "М", 30, "", counts(main)))
    bad = counts([PLUS] * 8)
    bad[14] = 9
    rows.append(record("24/01/05", "ИВАНОВ А Н", "М", 30, "", bad))
    rows.append(record("24/02/01", "ПЕТРОВ П П", "М", 50, "", counts([PLUS] * 8)))
    namesake = [ZERO] + [PLUS] * 7
    rows.append(record("24/03/01", "СИДОРОВ С С", "М", 40, "", counts(namesake)))
    rows.append(record("24/03/02", "СИДОРОВ С С", "Ж", 20, "", counts(namesake)))
    with open(os.path.join(cwd, "tav.BAZ"), "wb") as f:
        f.write(b"".join(rows))


def run(cwd, *args):
    return subprocess.run([TAVTOOL, "series", *args], cwd=cwd, capture_output=True, text=True)


def check_json(cwd):
    done = run(cwd, "ИВАНОВ А Н", "--analysis", "--json")
    # Record 11 breaks the rules: named on standard error, and the status says so.
    assert done.returncode == 1, done
    assert done.stderr == ("tavtool: запись 11 не учтена: число выборов 9 вне пределов от 0 "
                           "до 6 (фактор m)\n"), done.stderr
    data = json.loads(done.stdout)
    assert list(data) == ["surname", "profiles", "examinations", "factors", "sum_zeros",
                          "sum_ambivalent", "tension_quotient", "symptom_percent", "latency",
                          "latency_proportion", "drive_class", "ranked"], list(data)
    assert data["surname"] == "ИВАНОВ А Н" and data["profiles"] == 10
    exams = data["examinations"]
    assert [e["date"] for e in exams] == [date for date, _ in ten_days()]
    assert [e["record"] for e in exams] == list(range(10, 0, -1))
    third = exams[2]
    assert (third["zeros"], third["ambivalent"], third["tension"]) == (1, 2, 3), third
    assert third["foreground"]["hy"] == "+-!" and third["background"]["hy"] == "Ø", third
    assert third["concordance"] == {"h": "complement", "s": "foreground", "e": "foreground",
                                    "hy": "forced", "k": "foreground", "p": "complement",
                                    "d": "foreground", "m": "foreground"}, third
    tension = {f: data["factors"][f]["tension"] for f in FACTORS}
    assert tension == {"h": 6, "s": 0, "e": 0, "hy": 1, "k": 0, "p": 6, "d": 0, "m": 0}, tension
    assert data["factors"]["h"]["signs"] == {"+": 4, "+!": 0, "+!!": 0, "+!!!": 0, "-": 0,
                                             "-!": 0, "-!!": 0, "-!!!": 0, "+-": 0, "+-!": 0,
                                             "0": 6}
    assert (data["sum_zeros"], data["sum_ambivalent"]) == (6, 7)
    assert data["tension_quotient"] == 0.86 and data["symptom_percent"] == 16.3, data
    assert data["latency"] == [{"vector": "S", "label": "Ss", "degree": 6},
                               {"vector": "P", "label": "Pe", "degree": 1},
                               {"vector": "Sch", "label": "Schk", "degree": 6},
                               {"vector": "C", "label": "C", "degree": 0}], data["latency"]
    assert data["latency_proportion"] == "Ss/6 : Schk/6 : Pe/1 : C/0"
    assert data["drive_class"] == {"classes": ["Ss", "Schk"], "kind": "danger"}
    assert data["ranked"][:3] == [["h", 6], ["p", 6], ["hy", 1]], data["ranked"]

    # The last three by date: no drive class.
    last = json.loads(run(cwd, "ИВАНОВ А Н", "--analysis", "--last", "3", "--json").stdout)
    assert [e["record"] for e in last["examinations"]] == [3, 2, 1], last["examinations"]
    assert last["drive_class"] is None and last["tension_quotient"] is None

    # One profile: quotients, no latency; Σ± = 0 with zeros gives "inf".
    one = run(cwd, "ПЕТРОВ П П", "--analysis", "--json")
    assert one.returncode == 0 and one.stderr == "", one
    one = json.loads(one.stdout)
    assert one["latency"] == [] and one["latency_proportion"] is None
    assert one["tension_quotient"] is None and one["symptom_percent"] == 0.0
    namesakes = run(cwd, "СИДОРОВ С С", "--analysis", "--json")
    assert namesakes.returncode == 0, namesakes
    assert json.loads(namesakes.stdout)["tension_quotient"] == "inf"
    warnings = namesakes.stderr.splitlines()
    assert len(warnings) == 2 and all("проверьте, что это один человек" in w
                                      for w in warnings), warnings
    assert "запись 14 другого пола" in warnings[0] and "записи 13 и 14" in warnings[1], warnings


def check_text(cwd):
    done = run(cwd, "ИВАНОВ А Н", "--analysis")
    assert done.returncode == 1, done
    lines = done.stdout.splitlines()
    assert all(len(line) <= 77 for line in lines), [l for l in lines if len(l) > 77]
    for expected in ["Не учтена запись 11: число выборов 9 вне пределов от 0 до 6 (фактор m)",
                     "Коэффициент напряжения TspQu (0 / +-): 0.86",
                     "Симптоматические реакции %Sy-Re: 16.3 %",
                     "Латентная пропорция: Ss/6 : Schk/6 : Pe/1 : C/0",
                     "Ранжированный ряд: h6 p6 hy1 s0 e0 k0 d0 m0"]:
        assert expected in lines, (expected, done.stdout)
    assert any(line.startswith("  3  24/01/03       8  0    +    +    +-!") for line in lines)
    assert "Класс влечений: Ss/6, Schk/6, опасный класс" in done.stdout
    one = run(cwd, "ПЕТРОВ П П", "--analysis").stdout
    assert "Коэффициент напряжения TspQu (0 / +-): —" in one, one
    assert "Латентные степени и класс влечений по одному профилю не определяются." in one, one
    nine = run(cwd, "ИВАНОВ А Н", "--analysis", "--last", "9").stdout
    assert "класс влечений определяется по серии из десяти профилей" in nine, nine


def check_usage(cwd):
    for args in (["--last", "10"], ["--json"], ["--analysis", "--last", "0"],
                 ["--analysis", "--last", "x"]):
        done = run(cwd, "ИВАНОВ А Н", *args)
        assert done.returncode == 2 and done.stdout == "" and done.stderr, (args, done)
    done = run(cwd, "НИКТО Н Н", "--analysis")
    assert done.returncode == 1 and done.stdout == "", done
    done = run(cwd, "ИВАНОВ А Н", "--analysis", "missing.BAZ")
    assert done.returncode == 2 and done.stderr.startswith("tavtool: cannot"), done


def main():
    cwd = tempfile.mkdtemp(prefix="tavtool-analysis-")
    try:
        write_base(cwd)
        check_json(cwd)
        check_text(cwd)
        check_usage(cwd)
    finally:
        shutil.rmtree(cwd)
    print("series_analysis_program: ok")


if __name__ == "__main__":
    sys.exit(main())
