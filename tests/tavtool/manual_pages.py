"""tavtool's manual pages, English and Russian, render without a warning and name every
subcommand and option that the program's own help lists."""
import os
import re
import subprocess
import sys

TAVTOOL = os.path.join(os.environ["TAV_STAGE_DIR"], "tavtool")
PAGES = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "package", "man")
COMMANDS = ["export", "import", "series", "check", "stats", "report", "sheet"]


def render(page):
    env = dict(os.environ, LC_ALL="C.UTF-8", MANWIDTH="200")
    done = subprocess.run(["man", "--warnings", "-E", "UTF-8", "-l", page], env=env,
                          capture_output=True, text=True)
    assert done.returncode == 0 and not done.stderr, "%s:\n%s" % (page, done.stderr)
    # Words broken over lines would hide an option: join every line.
    return " ".join(done.stdout.split())


def options_of(command):
    done = subprocess.run([TAVTOOL, command, "--help"], capture_output=True, text=True)
    assert done.returncode == 0, done
    return sorted(set(re.findall(r"--[a-z][a-z0-9-]*", done.stdout)) - {"--help"})


def main():
    for page in ("tavtool.1", "ru/tavtool.1"):
        text = render(os.path.join(PAGES, page))
        for command in COMMANDS:
            assert "tavtool " + command in text, "%s lacks %s" % (page, command)
            for option in options_of(command):
                assert option in text, "%s lacks %s of %s" % (page, option, command)
    print("manual_pages: ok")


if __name__ == "__main__":
    sys.exit(main())
