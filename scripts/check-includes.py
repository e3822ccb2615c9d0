#!/usr/bin/env python3
"""The folders' picture drawn from their #include lines, checked against the layering.

Fails when folders include each other round a cycle, when a folder includes one on its own
floor or above it (the floors as the README's layout gives them, FLOORS below), when a
folder stands on no floor, when common/ includes anything outside itself, when a backend
folder (a folder under platform/ or documents/) includes another backend or anything
above its own seam,
when anything but a program's main.cpp includes a backend's header, when anything outside
shell/ includes the shell's state, when tavtool/ includes shell/, or when database/
includes textui/.

Arrows still being removed are listed, one "from -> to" a line, in the known-violations
file; an arrow listed there is passed over, and a listed arrow that no longer exists fails
the check so that its line is removed with the fix.
"""

import argparse
import os
import re
import sys
from collections import defaultdict

# Folders that are not the system's code: build-time programs, tests, benchmarks.
NOT_SYSTEM = {"tests", "bench", "tools", "build", "run", "data", "package", "scripts",
              "third_party"}
SOURCE_SUFFIXES = (".cpp", ".h")
INCLUDE = re.compile(r'^\s*#\s*include\s*"([^"]+)"')
# The floors, from the ground up, as the README's layout gives them: a folder includes only
# folders on lower floors. The backends under platform/ stand on platform's floor and have
# rules of their own.
FLOORS = {
    "common": 0,
    "platform": 1,
    "formats": 2,
    "textui": 3,
    "database": 3,
    "method": 3,
    "presenter": 3,
    "screens": 4,
    "browser": 5,
    "documents": 5,
    "shell": 6,
    "tavtool": 6,
}
# The shell's state: the layers below take what they need of it as arguments.
SHELL_STATE = "shell/exam_state.h"
# Fixed arrows that must never be drawn, with the reason shown.
FORBIDDEN = {
    ("tavtool", "shell"): "tavtool shares the system's modules, never the shell's",
    ("database", "textui"): "the database reports what happened and shows no dialog",
}


# The folders whose subfolders are backends, with what a backend of each may include.
BACKEND_SEAMS = {
    "platform": ("platform", "common"),
    "documents": ("documents", "common"),
}


def folder_of(path):
    """The folder a file belongs to: platform/X or documents/X for a backend's files, else
    the top folder."""
    parts = path.split("/")
    if len(parts) == 1:
        return None
    if parts[0] in BACKEND_SEAMS and len(parts) > 2:
        return parts[0] + "/" + parts[1]
    return parts[0]


def is_backend(folder):
    return "/" in folder


def source_files(root):
    for top in sorted(os.listdir(root)):
        if top.startswith(".") or top in NOT_SYSTEM or not os.path.isdir(os.path.join(root, top)):
            continue
        for directory, subdirs, files in os.walk(os.path.join(root, top)):
            subdirs.sort()
            for name in sorted(files):
                if name.endswith(SOURCE_SUFFIXES):
                    yield os.path.relpath(os.path.join(directory, name), root).replace(os.sep, "/")


def resolve(root, including, target):
    """The included file relative to the root, or None for one outside the tree (generated)."""
    for candidate in (target, os.path.join(os.path.dirname(including), target)):
        candidate = os.path.normpath(candidate).replace(os.sep, "/")
        if os.path.isfile(os.path.join(root, candidate)):
            return candidate
    return None


def include_arrows(root):
    """Every arrow between two folders, with the (file, included file) pairs that draw it."""
    arrows = defaultdict(list)
    for path in source_files(root):
        with open(os.path.join(root, path), encoding="utf-8", errors="replace") as source:
            for line in source:
                match = INCLUDE.match(line)
                if not match:
                    continue
                target = resolve(root, path, match.group(1))
                if target is None:
                    continue
                start, end = folder_of(path), folder_of(target)
                if start and end and start != end:
                    arrows[(start, end)].append((path, target))
    return arrows


def read_known(path):
    """The arrows listed as known violations: "from -> to", # starts a comment."""
    known = set()
    if not path:
        return known
    with open(path, encoding="utf-8") as listing:
        for number, line in enumerate(listing, 1):
            line = line.split("#", 1)[0].strip()
            if not line:
                continue
            start, arrow, end = line.partition("->")
            if not arrow or not start.strip() or not end.strip():
                sys.exit(f"{path}:{number}: expected 'from -> to', got {line!r}")
            known.add((start.strip(), end.strip()))
    return known


def floor_of(folder):
    return FLOORS.get(folder.split("/")[0])


def rule_broken(start, end, files):
    """Why the arrow from start to end breaks the layering, or None."""
    if any(target == SHELL_STATE for _, target in files):
        return "the shell's state stays in the shell: the layers below take arguments"
    if (start, end) in FORBIDDEN:
        return FORBIDDEN[(start, end)]
    if start == "common":
        return "common/ is the ground and includes nothing above it"
    if is_backend(start) and is_backend(end):
        return "a backend never includes another backend"
    if is_backend(start) and end not in BACKEND_SEAMS[start.split("/")[0]]:
        seam = start.split("/")[0]
        return f"a backend of {seam}/ includes only " + " and ".join(
            f"{folder}/" for folder in BACKEND_SEAMS[seam])
    if is_backend(end) and not is_backend(start):
        if any(os.path.basename(path) != "main.cpp" for path, _ in files):
            return "only a program's main.cpp includes a backend's header"
        return None
    if is_backend(start) or floor_of(start) is None or floor_of(end) is None:
        return None
    if floor_of(end) >= floor_of(start):
        return (f"{start}/ (floor {floor_of(start)}) includes only folders on lower floors, "
                f"and {end}/ stands on floor {floor_of(end)}")
    return None


def unplaced(root):
    """The folders of the system's code that stand on no floor."""
    folders = {folder_of(path) for path in source_files(root)}
    return sorted(f for f in folders if f and floor_of(f) is None)


def cycles(graph):
    """The strongly connected groups of more than one folder (Tarjan's algorithm)."""
    index, low, stack, on_stack, groups = {}, {}, [], set(), []

    def visit(node):
        index[node] = low[node] = len(index)
        stack.append(node)
        on_stack.add(node)
        for successor in sorted(graph[node]):
            if successor not in index:
                visit(successor)
                low[node] = min(low[node], low[successor])
            elif successor in on_stack:
                low[node] = min(low[node], index[successor])
        if low[node] == index[node]:
            group = []
            while True:
                member = stack.pop()
                on_stack.discard(member)
                group.append(member)
                if member == node:
                    break
            if len(group) > 1:
                groups.append(sorted(group))

    for node in sorted(graph):
        if node not in index:
            visit(node)
    return groups


def check(root, known):
    arrows = include_arrows(root)
    findings = []

    def show(start, end):
        files = arrows[(start, end)]
        sample = ", ".join(f"{path} includes {target}" for path, target in files[:3])
        more = f" and {len(files) - 3} more" if len(files) > 3 else ""
        return f"{start} -> {end} ({sample}{more})"

    for folder in unplaced(root):
        findings.append(f"{folder}/ stands on no floor: add it to FLOORS in its place")
    for start, end in sorted(known - set(arrows)):
        findings.append(f"{start} -> {end} is listed as a known violation but no longer "
                        f"exists: remove its line")
    live = {arrow: files for arrow, files in arrows.items() if arrow not in known}
    for (start, end), files in sorted(live.items()):
        reason = rule_broken(start, end, files)
        if reason:
            findings.append(f"{show(start, end)}: {reason}")
    graph = defaultdict(set)
    for start, end in live:
        graph[start].add(end)
        graph.setdefault(end, set())
    for group in cycles(graph):
        inside = [arrow for arrow in sorted(live) if arrow[0] in group and arrow[1] in group]
        findings.append("folders that include each other: " + ", ".join(group) + "\n    " +
                        "\n    ".join(show(start, end) for start, end in inside))
    return findings


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--root", default=os.path.dirname(here), help="the source tree")
    parser.add_argument("--known", default=os.path.join(here, "known-include-violations.txt"),
                        help="the known violations still being removed ('' for none)")
    options = parser.parse_args()
    findings = check(options.root, read_known(options.known))
    for finding in findings:
        print("include check: " + finding)
    if findings:
        return 1
    print("include check: the folders' includes keep the layering")
    return 0


if __name__ == "__main__":
    sys.exit(main())
