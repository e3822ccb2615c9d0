#!/bin/bash
# tavmain.exe under wine in tmux: "2" in the formula window writes tav.pdf and prints the sheet
# on the default printer, a stand-in whose scheduler keeps the job. Environment: TAV_STAGE_DIR
# (the programs as scripts that run them under wine). Returns 77 where the scheduler or the
# PostScript tools are missing.
set -u
HERE=$(cd "$(dirname "$0")" && pwd)
WORK=$(mktemp -d)
. "$HERE/stand_in_printer.sh"
StandInPrinterMissing && exit 77
stop() {
    WINEPREFIX="$TAV_WINEPREFIX" wineserver -k 2>/dev/null
    StopStandInPrinter
    rm -rf "$WORK"
}
trap stop EXIT
StartStandInPrinter "$WORK/scheduler" || exit 1
# A prefix made while the scheduler answers takes its printer as Windows' default.
export TAV_WINEPREFIX="$WORK/prefix"
mkdir -p "$TAV_WINEPREFIX"
WINEPREFIX="$TAV_WINEPREFIX" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml=" \
    wineboot -i >/dev/null 2>&1 || { echo "wineboot failed"; exit 1; }
/usr/bin/python3 "$HERE/sheet_print_shell.py"
