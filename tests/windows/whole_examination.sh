#!/bin/bash
# A whole examination with both Windows programs under wine: tavmain.exe on its console in
# tmux, mab.exe in a window on a private Xvfb, the report printed to a stand-in printer where
# its scheduler is installed. Environment: TAV_STAGE_DIR (the programs as scripts that run
# them under wine), TAV_WINEPREFIX.
set -u
HERE=$(cd "$(dirname "$0")" && pwd)
WORK=$(mktemp -d)
. "$HERE/../e2e/mab_xvfb.sh"
. "$HERE/stand_in_printer.sh"
stop() {
    [ -n "${STAND_IN_JOB:-}" ] && WINEPREFIX="$TAV_WINEPREFIX" wineserver -k 2>/dev/null
    StopStandInPrinter
    StopXvfb
    rm -rf "$WORK"
}
trap stop EXIT
StartXvfb
if StandInPrinterMissing; then
    echo "the report goes to no printer"
else
    StartStandInPrinter "$WORK/scheduler" || exit 1
    # A prefix made while the scheduler answers takes its printer as Windows' default.
    export TAV_WINEPREFIX="$WORK/prefix"
    mkdir -p "$TAV_WINEPREFIX"
    WINEPREFIX="$TAV_WINEPREFIX" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml=" \
        wineboot -i >/dev/null 2>&1 || { echo "wineboot failed"; exit 1; }
fi
/usr/bin/python3 "$HERE/whole_examination.py"
