#!/bin/bash
# A whole examination with both Windows programs under wine: tavmain.exe on its console in
# tmux, mab.exe in a window on a private Xvfb. Environment: TAV_STAGE_DIR (the programs as
# scripts that run them under wine), TAV_WINEPREFIX.
set -u
HERE=$(cd "$(dirname "$0")" && pwd)
WORK=$(mktemp -d)
trap 'StopXvfb; rm -rf "$WORK"' EXIT
. "$HERE/../e2e/mab_xvfb.sh"
StartXvfb
/usr/bin/python3 "$HERE/whole_examination.py"
