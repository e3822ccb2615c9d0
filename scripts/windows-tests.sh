#!/usr/bin/env bash
# The Windows build and its tests under wine, where mingw-w64 and wine are installed; a
# visible notice where they are not. Argument: the number of parallel jobs.
set -euo pipefail
cd "$(dirname "$0")/.."
jobs=${1:-$(nproc)}
if ! command -v x86_64-w64-mingw32-g++-posix >/dev/null || ! command -v wine >/dev/null; then
    echo "SKIPPED: the Windows build and its tests (mingw-w64 or wine is not installed)"
    exit 0
fi
cmake --preset windows >/dev/null
cmake --build --preset windows -j "$jobs"
ctest --preset windows -j "$jobs"
