#!/bin/bash
# The real mab in an Xvfb window, driven through both rounds by xdotool: the first series
# on the screen with its labels, a refused End with the error screen and its pause, every
# series in turn, and "tav.dat" as chosen.
# Arguments: the mab program, the stand-in portrait writer, a folder for the screenshots.
set -u
MAB=$(realpath "$1") WRITER=$(realpath "$2") OUT=$(realpath "$3")
HERE=$(cd "$(dirname "$0")" && pwd)
. "$HERE/mab_xvfb.sh"
UseMabWorkFolder
Fail() { echo "FAIL: $*"; echo "--- mab output:"; cat "$WORK/stdout" "$WORK/stderr" 2>/dev/null; exit 1; }
Screen() { /usr/bin/python3 "$HERE/mab_screen.py" wait "$DISPLAY" "$WINDOW" "$@" || Fail "screen $1"; }

StartXvfb
cd "$WORK" && "$WRITER" || Fail "cannot write the portraits"
cp "$MAB" ./mab
./mab >"$WORK/stdout" 2>"$WORK/stderr" &
MAB_PID=$!
WINDOW=$(WaitForWindow mab 20) || Fail "no mab window"
# With no window manager to make it full-screen, the test gives the window the screen.
xdotool windowmove "$WINDOW" 0 0 windowsize "$WINDOW" 1024 768 windowfocus "$WINDOW"

Screen main:1 20 "$OUT/mab_first_series.png"
# End with nothing marked: the error screen, then the same series after the pause.
xdotool key End
Screen error 10 "$OUT/mab_error_screen.png"
Screen main:1 15

# Liked, disliked, liked, disliked along the first row, then End.
MARK_FOUR="space Right space space Right space Right space space End"
for series in 1 2 3 4 5 6; do
    xdotool key $MARK_FOUR
    if [ "$series" -lt 6 ]; then Screen "main:$((series + 1))" 20; fi
done
Screen comparative:1 20 "$OUT/mab_comparative.png"
for series in 1 2 3 4 5 6; do
    xdotool key $MARK_FOUR
    if [ "$series" -lt 6 ]; then Screen "comparative:$((series + 1))" 20; fi
done
WaitForExit "$MAB_PID" 20 || Fail "mab did not end after the last series"
MAB_PID=
[ "$EXIT_CODE" = 0 ] || Fail "exit code $EXIT_CODE"
[ ! -s "$WORK/stdout" ] || Fail "unexpected console output: $(cat "$WORK/stdout")"

# Main round: positions 1 and 3 liked, 2 and 4 disliked; comparative: 5 and 7 liked, 6 and 8.
EXPECTED="0100020001000200020001000200010002000100020001000100020001000200"
EXPECTED+="0200010002000100010002000100020001000200010002000200010002000100"
ACTUAL=$(od -An -v -tx1 tav.dat | tr -d ' \n')
[ "$ACTUAL" = "$EXPECTED" ] || Fail "tav.dat holds $ACTUAL"
echo "PASS"
