#!/usr/bin/python3
"""The 48 shipped portraits, read back by Pillow, against the colour indices the generator dumps.

Usage: check_portraits.py MAKE_PORTRAITS STAGE_DIR
"""
import os
import subprocess
import sys
import tempfile

from PIL import Image, ImageChops, ImageFilter, ImageStat

EGA = bytes([0x00, 0x00, 0x00, 0x00, 0x00, 0xAA, 0x00, 0xAA, 0x00, 0x00, 0xAA, 0xAA,
             0xAA, 0x00, 0x00, 0xAA, 0x00, 0xAA, 0xAA, 0x55, 0x00, 0xAA, 0xAA, 0xAA,
             0x55, 0x55, 0x55, 0x55, 0x55, 0xFF, 0x55, 0xFF, 0x55, 0x55, 0xFF, 0xFF,
             0xFF, 0x55, 0x55, 0xFF, 0x55, 0xFF, 0xFF, 0xFF, 0x55, 0xFF, 0xFF, 0xFF])
NAMES = [f"r{s}{p}" for s in range(1, 7) for p in range(1, 9)]
# The four greys as the screen shows them, by colour index.
GREY_LEVEL = {0: 0, 8: 85, 7: 170, 15: 255}
# The head and its hair within the 160x160 cell, and the grid it is compared on.
FACE_BOX = (32, 10, 128, 120)
FACE_GRID = (24, 28)
# Mean grey difference (0 to 255) below which two faces count as one face repeated.
MIN_FACE_DISTANCE = 16.5
failures = []


def fail(name, message):
    failures.append(f"{name}: {message}")


def read_dump(path):
    """A binary greymap of indices 0 to 15, as the generator writes it."""
    with open(path, "rb") as file:
        data = file.read()
    fields = data.split(b"\n", 3)
    if fields[0] != b"P5" or fields[2] != b"15":
        raise ValueError(f"{path}: not an index dump")
    width, height = map(int, fields[1].split())
    return width, height, fields[3]


def check_header(name, data):
    if len(data) < 128:
        fail(name, "shorter than a PCX header")
        return
    word = lambda at: data[at] | data[at + 1] << 8
    width, height = word(8) - word(4) + 1, word(10) - word(6) + 1
    expected = {"manufacturer": (data[0], 10), "version": (data[1], 5), "encoding": (data[2], 1),
                "bits per plane": (data[3], 1), "planes": (data[65], 4)}
    for field, (got, wanted) in expected.items():
        if got != wanted:
            fail(name, f"{field} {got}, expected {wanted}")
    if not (0 < width <= 160 and 0 < height <= 160):
        fail(name, f"size {width}x{height} beyond 160x160")
    bytes_per_line = word(66)
    if bytes_per_line % 2 or bytes_per_line * 8 < width:
        fail(name, f"{bytes_per_line} bytes per plane line for width {width}")
    if data[16:64] != EGA:
        fail(name, "header palette is not the EGA palette")


def check_pixels(name, path, dump):
    width, height, indices = dump
    with Image.open(path) as picture:
        if picture.format != "PCX" or picture.mode != "P":
            fail(name, f"Pillow reads it as {picture.format} {picture.mode}")
            return None
        if picture.size != (width, height):
            fail(name, f"Pillow size {picture.size}, generator {width}x{height}")
            return None
        decoded = picture.tobytes()
    if decoded != indices:
        differ = sum(a != b for a, b in zip(decoded, indices))
        fail(name, f"{differ} pixels differ from the generator's")
    return decoded


def check_distinct(pictures):
    names = sorted(pictures)
    for i, first in enumerate(names):
        for second in names[i + 1:]:
            a, b = pictures[first], pictures[second]
            differ = sum(x != y for x, y in zip(a, b))
            # Two faces, not one face with other noise: a third of the pixels at least.
            if differ < len(a) // 3:
                fail(first, f"only {differ} pixels differ from {second}")


def face_view(indices):
    """The head region as the eye takes it in at a glance: blurred and coarsened."""
    grey = Image.frombytes("L", (160, 160), bytes(GREY_LEVEL.get(i, 0) for i in indices))
    return grey.filter(ImageFilter.GaussianBlur(2)).crop(FACE_BOX).resize(FACE_GRID, Image.BOX)


def check_apart(pictures):
    views = {name: face_view(indices) for name, indices in pictures.items()}
    names = sorted(views)
    for i, first in enumerate(names):
        for second in names[i + 1:]:
            difference = ImageChops.difference(views[first], views[second])
            distance = ImageStat.Stat(difference).mean[0]
            if distance < MIN_FACE_DISTANCE:
                fail(first, f"face distance {distance:.1f} from {second}, "
                            f"below {MIN_FACE_DISTANCE}")


def main():
    generator, stage = sys.argv[1], sys.argv[2]
    with tempfile.TemporaryDirectory() as temp:
        fresh, dumps = os.path.join(temp, "fresh"), os.path.join(temp, "dump")
        os.mkdir(fresh)
        os.mkdir(dumps)
        subprocess.run([generator, fresh, "--dump", dumps], check=True)
        pictures = {}
        for name in NAMES:
            path = os.path.join(stage, name + ".pcx")
            if not os.path.isfile(path):
                fail(name, "missing from " + stage)
                continue
            with open(path, "rb") as file:
                data = file.read()
            with open(os.path.join(fresh, name + ".pcx"), "rb") as file:
                if file.read() != data:
                    fail(name, "the shipped file differs from a fresh run of the generator")
            check_header(name, data)
            decoded = check_pixels(name, path, read_dump(os.path.join(dumps, name + ".pgm")))
            if decoded is not None:
                pictures[name] = decoded
        check_distinct(pictures)
        check_apart(pictures)
    for failure in failures:
        print(failure)
    print(f"{len(NAMES)} portraits checked, {len(failures)} problems")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
