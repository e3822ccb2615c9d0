#!/usr/bin/env bash
# The same commit built twice in two places gives the same Windows programs, zip and installer,
# byte for byte: a second copy of this tree (its commit cloned, its uncommitted files laid over
# it) is built as make windows builds the programs, without the tests, and compared with the
# build under test. Arguments: the build under test, a folder for the second copy.
set -euo pipefail
[ "$#" -eq 2 ] || { echo "usage: $0 BUILD_DIR WORK_DIR" >&2; exit 2; }
built=$1
work=$2
top=$(cd "$(dirname "$0")/../.." && pwd)
if ! git -C "$top" rev-parse --verify -q HEAD >/dev/null; then
    echo "SKIP: the source tree is not a git checkout"
    exit 77
fi
version=$(sed -n 's/^project(tav VERSION \([0-9.]*\).*/\1/p' "$top/CMakeLists.txt")
setup=tav-setup-$version.exe
if [ ! -f "$built/$setup" ]; then
    echo "SKIP: no installer in $built (makensis, of the package nsis, is missing)"
    exit 77
fi

rm -rf "$work"
mkdir -p "$work"
copy=$work/tav
git clone -q --no-checkout "$top" "$copy"
git -C "$copy" checkout -q --detach "$(git -C "$top" rev-parse HEAD)"
(cd "$top" && git ls-files -z --cached --others --exclude-standard |
    xargs -0 sh -c 'for f; do [ -e "$f" ] && printf "%s\0" "$f"; done' sh |
    tar --null -T - -cf -) | tar -xf - -C "$copy"
(cd "$top" && git ls-files -z --deleted) | (cd "$copy" && xargs -0 -r rm -f --)

jobs=${TAV_JOBS:-4}
(cd "$copy" && cmake --preset windows -DTAV_TESTS=OFF >"$work/configure.log" 2>&1 &&
    cmake --build --preset windows -j "$jobs" >"$work/build.log" 2>&1) || {
    tail -n 40 "$work/configure.log" "$work/build.log" 2>/dev/null
    echo "the second build failed"
    exit 1
}

failed=0
for file in stage/tavmain.exe stage/mab.exe stage/tavtool.exe tav-windows.zip "$setup"; do
    if cmp -s "$built/$file" "$copy/build/windows/$file"; then
        echo "same bytes: $file ($(sha256sum <"$built/$file" | cut -c1-16))"
    else
        echo "DIFFERENT: $file"
        cmp -l "$built/$file" "$copy/build/windows/$file" | head -n 8 || true
        failed=1
    fi
done
[ "$failed" -eq 0 ] && rm -rf "$work"
exit "$failed"
