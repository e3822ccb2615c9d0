"""The Debian package made from this build: its control fields and contents, installed into a
private root with dpkg (unpacked with dpkg-deb as an ordinary user, who cannot run dpkg --root)."""
import os
import shutil
import struct
import sys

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


def build_package():
    shutil.rmtree(WORK, ignore_errors=True)
    os.makedirs(OUT)
    made = run(["cpack", "--config", os.environ["TAV_PACKAGE_CONFIG"], "-G", "DEB", "-B", OUT])
    assert made.returncode == 0, "cpack failed:\n%s%s" % (made.stdout, made.stderr)
    return packagelib.deb_path()


def check_control(deb):
    fields = {}
    for line in run(["dpkg-deb", "-f", deb]).stdout.splitlines():
        if line[:1] not in (" ", "") and ":" in line:
            name, value = line.split(":", 1)
            fields[name] = value.strip()
    assert fields.get("Package") == "tav", fields
    assert fields.get("Version") == os.environ["TAV_VERSION"], fields
    assert fields.get("Recommends") == "cups-client", fields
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
    for n in ICON_SIZES:
        with open(os.path.join(ROOT, "usr/share/icons/hicolor/%dx%d/apps/tav.png" % (n, n)), "rb") as f:
            head = f.read(26)
        assert head[:8] == b"\x89PNG\r\n\x1a\n", "icon %d is not a PNG" % n
        width, height, depth, colour = struct.unpack(">IIBB", head[16:26])
        assert (width, height, depth, colour) == (n, n, 8, 6), "icon %d: %r" % (n, (width, height, depth, colour))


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
