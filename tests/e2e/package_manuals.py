"""Every installed manual page renders through man without a warning, in English and Russian,
and its NAME line is one that whatis can index."""
import glob
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from packagelib import MANUALS, run  # noqa: E402

# Heading of the NAME and DESCRIPTION sections in each language.
LANGUAGES = {"": ("NAME", "DESCRIPTION"), "ru/": ("ИМЯ", "ОПИСАНИЕ")}
PROGRAMS = ["tav", "tavmain", "mab", "tavtool"]


def render(page):
    env = dict(os.environ, LC_ALL="C.UTF-8", MANWIDTH="80")
    done = run(["man", "--warnings", "-E", "UTF-8", "-l", page], env=env)
    assert done.returncode == 0 and not done.stderr, "%s:\n%s" % (page, done.stderr)
    return done.stdout


def main():
    pages = sorted(glob.glob(os.path.join(MANUALS, "**/*.1.gz"), recursive=True))
    expected = sorted(os.path.join(MANUALS, "%sman1/%s.1.gz" % (lang, p)) for lang in LANGUAGES for p in PROGRAMS)
    assert set(expected) <= set(pages), "missing pages: %r" % sorted(set(expected) - set(pages))
    for page in pages:
        language = "ru/" if "/ru/" in page else ""
        name = os.path.basename(page)[:-len(".1.gz")]
        text = render(page)
        lines = [line.strip() for line in text.splitlines()]
        for heading in LANGUAGES[language]:
            assert heading in lines, "%s has no %s section" % (page, heading)
        assert lines[0].startswith(name.upper() + "(1)"), "%s: header %r" % (page, lines[0])
        whatis = run(["lexgrog", page])
        assert whatis.returncode == 0 and ('"%s - ' % name) in whatis.stdout, whatis.stdout + whatis.stderr
        print("ok", page[len(MANUALS) + 1:])
    print("%d passed, 0 failed" % len(pages))


if __name__ == "__main__":
    main()
