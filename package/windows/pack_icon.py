"""Packs PNG pictures of one icon at several sizes into a Windows .ico file, each entry kept as
the PNG it is (Windows reads PNG entries of any size). Arguments: ICO PNG..."""
import struct
import sys


def png_size(data):
    assert data[:8] == b"\x89PNG\r\n\x1a\n" and data[12:16] == b"IHDR", "not a PNG file"
    return struct.unpack(">II", data[16:24])


def main():
    target, *pictures = sys.argv[1:]
    entries = []
    for path in pictures:
        with open(path, "rb") as f:
            data = f.read()
        width, height = png_size(data)
        entries.append((width, height, data))
    entries.sort(key=lambda e: e[0])
    header = struct.pack("<HHH", 0, 1, len(entries))
    offset = len(header) + 16 * len(entries)
    directory, images = b"", b""
    for width, height, data in entries:
        # 256 is written as 0; 32 bits per pixel, one plane.
        directory += struct.pack("<BBBBHHII", width % 256, height % 256, 0, 0, 1, 32, len(data),
                                 offset + len(images))
        images += data
    with open(target, "wb") as f:
        f.write(header + directory + images)


if __name__ == "__main__":
    main()
