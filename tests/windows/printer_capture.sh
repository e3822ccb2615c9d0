#!/bin/sh
# The Windows printer under wine with a stand-in printer: a private CUPS scheduler whose one
# printer, the default, hands every job to a backend that keeps it in a file. wine takes that
# printer as Windows' default and prints to it through its PostScript driver; the text is read
# back from the PostScript page by page. Arguments: print_text.exe and a work folder.
# Returns 77 where the scheduler or the PostScript tools are missing.
set -eu
program=$1
work=$2/printer-capture
HERE=$(cd "$(dirname "$0")" && pwd)
. "$HERE/stand_in_printer.sh"
StandInPrinterMissing && exit 77

export WINEPREFIX="${TAV_WINEPREFIX:-$work}-printer" WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree,mshtml="
stop() {
    wineserver -k 2>/dev/null || true
    StopStandInPrinter
}
trap stop EXIT
trap 'exit 1' HUP INT PIPE TERM
mkdir -p "$work"
StartStandInPrinter "$work/scheduler" || exit 1

rm -rf "$WINEPREFIX"
mkdir -p "$WINEPREFIX"
wineboot -i >/dev/null 2>&1 || { echo "wineboot failed"; exit 1; }

# 61 numbered lines, then a form feed: the 61st line opens page 2 and the form feed page 3.
fixture=$work/text.txt
{
    n=1
    while [ "$n" -le 61 ]; do
        printf 'Строка %s: ПЕЧАТЬ проверка\r\n' "$n"
        n=$((n + 1))
    done
    printf '\014Последняя страница\r\n'
} | iconv -f UTF-8 -t CP866 >"$fixture"

failed=0
code=0
wine "$program" "Z:$fixture" </dev/null >"$work/print.out" 2>&1 || code=$?
if [ "$code" -ne 0 ]; then
    echo "FAIL: the printer answered $code"
    cat "$work/print.out"
    exit 1
fi
WaitFor 60 test -s "$STAND_IN_JOB" || { echo "FAIL: no job reached the stand-in printer"; exit 1; }

ps2pdf "$STAND_IN_JOB" "$work/job.pdf"
pages=$(pdfinfo "$work/job.pdf" 2>/dev/null | sed -n 's/^Pages: *//p')
page_text() { pdftotext -f "$1" -l "$1" -layout "$work/job.pdf" - | sed 's/^ *//; s/ *$//' | grep -v '^$' | tr -d '\f'; }
expect() {
    if [ "$1" != "$2" ]; then
        echo "FAIL: $3"
        echo "expected:"; echo "$2"
        echo "got:"; echo "$1"
        failed=1
    fi
}
expect "$pages" 3 "the pages printed"
first=$(n=1; while [ "$n" -le 60 ]; do echo "Строка $n: ПЕЧАТЬ проверка"; n=$((n + 1)); done)
expect "$(page_text 1)" "$first" "page 1: lines 1 to 60 in order, Cyrillic as printed"
expect "$(page_text 2)" "Строка 61: ПЕЧАТЬ проверка" "page 2: the 61st line alone"
expect "$(page_text 3)" "Последняя страница" "page 3: the text after the form feed"
[ "$failed" -eq 0 ] && echo "PASS: three pages captured from the stand-in printer"
exit "$failed"
