"""The Debian package made from this build: its control fields, contents and icons, installed into
a private root with dpkg (unpacked with dpkg-deb as an ordinary user, who cannot run dpkg --root).
Run with Debian's python3, which has Pillow."""
import os
import shutil
import sys

from PIL import Image, ImageStat

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import packagelib  # noqa: E402
from packagelib import OUT, ROOT, WORK, run  # noqa: E402

PORTRAITS = ["usr/share/tav/r%d%d.pcx" % (s, p) for s in range(1, 7) for p in range(1, 9)]
ICON_SIZES = [16, 32, 48, 64, 128, 256]
EXPECTED_FILES = [
    "usr/bin/tav",
    "usr/lib/tav/tavmain",
    "usr/lib/tav/mab",
    "usr/share/tav/tav1.txt",
    "usr/share/tav/tav.txt",
    "usr/share/tav/tav.doc",
    "usr/share/applications/tav.desktop",
    "usr/share/doc/tav/copyright",
    "usr/share/doc/tav/changelog.gz",
] + PORTRAITS + [
    "usr/share/man/%sman1/%s.1.gz" % (language, page)
    for language in ("", "ru/") for page in ("tav", "tavmain", "mab")
] + ["usr/share/icons/hicolor/%dx%d/apps/tav.png" % (n, n) for n in ICON_SIZES]
EXECUTABLES = ["usr/bin/tav", "usr/lib/tav/tavmain", "usr/lib/tav/mab"]


# Any fixed moment: the package's files are dated by it.
BUILD_EPOCH = "1798070400"


def cpack(out):
    env = dict(os.environ, SOURCE_DATE_EPOCH=BUILD_EPOCH)
    made = run(["cpack", "--config", os.environ["TAV_PACKAGE_CONFIG"], "-G", "DEB", "-B", out], env=env)
    assert made.returncode == 0, "cpack failed:\n%s%s" % (made.stdout, made.stderr)


def build_package():
    """Built twice from the same programs and files, the package comes out the same."""
    shutil.rmtree(WORK, ignore_errors=True)
    os.makedirs(OUT)
    cpack(OUT)
    again = os.path.join(WORK, "again")
    cpack(again)
    deb = packagelib.deb_path()
    with open(deb, "rb") as first, open(os.path.join(again, os.path.basename(deb)), "rb") as second:
        assert first.read() == second.read(), "two builds of the package differ"
    shutil.rmtree(again)
    return deb


def check_control(deb):
    fields = {}
    for line in run(["dpkg-deb", "-f", deb]).stdout.splitlines():
        if line[:1] not in (" ", "") and ":" in line:
            name, value = line.split(":", 1)
            fields[name] = value.strip()
    assert fields.get("Package") == "tav", fields
    assert fields.get("Version") == os.environ["TAV_VERSION"], fields
    assert fields.get("Recommends") == "cups-client, x-terminal-emulator", fields
    # Computed from the programs' libraries, not written by hand.
    depends = fields.get("Depends", "")
    for library in ("libc6", "libncursesw6", "libsdl2-2.0-0", "libstdc++6"):
        assert library in depends, "Depends lacks %s: %r" % (library, depends)


def install(deb):
    if os.geteuid() == 0:
        admin = os.path.join(ROOT, "var/lib/dpkg")
        for sub in ("info", "updates"):
            os.makedirs(os.path.join(admin, sub))
        open(os.path.join(admin, "status"), "w").close()
        os.makedirs(os.path.join(ROOT, "var/log"))
        # The libraries are the host's; the private root has no record of them.
        done = run(["dpkg", "--root=" + ROOT, "--force-depends", "--install", deb])
        assert done.returncode == 0, "dpkg --install failed:\n%s%s" % (done.stdout, done.stderr)
        listed = run(["dpkg", "--root=" + ROOT, "--listfiles", "tav"]).stdout.split()
    else:
        done = run(["dpkg-deb", "--extract", deb, ROOT])
        assert done.returncode == 0, done.stderr
        listed = ["/" + f for f in EXPECTED_FILES]
    for name in EXPECTED_FILES:
        assert "/" + name in listed, "%s is not in the package" % name
        assert os.path.isfile(os.path.join(ROOT, name)), "%s was not installed" % name
    for name in EXECUTABLES:
        assert os.access(os.path.join(ROOT, name), os.X_OK), "%s is not executable" % name


def check_icons():
    """Each size is what its folder says, transparent around the card, with the face on it
    and the green mark of a liked choice at its lower right."""
    for n in ICON_SIZES:
        with Image.open(os.path.join(ROOT, "usr/share/icons/hicolor/%dx%d/apps/tav.png" % (n, n))) as icon:
            assert icon.format == "PNG" and icon.size == (n, n) and icon.mode == "RGBA", \
                "icon %d: %s %r %s" % (n, icon.format, icon.size, icon.mode)
            pixel = lambda x, y: icon.getpixel((int(x * n), int(y * n)))  # noqa: E731
            for corner in [(0, 0), (0.99, 0), (0, 0.99), (0.99, 0.99)]:
                assert pixel(*corner)[3] == 0, "icon %d is not clear at %r" % (n, corner)
            assert pixel(0.5, 0.4)[3] == 255, "icon %d: no face" % n
            r, g, b, a = pixel(0.8, 0.7)
            assert a == 255 and g > r + 40 and g > b + 40, "icon %d: no green mark (%r)" % (n, (r, g, b, a))
            if n >= 64:
                face = icon.crop((int(0.2 * n), int(0.12 * n), int(0.6 * n), int(0.6 * n))).convert("L")
                assert ImageStat.Stat(face).stddev[0] > 20, "icon %d: the face is flat" % n


def check_desktop_entry():
    entry = os.path.join(ROOT, "usr/share/applications/tav.desktop")
    with open(entry, encoding="utf-8") as f:
        lines = f.read().splitlines()
    for wanted in ("Exec=tav", "Icon=tav", "Terminal=false", "Type=Application"):
        assert wanted in lines, "desktop entry lacks %s" % wanted
    if shutil.which("desktop-file-validate"):
        checked = run(["desktop-file-validate", entry])
        assert checked.returncode == 0 and not checked.stdout.strip(), checked.stdout + checked.stderr


def main():
    deb = build_package()
    check_control(deb)
    install(deb)
    check_icons()
    check_desktop_entry()
    print("1 passed, 0 failed")


if __name__ == "__main__":
    main()
