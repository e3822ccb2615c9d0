"""Packs a folder into a zip the same way every time: entries in name order, each dated by the
moment given (UTC) and with no other times or owners; the zip is replaced only when it comes out
different. Arguments: FOLDER ZIP 'YYYY-MM-DD HH:MM:SS'."""
import io
import os
import sys
import time
import zipfile


def main():
    folder, target, moment = sys.argv[1:]
    dated = time.strptime(moment, "%Y-%m-%d %H:%M:%S")[:6]
    base = os.path.dirname(os.path.abspath(folder))
    names = sorted(os.path.relpath(os.path.join(root, name), base)
                   for root, _, files in os.walk(folder) for name in files)
    packed = io.BytesIO()
    with zipfile.ZipFile(packed, "w", zipfile.ZIP_DEFLATED, compresslevel=9) as archive:
        for name in names:
            entry = zipfile.ZipInfo(name.replace(os.sep, "/"), dated)
            entry.compress_type = zipfile.ZIP_DEFLATED
            entry.external_attr = 0o100644 << 16  # a regular file, rw-r--r--
            with open(os.path.join(base, name), "rb") as f:
                archive.writestr(entry, f.read())
    data = packed.getvalue()
    if os.path.exists(target):
        with open(target, "rb") as f:
            if f.read() == data:
                return
    with open(target + ".new", "wb") as f:
        f.write(data)
    os.replace(target + ".new", target)


if __name__ == "__main__":
    main()
