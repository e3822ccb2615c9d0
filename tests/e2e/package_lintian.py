"""lintian finds neither an error nor a warning in the package (skipped where it is missing)."""
import os
import shutil
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import packagelib  # noqa: E402
from packagelib import run  # noqa: E402


def main():
    if not shutil.which("lintian"):
        print("SKIP: lintian is not installed")
        sys.exit(77)
    done = run(["lintian", "--fail-on", "error,warning", "--display-info", packagelib.deb_path()])
    print(done.stdout, end="")
    assert done.returncode == 0, "lintian found problems:\n%s%s" % (done.stdout, done.stderr)
    print("1 passed, 0 failed")


if __name__ == "__main__":
    main()
