"""The installed tavtool speaks the user's language: under a Russian locale its messages and
help come from the catalogue the package installs under /usr/share/locale. LANGUAGE picks the
catalogue, as on a system where ru_RU.UTF-8 is generated; C.UTF-8 is the locale every machine
has."""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from packagelib import ROOT, run, scratch  # noqa: E402

TAVTOOL = os.path.join(ROOT, "usr/bin/tavtool")
CATALOGUE = os.path.join(ROOT, "usr/share/locale/ru/LC_MESSAGES/tavtool.mo")


def main():
    assert os.path.isfile(CATALOGUE), "the package holds no Russian catalogue for tavtool"
    cwd = scratch("tavtool-")
    russian = dict(os.environ, LANG="ru_RU.UTF-8", LANGUAGE="ru", LC_ALL="C.UTF-8")
    unknown = run([TAVTOOL, "frobnicate"], cwd=cwd, env=russian)
    assert unknown.returncode != 0 and unknown.stderr.startswith("tavtool: неизвестная команда"), \
        unknown
    helped = run([TAVTOOL, "--help"], cwd=cwd, env=russian)
    assert helped.returncode == 0 and "Параметры:" in helped.stdout, helped
    # The same program under an English locale stays English.
    english = run([TAVTOOL, "frobnicate"], cwd=cwd, env=dict(os.environ, LC_ALL="C.UTF-8",
                                                             LANGUAGE=""))
    assert english.stderr.startswith("tavtool: unknown subcommand"), english
    print("1 passed, 0 failed")


if __name__ == "__main__":
    main()
