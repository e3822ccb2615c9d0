#!/usr/bin/env python3
"""scripts/check-includes.py over small source trees: each layering fault fails it, the
known-violations list passes over what it names and fails on a line that is stale."""

import os
import subprocess
import sys
import tempfile

CHECK = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "scripts",
                     "check-includes.py")

# A layered tree: common under platform, a backend over platform, a program on top.
CLEAN = {
    "common/codes.h": "",
    "platform/file.h": '#include "common/codes.h"\n',
    "platform/terminal/terminal.h": '#include "platform/file.h"\n',
    "shell/main.cpp": '#include "platform/terminal/terminal.h"\n#include <vector>\n',
    "shell/menu.cpp": '#include "menu.h"\n#include "generated.inc"\n',
    "shell/menu.h": '#include "platform/file.h"\n',
}

# (name, files added to CLEAN, known-violations text, expected words or None for a pass)
CASES = [
    ("layered tree", {}, "", None),
    ("two folders include each other",
     {"common/codes.h": '#include "platform/file.h"\n'}, "",
     "folders that include each other: common, platform"),
    ("a longer cycle", {"textui/box.h": '#include "method/chart.h"\n',
                        "method/chart.h": '#include "database/store.h"\n',
                        "database/store.h": '#include "textui/box.h"\n'}, "",
     "folders that include each other: database, method, textui"),
    ("backend includes a backend",
     {"platform/sdl/audio.h": "", "platform/terminal/tones.cpp": '#include "platform/sdl/audio.h"\n'},
     "", "platform/terminal -> platform/sdl (platform/terminal/tones.cpp includes "
         "platform/sdl/audio.h): a backend never includes another backend"),
    ("backend includes the system",
     {"platform/terminal/exit.cpp": '#include "shell/menu.h"\n'}, "",
     "platform/terminal -> shell"),
    ("system code includes a backend", {"shell/run.cpp": '#include "platform/terminal/terminal.h"\n'},
     "", "only a program's main.cpp includes a backend's header"),
    ("tavtool includes shell", {"tavtool/check.cpp": '#include "shell/menu.h"\n'}, "",
     "tavtool -> shell"),
    ("database includes textui", {"textui/box.h": "", "database/store.cpp": '#include "textui/box.h"\n'},
     "", "database -> textui"),
    ("a folder includes one on its floor",
     {"method/report.h": '#include "database/store.h"\n', "database/store.h": ""}, "",
     "method/ (floor 3) includes only folders on lower floors, and database/ stands on floor 3"),
    ("a folder includes one above it",
     {"screens/view.h": "", "documents/sheet.h": "", "database/store.h": '#include "screens/view.h"\n'},
     "", "database -> screens"),
    ("the shell's state included below the shell",
     {"shell/exam_state.h": "", "browser/list.cpp": '#include "shell/exam_state.h"\n'}, "",
     "the shell's state stays in the shell"),
    ("a folder on no floor", {"extras/thing.h": '#include "common/codes.h"\n'}, "",
     "extras/ stands on no floor"),
    ("a known violation is passed over", {"tavtool/check.cpp": '#include "shell/menu.h"\n'},
     "# being removed\ntavtool -> shell\n", None),
    ("a known cycle is passed over", {"common/codes.h": '#include "platform/file.h"\n'},
     "common -> platform\n", None),
    ("a stale known violation fails", {}, "database -> textui  # fixed already\n",
     "database -> textui is listed as a known violation but no longer exists"),
]


def run_case(files, known):
    with tempfile.TemporaryDirectory() as root:
        for path, text in {**CLEAN, **files}.items():
            os.makedirs(os.path.join(root, os.path.dirname(path)), exist_ok=True)
            with open(os.path.join(root, path), "w", encoding="utf-8") as out:
                out.write(text)
        known_path = os.path.join(root, "known.txt")
        with open(known_path, "w", encoding="utf-8") as out:
            out.write(known)
        result = subprocess.run([sys.executable, CHECK, "--root", root, "--known", known_path],
                                capture_output=True, text=True)
        return result.returncode, result.stdout + result.stderr


def main():
    failed = 0
    for name, files, known, expected in CASES:
        code, output = run_case(files, known)
        good = code == 0 if expected is None else code == 1 and expected in output
        if not good:
            failed += 1
            print(f"FAILED: {name}: exit {code}, expected "
                  f"{'a pass' if expected is None else repr(expected)}\n{output}")
    print(f"{len(CASES) - failed} of {len(CASES)} cases as expected")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
