"""The tablet's first series against a plain static server: the time from opening the
address in headless Chromium to the first series drawn with its eight portraits, on
loopback, mab (PCX converted on request, every request checked) against the same page,
state and PNG bytes served as files by Python's http.server; median of interleaved runs,
reported as a ratio. Also mab's peak resident memory over the runs.

Usage: tablet_vs_static.py BUILD_DIR [--runs N]"""
import http.cookiejar
import http.server
import os
import shutil
import statistics
import subprocess
import sys
import tempfile
import threading
import time
import urllib.request

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests", "e2e"))
from mab_tablet import browser, screen  # noqa: E402


def start_mab(program, folder):
    process = subprocess.Popen([program, "--tablet", "--listen", "127.0.0.1:0"], cwd=folder,
                               stdin=subprocess.PIPE, stdout=subprocess.PIPE, text=True)
    return process, process.stdout.readline().strip()


def stop_mab(process):
    process.stdin.write("\n")
    process.stdin.flush()
    process.wait(30)


def peak_kb(process):
    with open("/proc/%d/status" % process.pid) as status:
        return next(int(line.split()[1]) for line in status if line.startswith("VmHWM:"))


def copy_as_files(url, root):
    """The page, its state and the first series' portraits as mab serves them, as files."""
    opener = urllib.request.build_opener(
        urllib.request.HTTPCookieProcessor(http.cookiejar.CookieJar()))
    site = os.path.join(root, "t")
    os.makedirs(os.path.join(site, "portrait"))
    paths = ["", "state"] + ["portrait/1%d.png" % p for p in range(1, 9)]
    for path in paths:
        with opener.open(url + path) as answer:
            with open(os.path.join(site, path or "index.html"), "wb") as out:
                out.write(answer.read())


class QuietFiles(http.server.SimpleHTTPRequestHandler):
    def log_message(self, *args):
        pass


def serve_files(root):
    server = http.server.ThreadingHTTPServer(
        ("127.0.0.1", 0), lambda *a, **k: QuietFiles(*a, directory=root, **k))
    threading.Thread(target=server.serve_forever, daemon=True).start()
    return server, "http://127.0.0.1:%d/t/" % server.server_address[1]


def first_series_s(tablet, url):
    tablet.delete_all_cookies()
    started = time.perf_counter()
    tablet.get(url)
    screen(tablet, "main", 1)
    return time.perf_counter() - started


def main():
    build = sys.argv[1]
    runs = int(sys.argv[sys.argv.index("--runs") + 1]) if "--runs" in sys.argv else 7
    program = os.path.abspath(os.path.join(build, "stage", "mab"))
    folder = tempfile.mkdtemp(prefix="tablet_bench.")
    for name in os.listdir(os.path.join(build, "stage")):
        if name.startswith("r") and name.endswith(".pcx"):
            shutil.copy(os.path.join(build, "stage", name), folder)
    process, url = start_mab(program, folder)
    copy_as_files(url, folder)
    stop_mab(process)
    server, static_url = serve_files(folder)
    tablet = browser()
    mab_times, static_times, peaks = [], [], []
    try:
        for _ in range(runs):
            process, url = start_mab(program, folder)
            mab_times.append(first_series_s(tablet, url))
            peaks.append(peak_kb(process))
            stop_mab(process)
            static_times.append(first_series_s(tablet, static_url))
    finally:
        tablet.quit()
        server.shutdown()
        shutil.rmtree(folder, ignore_errors=True)
    mab_s, static_s = statistics.median(mab_times), statistics.median(static_times)
    print("first series: mab %.3f s, static files %.3f s, ratio %.2f (goal: mab <= 1 s)"
          % (mab_s, static_s, mab_s / static_s))
    print("mab peak resident memory: %.1f MB (goal <= 50 MB)" % (max(peaks) / 1024))


if __name__ == "__main__":
    main()
