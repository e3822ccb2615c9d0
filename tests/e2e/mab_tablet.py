"""The real mab in its tablet mode on 127.0.0.1, driven by headless Chromium as a subject
would tap: a portrait that cannot be read and an address that cannot be listened on, both
rounds with a refused selection, a reload mid-series, a forged answer, a wrong code and a
second device refused, tav.dat as the same choices give by keys, the server gone
after the test; then a run ended by the examiner's stop, and one given up when the tablet
went silent. Screenshots of a series in
landscape and in portrait are left in the output folder.

Arguments: the mab program, the stand-in portrait writer, a folder for the screenshots.
Exits 77 (skipped) only when Chromium cannot be started."""
import glob
import os
import shutil
import socket
import subprocess
import sys
import tempfile
import time
import urllib.request

from mab_drive import EXPECTED

WORK = tempfile.mkdtemp(prefix="mab_tablet.")
SKIP = 77
LABELS = {0: "  -", 1: " ДА", 2: "НЕТ"}
# MARK_FOUR of the keyboard tests as taps: liked, disliked, liked, disliked on the first four.
TAPS_FOUR = [0, 1, 1, 2, 3, 3]


def fail(message):
    print("FAIL:", message)
    for name in ("stdout", "stderr"):
        path = os.path.join(WORK, name)
        if os.path.exists(path):
            print("--- mab %s:\n%s" % (name, open(path, encoding="utf-8").read()))
    sys.exit(1)


def wait_for(what, check, timeout=30.0):
    deadline = time.time() + timeout
    while time.time() < deadline:
        value = check()
        if value:
            return value
        time.sleep(0.05)
    fail("waited in vain for " + what)


def browser(width=1280, height=800):
    from selenium import webdriver
    from selenium.webdriver.chrome.service import Service
    options = webdriver.ChromeOptions()
    options.binary_location = shutil.which("chromium") or "/usr/bin/chromium"
    for argument in ("--headless=new", "--no-sandbox", "--disable-gpu", "--disable-dev-shm-usage",
                     "--no-proxy-server", "--window-size=%d,%d" % (width, height),
                     "--user-data-dir=" + tempfile.mkdtemp(dir=WORK, prefix="profile.")):
        options.add_argument(argument)
    driver = webdriver.Chrome(service=Service(shutil.which("chromedriver") or
                                              "/usr/bin/chromedriver"), options=options)
    driver.set_page_load_timeout(60)
    return driver


class Mab:
    """mab --tablet on a free loopback port, its address read from its first line."""

    def __init__(self, program, env=None):
        self.out = open(os.path.join(WORK, "stdout"), "w+", encoding="utf-8")
        self.err = open(os.path.join(WORK, "stderr"), "w", encoding="utf-8")
        self.process = subprocess.Popen([program, "--tablet", "--listen", "127.0.0.1:0"],
                                        cwd=WORK, stdin=subprocess.PIPE, stdout=self.out,
                                        stderr=self.err, env=env)
        self.url = wait_for("the address line", self.first_line, 60)
        if not self.url.startswith("http://127.0.0.1:") or not self.url.endswith("/"):
            fail("address line " + self.url)
        self.port = int(self.url.split(":")[2].split("/")[0])

    def first_line(self):
        with open(self.out.name, encoding="utf-8") as out:
            line = out.readline()
        return line.strip() if line.endswith("\n") else None

    def lines(self):
        with open(self.out.name, encoding="utf-8") as out:
            return out.read().splitlines()

    def wait_end(self):
        try:
            return self.process.wait(60)
        except subprocess.TimeoutExpired:
            self.process.kill()
            fail("mab did not end")

    def peak_memory_kb(self):
        with open("/proc/%d/status" % self.process.pid) as status:
            for line in status:
                if line.startswith("VmHWM:"):
                    return int(line.split()[1])
        return 0


def unreachable(port):
    try:
        socket.create_connection(("127.0.0.1", port), timeout=2).close()
        return False
    except OSError:
        return True


def screen(driver, round_name, series):
    """The grid of the given screen, its pictures loaded and no reminder over it."""
    def ready():
        grids = driver.find_elements("css selector", "#series[data-loaded='1']")
        if not grids or driver.find_elements("css selector", "#reminder.shown"):
            return None
        grid = grids[0]
        if grid.get_attribute("data-round") == round_name and \
                grid.get_attribute("data-series") == str(series):
            return grid
        return None
    return wait_for("%s:%d" % (round_name, series), ready)


def tap(driver, grid, positions):
    for position in positions:
        grid.find_element("css selector", "[data-position='%d']" % position).click()


def labels(grid):
    return [cell.find_element("css selector", ".label").get_attribute("textContent")
            for cell in grid.find_elements("css selector", "[data-position]")]


def press_next(driver):
    button = driver.find_element("id", "next")
    if button.text != "ДАЛЕЕ":
        fail("the button reads " + button.text)
    button.click()


def answer_to(driver, body):
    """What mab answers a series sent by hand from the page (the tablet's own cookie)."""
    return driver.execute_async_script(
        "const done = arguments[arguments.length - 1];"
        "fetch('series', {method: 'POST', body: new URLSearchParams(arguments[0])})"
        ".then(r => r.json()).then(j => done(j.answer), e => done('error'));", body)


def page_text(driver):
    return driver.find_element("tag name", "body").text


def refusals(mab, tablet):
    wrong = mab.url.rsplit("/", 2)[0] + "/0123456789abcdef/"
    tablet.get(wrong)
    if "не действует" not in page_text(tablet):
        fail("a wrong code was not refused: " + page_text(tablet))
    other = browser()
    try:
        other.get(mab.url)
        if "другом устройстве" not in page_text(other):
            fail("a second device was not refused: " + page_text(other))
    finally:
        other.quit()


def main_round(mab, tablet, out):
    started = time.time()
    tablet.get(mab.url)
    grid = screen(tablet, "main", 1)
    print("first series shown %.2f s after the address was opened" % (time.time() - started))
    refusals(mab, tablet)
    tablet.get(mab.url)
    grid = screen(tablet, "main", 1)
    # Three marks only: the reminder, then the series again with its marks kept.
    tap(tablet, grid, TAPS_FOUR[:4])
    press_next(tablet)
    wait_for("the reminder", lambda: tablet.find_elements("css selector", "#reminder.shown"))
    grid = screen(tablet, "main", 1)
    if labels(grid) != [LABELS[1], LABELS[2], LABELS[1]] + [LABELS[0]] * 5:
        fail("marks after the reminder: %r" % labels(grid))
    # The page cannot pass a selection mab would refuse, nor answer a screen not shown.
    if answer_to(tablet, {"round": "main", "series": "1", "marks": "11110000"}) != "rejected":
        fail("four liked passed")
    if answer_to(tablet, {"round": "comparative", "series": "1", "marks": "1122"}) != "stale":
        fail("a screen not shown was answered")
    tap(tablet, grid, TAPS_FOUR[4:])
    press_next(tablet)
    # Series 2: a reload halfway through comes back with the marks as they were.
    grid = screen(tablet, "main", 2)
    tap(tablet, grid, TAPS_FOUR[:3])
    tablet.refresh()
    grid = screen(tablet, "main", 2)
    if labels(grid)[:3] != [LABELS[1], LABELS[2], LABELS[0]]:
        fail("marks after a reload: %r" % labels(grid))
    tap(tablet, grid, TAPS_FOUR[3:])
    press_next(tablet)
    for series in range(3, 7):
        grid = screen(tablet, "main", series)
        if series == 3:
            tablet.save_screenshot(os.path.join(out, "mab_tablet_landscape.png"))
        if series == 4:
            tablet.set_window_size(800, 1280)
            grid = screen(tablet, "main", series)
            time.sleep(0.3)  # the layout settles after the resize
            tablet.save_screenshot(os.path.join(out, "mab_tablet_portrait.png"))
        tap(tablet, grid, TAPS_FOUR)
        press_next(tablet)


def comparative_round(mab, tablet, out):
    for series in range(1, 7):
        grid = screen(tablet, "comparative", series)
        if series == 1:
            tablet.save_screenshot(os.path.join(out, "mab_tablet_comparative.png"))
        if series == 6:
            print("mab's peak memory so far %d kB" % mab.peak_memory_kb())
        tap(tablet, grid, TAPS_FOUR)
        press_next(tablet)
    wait_for("the end page", lambda: "Тест закончен" in page_text(tablet))


def whole_test(program, out):
    mab = Mab(program)
    tablet = browser()
    try:
        main_round(mab, tablet, out)
        comparative_round(mab, tablet, out)
    finally:
        tablet.quit()
    if mab.wait_end() != 0:
        fail("exit code %d" % mab.process.returncode)
    if mab.lines() != [mab.url]:
        fail("console: %r" % mab.lines())
    with open(os.path.join(WORK, "tav.dat"), "rb") as counts:
        if counts.read() != EXPECTED:
            fail("tav.dat is not what the same choices give by keys")
    if not unreachable(mab.port):
        fail("the server still answers after the test")


def examiner_stop(program):
    os.remove(os.path.join(WORK, "tav.dat"))
    mab = Mab(program)
    tablet = browser()
    try:
        tablet.get(mab.url)
        tap(tablet, screen(tablet, "main", 1), TAPS_FOUR)
        press_next(tablet)
        screen(tablet, "main", 2)
        mab.process.stdin.write(b"\n")
        mab.process.stdin.flush()
        if mab.wait_end() != 0:
            fail("exit code %d after the stop" % mab.process.returncode)
    finally:
        tablet.quit()
    if mab.lines()[1:] != [" Тест прерван экзаменатором"]:
        fail("console after the stop: %r" % mab.lines())
    if os.path.getsize(os.path.join(WORK, "tav.dat")) != 0:
        fail("counts written after the stop")
    if not unreachable(mab.port):
        fail("the server still answers after the stop")


def failures_before_the_first_series(program):
    """An address that cannot be listened on, and a portrait that cannot be read: mab says
    so as the screen's presenter does and serves nothing."""
    portrait = os.path.join(WORK, "r35.pcx")
    os.rename(portrait, portrait + ".away")
    cases = [(["127.0.0.1:0"], [" Нет файла"], "ФАЙЛ ПОРТРЕТА r35.pcx: НЕТ ФАЙЛА"),
             (["256.0.0.1:0"], [" Не открыт адрес для планшета"], "")]
    try:
        for listen, lines, detail in cases:
            run = subprocess.run([program, "--tablet", "--listen", *listen], cwd=WORK,
                                 stdin=subprocess.DEVNULL, capture_output=True, text=True,
                                 timeout=60)
            if run.returncode != 0 or run.stdout.splitlines() != lines or \
                    run.stderr.strip() != detail:
                fail("%s: %r %r %r" % (listen, run.returncode, run.stdout, run.stderr))
    finally:
        os.rename(portrait + ".away", portrait)
    if os.path.exists(os.path.join(WORK, "tav.dat")):
        fail("tav.dat made before the first series")


def tablet_lost(program):
    """A tablet that opened the test and then went silent: ten minutes on, passed three
    hundred times as fast under libfaketime, the test ends without counts."""
    preload = glob.glob("/usr/lib/*/faketime/libfaketimeMT.so.1")
    if not preload:
        fail("libfaketime is not installed (scripts/install-deps.sh installs faketime)")
    env = dict(os.environ, LD_PRELOAD=preload[0], FAKETIME="+0 x300",
               ASAN_OPTIONS=os.environ.get("ASAN_OPTIONS", "") + ":verify_asan_link_order=0")
    mab = Mab(program, env)
    started = time.time()
    with urllib.request.urlopen(mab.url, timeout=30) as page:
        if page.status != 200:
            fail("the page %d" % page.status)
    if mab.wait_end() != 0:
        fail("exit code %d after the tablet went" % mab.process.returncode)
    print("given up after %.1f s at three hundred times the speed" % (time.time() - started))
    if mab.lines()[1:] != [" Планшет отключился"]:
        fail("console after the tablet went: %r" % mab.lines())
    if os.path.exists(os.path.join(WORK, "tav.dat")):
        fail("tav.dat left after the tablet went")
    if not unreachable(mab.port):
        fail("the server still answers after the tablet went")


def main():
    program, writer, out = (os.path.realpath(arg) for arg in sys.argv[1:4])
    os.makedirs(out, exist_ok=True)
    try:
        browser().quit()
    except Exception as error:  # noqa: BLE001 - whatever keeps Chromium from starting
        print("SKIP: headless Chromium does not start here:", error)
        sys.exit(SKIP)
    if subprocess.run([writer], cwd=WORK).returncode != 0:
        fail("cannot write the portraits")
    failures_before_the_first_series(program)
    whole_test(program, out)
    examiner_stop(program)
    tablet_lost(program)
    shutil.rmtree(WORK, ignore_errors=True)
    print("PASS")


if __name__ == "__main__":
    main()
