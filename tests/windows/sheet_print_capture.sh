#!/bin/sh
# The formula window's sheet on Windows, printed under wine to a stand-in printer (a private
# CUPS scheduler whose one printer, the default, keeps every job in a file): tav.pdf is written,
# and the page wine's PostScript driver made of the GDI drawing reads back with the same words
# and the same squares. Arguments: print_sheet.exe, the folder of the fonts, a work folder.
# Returns 77 where the scheduler or the PostScript tools are missing.
set -eu
program=$1
fonts=$2
work=$3/sheet-print-capture
HERE=$(cd "$(dirname "$0")" && pwd)
. "$HERE/stand_in_printer.sh"
StandInPrinterMissing && exit 77

export WINEPREFIX="${TAV_WINEPREFIX:-$work}-sheet-printer" WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree,mshtml="
stop() {
    wineserver -k 2>/dev/null || true
    StopStandInPrinter
    # The prefixes are made for this test alone, and large.
    rm -rf "$WINEPREFIX" "$WINEPREFIX-none"
}
trap stop EXIT
trap 'exit 1' HUP INT PIPE TERM
rm -rf "$work"
mkdir -p "$work/program" "$work/folder"

# No printer at all (a prefix made while no scheduler answers): tav.pdf is written and kept,
# and the failure is the printer's, told as no default printer (SheetFailure::Printer 6,
# PrintFault::NoDefaultPrinter 4).
mkdir -p "$work/none/program" "$work/none/folder"
cp "$program" "$work/none/program/"
cp -r "$fonts" "$work/none/program/fonts"
/usr/bin/python3 "$HERE/sheet_print_check.py" base "$work/none/folder/tav.BAZ"
(
    export CUPS_SERVER="$work/none/no-scheduler.sock" WINEPREFIX="$WINEPREFIX-none"
    rm -rf "$WINEPREFIX" && mkdir -p "$WINEPREFIX"
    wineboot -i >/dev/null 2>&1 || { echo "wineboot failed"; exit 1; }
    code=0
    (cd "$work/none/folder" && wine "$work/none/program/$(basename "$program")" </dev/null \
        >"$work/none/print.out" 2>/dev/null) || code=$?
    wineserver -k 2>/dev/null || true
    outcome=$(tr -d '\r' <"$work/none/print.out")
    case "$outcome" in
    "failure 6 code "*" fault 4") ;;
    *) echo "FAIL: without a printer the outcome is '$outcome' (exit $code)"; exit 1 ;;
    esac
    [ "$code" -eq 1 ] || { echo "FAIL: without a printer the exit is $code"; exit 1; }
    head -c 5 "$work/none/folder/tav.pdf" | grep -q '%PDF-' ||
        { echo "FAIL: without a printer tav.pdf was not kept"; exit 1; }
) || exit 1

StartStandInPrinter "$work/scheduler" || exit 1

rm -rf "$WINEPREFIX"
mkdir -p "$WINEPREFIX"
wineboot -i >/dev/null 2>&1 || { echo "wineboot failed"; exit 1; }

# The program with its fonts beside it, as installed; two examinations of one subject.
cp "$program" "$work/program/"
cp -r "$fonts" "$work/program/fonts"
/usr/bin/python3 "$HERE/sheet_print_check.py" base "$work/folder/tav.BAZ"

code=0
(cd "$work/folder" && wine "$work/program/$(basename "$program")" </dev/null >"$work/print.out" 2>&1) ||
    code=$?
if [ "$code" -ne 0 ]; then
    echo "FAIL: the sheet was not printed ($code)"
    cat "$work/print.out"
    exit 1
fi
WaitFor 60 test -s "$STAND_IN_JOB" || { echo "FAIL: no job reached the stand-in printer"; exit 1; }
ps2pdf "$STAND_IN_JOB" "$work/job.pdf"
/usr/bin/python3 "$HERE/sheet_print_check.py" check "$work/folder/tav.pdf" "$work/job.pdf" "$work"
