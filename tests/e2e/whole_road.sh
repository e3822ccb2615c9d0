#!/bin/bash
# The whole road of one examination through the real programs: tavmain in tmux at 80x25,
# mab in a window on a private Xvfb driven by xdotool (see whole_road.py).
# Arguments: the stand-in portrait writer. Environment: TAV_STAGE_DIR, TAV_LSAN_SUPP.
set -u
HERE=$(cd "$(dirname "$0")" && pwd)
WORK=$(mktemp -d)
trap 'StopXvfb; rm -rf "$WORK"' EXIT
. "$HERE/mab_xvfb.sh"
StartXvfb
/usr/bin/python3 "$HERE/whole_road.py" "$(realpath "$1")"
