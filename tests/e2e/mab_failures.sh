#!/bin/bash
# The real mab where it cannot do its work: no display, a damaged or missing portrait, a
# "tav.dat" it cannot create. Each ends with its console message and leaves "tav.dat" as it
# should.
# Arguments: the mab program, the stand-in portrait writer, a folder for the screenshots.
set -u
MAB=$(realpath "$1") WRITER=$(realpath "$2")
HERE=$(cd "$(dirname "$0")" && pwd)
. "$HERE/mab_xvfb.sh"
UseMabWorkFolder
Fail() { echo "FAIL: $*"; exit 1; }

# Runs mab in a fresh folder $1 (made by the caller) and waits for its end.
RunMab() {
    (cd "$1" && exec "$MAB" >stdout 2>stderr) &
    MAB_PID=$!
    WaitForExit "$MAB_PID" 30 || Fail "mab in $1 did not end"
    MAB_PID=
}
Expect() { # folder, console text, exit code
    # Byte for byte: the message and its line end.
    printf '%s\n' "$2" | cmp -s - "$1/stdout" ||
        Fail "$1: console shows '$(od -An -c "$1/stdout")', not '$2'"
    [ "$EXIT_CODE" = "$3" ] || Fail "$1: exit code $EXIT_CODE, not $3"
}

# No display at all: the graphics cannot start, an earlier tav.dat stays as it was. (SDL
# is told to use X, which has no display here, rather than fall back to drawing nowhere.)
mkdir "$WORK/nodisplay" && printf 'earlier' >"$WORK/nodisplay/tav.dat"
(unset DISPLAY WAYLAND_DISPLAY; export SDL_VIDEODRIVER=x11; RunMab "$WORK/nodisplay"; Expect "$WORK/nodisplay" " no grsuccess" 0) || exit 1
[ "$(cat "$WORK/nodisplay/tav.dat")" = earlier ] || Fail "tav.dat touched without a display"

StartXvfb

# A damaged portrait of series 3 (r35.pcx cut short): mab stops before the first series,
# with nothing chosen and nothing to press.
mkdir "$WORK/missing" && (cd "$WORK/missing" && "$WRITER" && truncate -s 200 r35.pcx) ||
    Fail "portraits"
RunMab "$WORK/missing"
Expect "$WORK/missing" " Нет файла" 0
printf 'ФАЙЛ ПОРТРЕТА r35.pcx: НЕ ЧИТАЕТСЯ ИЛИ ОБРЕЗАН\n' | cmp -s - "$WORK/missing/stderr" ||
    Fail "the damaged portrait named as '$(cat "$WORK/missing/stderr")'"
[ -f "$WORK/missing/tav.dat" ] && [ ! -s "$WORK/missing/tav.dat" ] || Fail "tav.dat is not empty"

# Portraits of series 1 only: the first missing one, r21.pcx, is named.
mkdir "$WORK/series1" && (cd "$WORK/series1" && "$WRITER" && rm r2?.pcx) || Fail "portraits"
RunMab "$WORK/series1"
Expect "$WORK/series1" " Нет файла" 0
printf 'ФАЙЛ ПОРТРЕТА r21.pcx: НЕТ ФАЙЛА\n' | cmp -s - "$WORK/series1/stderr" ||
    Fail "the missing portrait named as '$(cat "$WORK/series1/stderr")'"

# tav.dat that cannot be created: the run-time's report with the system's code.
mkdir -p "$WORK/nofile/tav.dat" && (cd "$WORK/nofile" && "$WRITER") || Fail "portraits"
RunMab "$WORK/nofile"
Expect "$WORK/nofile" "Runtime error 21" 21
echo "PASS"
