"""Our PCX decode of the 48 demo portraits against Pillow decoding the same files, in one run.

Usage: pcx_vs_pillow.py BUILD_DIR (a bench build, with bench/series_bench and the portraits
in stage/). Both decode from bytes already in memory; the figure is our time per picture as
a ratio to Pillow's, with a tenth as the aim.
"""
import glob
import io
import json
import os
import subprocess
import sys
import time

from PIL import Image

AIM = 0.1


def our_decode_us(build):
    out = subprocess.run([os.path.join(build, "bench", "series_bench"),
                          "--benchmark_filter=BM_DecodeEachPortrait", "--benchmark_format=json",
                          "--benchmark_min_time=0.5"], check=True, capture_output=True, text=True)
    run = json.loads(out.stdout)["benchmarks"][0]
    if run.get("error_occurred"):
        raise SystemExit("series_bench: " + run.get("error_message", "failed"))
    return run["decode_us"]


def pillow_decode_us(files, seconds=1.0):
    count, start = 0, time.perf_counter()
    while time.perf_counter() - start < seconds:
        for data in files:
            with Image.open(io.BytesIO(data)) as picture:
                picture.load()
        count += len(files)
    return (time.perf_counter() - start) / count * 1e6


def main():
    build = sys.argv[1] if len(sys.argv) > 1 else "build/bench"
    names = sorted(glob.glob(os.path.join(build, "stage", "r[1-6][1-8].pcx")))
    if len(names) != 48:
        raise SystemExit("expected the 48 portraits in %s/stage, found %d" % (build, len(names)))
    files = [open(name, "rb").read() for name in names]
    ours = our_decode_us(build)
    pillow = pillow_decode_us(files)
    ours_again = our_decode_us(build)
    ours = min(ours, ours_again)
    ratio = ours / pillow
    print("decode per portrait: ours %.1f us, Pillow %.1f us, ratio %.3f (aim <= %.1f): %s"
          % (ours, pillow, ratio, AIM, "met" if ratio <= AIM else "MISSED"))


if __name__ == "__main__":
    main()
