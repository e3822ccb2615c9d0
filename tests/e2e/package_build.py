"""The Debian package as dpkg-buildpackage makes it from debian/: built under umask 077, made
again from the same build under umask 022 and compared byte for byte; its control fields, the
modes, owners and dates of its files, its copyright and metadata; installed into a private root
with dpkg (unpacked with dpkg-deb as an ordinary user, who cannot run dpkg --root), its icons
read back. Run with Debian's python3, which has Pillow."""
import email.utils
import io
import os
import shutil
import subprocess
import sys
import tarfile

from PIL import Image, ImageStat

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import packagelib  # noqa: E402
from packagelib import OUT, ROOT, WORK, run  # noqa: E402

SOURCE = os.environ["TAV_SOURCE_DIR"]
PORTRAITS = ["usr/share/tav/r%d%d.pcx" % (s, p) for s in range(1, 7) for p in range(1, 9)]
ICON_SIZES = [16, 32, 48, 64, 128, 256]
EXECUTABLES = ["usr/bin/tav", "usr/bin/tavtool", "usr/lib/tav/tavmain", "usr/lib/tav/mab"]
APP_ID = "ru.tav_szondi.tav"
METAINFO = "usr/share/metainfo/%s.metainfo.xml" % APP_ID
EXPECTED_FILES = EXECUTABLES + [
    "usr/share/tav/tav1.txt",
    "usr/share/tav/tav.txt",
    "usr/share/tav/tav.doc",
    "usr/share/applications/%s.desktop" % APP_ID,
    METAINFO,
    "usr/share/doc/tav/copyright",
    "usr/share/doc/tav/changelog.gz",
    "usr/share/doc/tav/README.md.gz",
    "usr/share/doc/tav/NEWS.gz",
] + PORTRAITS + [
    "usr/share/man/%sman1/%s.1.gz" % (language, page)
    for language in ("", "ru/") for page in ("tav", "tavmain", "mab", "tavtool")
] + ["usr/share/icons/hicolor/%dx%d/apps/%s.png" % (n, n, APP_ID) for n in ICON_SIZES]


def changelog_field(name):
    return run(["dpkg-parsechangelog", "-l", os.path.join(SOURCE, "debian/changelog"),
                "-S", name]).stdout.strip()


def build_package():
    """Built under umask 077, then packed again under 022 from the same build: the two
    packages are the same bytes."""
    shutil.rmtree(WORK, ignore_errors=True)
    os.makedirs(OUT)
    build = os.path.join(WORK, "build")
    jobs = min(4, os.cpu_count() or 1)
    env = dict(os.environ, DEB_BUILD_OPTIONS="parallel=%d" % jobs)
    env.pop("SOURCE_DATE_EPOCH", None)  # the changelog's date, as on any builder
    log = os.path.join(WORK, "build.log")
    with open(log, "w") as f:
        made = subprocess.run([os.path.join(SOURCE, "package/build-deb.sh"), build], env=env,
                              stdout=f, stderr=subprocess.STDOUT, preexec_fn=lambda: os.umask(0o077))
    with open(log) as f:
        assert made.returncode == 0, "dpkg-buildpackage failed:\n" + f.read()[-6000:]
    name = "tav_%s_%s.deb" % (changelog_field("Version"), run(["dpkg", "--print-architecture"]).stdout.strip())
    first = os.path.join(OUT, name)
    shutil.move(os.path.join(build, name), first)
    tree = os.path.join(build, "tav-" + changelog_field("Version").rsplit("-", 1)[0])
    with open(log, "a") as f:
        again = subprocess.run(["debian/rules", "binary"], cwd=tree, env=env, stdout=f,
                               stderr=subprocess.STDOUT, preexec_fn=lambda: os.umask(0o022))
    assert again.returncode == 0, "debian/rules binary failed; see " + log
    with open(first, "rb") as a, open(os.path.join(build, name), "rb") as b:
        assert a.read() == b.read(), "the package made under umask 022 differs from the one made under 077"
    return first


def check_control(deb):
    fields = {}
    for line in run(["dpkg-deb", "-f", deb]).stdout.splitlines():
        if line[:1] not in (" ", "") and ":" in line:
            name, value = line.split(":", 1)
            fields[name] = value.strip()
    assert fields.get("Package") == "tav", fields
    assert fields.get("Version") == changelog_field("Version"), fields
    assert fields["Version"].split("-")[0] == os.environ["TAV_VERSION"], fields
    # A terminal that can open the launcher's window first, before whichever apt would pick.
    assert fields.get("Recommends") == "cups-client, xterm | x-terminal-emulator", fields
    assert fields.get("Maintainer") == "tav project <tav@tav-szondi.ru>", fields
    # Computed from the programs' libraries, not written by hand.
    depends = fields.get("Depends", "")
    for library in ("libc6", "libncursesw6", "libsdl2-2.0-0", "libstdc++6"):
        assert library in depends, "Depends lacks %s: %r" % (library, depends)


def check_members(deb):
    """Whatever the builder's umask: directories 0755, programs 0755, all else 0644, every
    member root's and dated no later than the changelog's newest entry."""
    newest = email.utils.parsedate_to_datetime(changelog_field("Date")).timestamp()
    listing = subprocess.run(["dpkg-deb", "--fsys-tarfile", deb], capture_output=True, check=True).stdout
    wrong = []
    with tarfile.open(fileobj=io.BytesIO(listing)) as members:
        for member in members:
            name = member.name.lstrip("./")
            mode = member.mode & 0o7777
            if member.isdir():
                wanted = 0o755
            elif member.issym():
                continue
            else:
                wanted = 0o755 if name in EXECUTABLES else 0o644
            if mode != wanted or (member.uname, member.gname) != ("root", "root") or member.mtime > newest:
                wrong.append("%s %o %s/%s %d" % (name, mode, member.uname, member.gname, member.mtime))
    assert not wrong, "members with a wrong mode, owner or date:\n" + "\n".join(wrong)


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


def words(text):
    return " ".join(text.replace("\n .\n", "\n").split())


def check_licence():
    """Every file of the system under the Expat licence, whose text is the LICENSE file's, word
    for word; the other paragraphs only for the library built into the Windows programs."""
    with open(os.path.join(ROOT, "usr/share/doc/tav/copyright"), encoding="utf-8") as f:
        paragraphs = f.read().split("\n\n")
    files = [p for p in paragraphs if p.startswith("Files:")]
    assert "Files: *\n" in files[0] + "\n" and "License: Expat" in files[0], files
    assert all(p.startswith("Files: third_party/") for p in files[1:]), files
    body = [p for p in paragraphs if p.startswith("License: Expat\n")]
    assert len(body) == 1, "no stand-alone Expat licence paragraph"
    with open(os.path.join(SOURCE, "LICENSE"), encoding="utf-8") as f:
        licence = f.read()
    start = licence.index("Permission is hereby granted")
    end = licence.index("SOFTWARE.", start) + len("SOFTWARE.")
    assert words(licence[start:end]) == words(body[0].split("\n", 1)[1]), \
        "debian/copyright and LICENSE grant different terms"


def check_metainfo():
    if not shutil.which("appstreamcli"):
        print("appstreamcli is not installed: the metadata is not validated")
        return
    checked = run(["appstreamcli", "validate", "--no-net", "--pedantic", os.path.join(ROOT, METAINFO)])
    assert checked.returncode == 0, checked.stdout + checked.stderr
    with open(os.path.join(ROOT, METAINFO), encoding="utf-8") as f:
        metainfo = f.read()
    # One id across the software centre's entry, the desktop entry and the icons.
    assert "<id>%s</id>" % APP_ID in metainfo, metainfo
    assert '<launchable type="desktop-id">%s.desktop</launchable>' % APP_ID in metainfo, metainfo


def check_icons():
    """Each size is what its folder says, transparent around the card, with the face on it
    and the green mark of a liked choice at its lower right."""
    for n in ICON_SIZES:
        with Image.open(os.path.join(ROOT, "usr/share/icons/hicolor/%dx%d/apps/%s.png" % (n, n, APP_ID))) as icon:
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
    entry = os.path.join(ROOT, "usr/share/applications/%s.desktop" % APP_ID)
    with open(entry, encoding="utf-8") as f:
        lines = f.read().splitlines()
    for wanted in ("Exec=tav", "Icon=" + APP_ID, "Terminal=false", "Type=Application"):
        assert wanted in lines, "desktop entry lacks %s" % wanted
    if shutil.which("desktop-file-validate"):
        checked = run(["desktop-file-validate", entry])
        assert checked.returncode == 0 and not checked.stdout.strip(), checked.stdout + checked.stderr


# What a build leaves in the tree, beside the source.
BUILD_LEFTOVERS = ("obj-", "debian/tav/", "debian/.debhelper/", "debian/files",
                   "debian/debhelper-build-stamp", "debian/tav.substvars", "debian/tav.debhelper.log")


def tree_files(top):
    found = set()
    for folder, _, names in os.walk(top):
        for name in names:
            path = os.path.relpath(os.path.join(folder, name), top)
            # dpkg-source leaves git's own files out.
            if not path.startswith(BUILD_LEFTOVERS) and not name.startswith(".git"):
                found.add(path)
    return found


def check_source_package():
    """The source package make package writes beside the .deb unpacks with dpkg-source -x into
    the tree the .deb was built from, file for file."""
    version = changelog_field("Version")
    build = os.path.join(WORK, "build")
    dsc = os.path.join(build, "tav_%s.dsc" % version)
    assert os.path.isfile(dsc), "no source package: %r" % sorted(os.listdir(build))
    unpacked = os.path.join(WORK, "unpacked")
    done = run(["dpkg-source", "--no-check", "-x", dsc, unpacked])
    assert done.returncode == 0, done.stdout + done.stderr
    tree = os.path.join(build, "tav-" + version.rsplit("-", 1)[0])
    built_from, extracted = tree_files(tree), tree_files(unpacked)
    assert built_from == extracted, "only in the build tree: %r; only in the source package: %r" % (
        sorted(built_from - extracted)[:20], sorted(extracted - built_from)[:20])
    for name in sorted(extracted):
        with open(os.path.join(tree, name), "rb") as a, open(os.path.join(unpacked, name), "rb") as b:
            assert a.read() == b.read(), "%s differs in the source package" % name


def main():
    deb = build_package()
    check_source_package()
    check_control(deb)
    check_members(deb)
    install(deb)
    check_licence()
    check_metainfo()
    check_icons()
    check_desktop_entry()
    print("1 passed, 0 failed")


if __name__ == "__main__":
    main()
