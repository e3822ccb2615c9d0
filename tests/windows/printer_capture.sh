#!/bin/sh
# The Windows printer under wine with a stand-in printer: a private CUPS scheduler whose one
# printer, the default, hands every job to a backend that keeps it in a file. wine takes that
# printer as Windows' default and prints to it through its PostScript driver; the text is read
# back from the PostScript page by page. Arguments: print_text.exe and a work folder.
# Returns 77 where the scheduler or the PostScript tools are missing.
set -eu
program=$1
work=$2/printer-capture
for tool in cupsd lpadmin lpstat wine wineboot wineserver ps2pdf pdftotext pdfinfo iconv; do
    if ! command -v "$tool" >/dev/null; then
        echo "SKIPPED: the stand-in printer needs $tool (packages cups-daemon, ghostscript, poppler-utils)"
        exit 77
    fi
done
if [ ! -d /usr/share/cups/mime ]; then
    echo "SKIPPED: the stand-in printer needs the scheduler's types (package cups-daemon)"
    exit 77
fi

rm -rf "$work"
mkdir -p "$work/conf" "$work/spool" "$work/cache" "$work/state" "$work/log" "$work/out" \
    "$work/bin/backend"
chmod 700 "$work/spool"
chmod 777 "$work/out"
for part in filter daemon notifier monitor cgi-bin driver; do
    [ -e "/usr/lib/cups/$part" ] && ln -s "/usr/lib/cups/$part" "$work/bin/$part"
done
socket=$work/cups.sock
cat >"$work/conf/cupsd.conf" <<CONF
Listen $socket
LogLevel info
WebInterface No
Browsing No
<Location />
  Order allow,deny
  Allow all
</Location>
<Policy default>
  <Limit All>
    Order deny,allow
  </Limit>
</Policy>
CONF
cat >"$work/conf/cups-files.conf" <<CONF
ServerRoot $work/conf
ServerBin $work/bin
DataDir /usr/share/cups
RequestRoot $work/spool
TempDir $work/spool
CacheDir $work/cache
StateDir $work/state
ErrorLog $work/log/error_log
AccessLog $work/log/access_log
PageLog $work/log/page_log
CONF
# The backend: capture:PATH, each job's data written whole to PATH.
cat >"$work/bin/backend/capture" <<'BACKEND'
#!/bin/sh
[ $# -eq 0 ] && { echo 'file capture "Unknown" "Captured jobs"'; exit 0; }
out=${DEVICE_URI#capture:}
if [ $# -ge 6 ]; then cat "$6"; else cat; fi >"$out.part" && mv "$out.part" "$out"
BACKEND
chmod 700 "$work/bin/backend/capture"

export CUPS_SERVER="$socket"
export WINEPREFIX="${TAV_WINEPREFIX:-$work}-printer" WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree,mshtml="
cupsd -f -c "$work/conf/cupsd.conf" -s "$work/conf/cups-files.conf" </dev/null \
    >"$work/log/cupsd.out" 2>&1 &
cupsd_pid=$!
stop() {
    wineserver -k 2>/dev/null || true
    kill "$cupsd_pid" 2>/dev/null || true
    wait "$cupsd_pid" 2>/dev/null || true
}
trap stop EXIT
trap 'exit 1' HUP INT PIPE TERM

# Waits up to $1 seconds for the command that follows to succeed.
wait_for() {
    limit=$1
    shift
    i=0
    while ! "$@" >/dev/null 2>&1; do
        i=$((i + 1))
        [ "$i" -le $((limit * 10)) ] || return 1
        sleep 0.1
    done
}
wait_for 30 lpstat -r || { echo "the scheduler did not start"; cat "$work/log/cupsd.out"; exit 1; }
lpadmin -p stand-in -E -v "capture:$work/out/job.ps" -m raw 2>/dev/null
lpadmin -d stand-in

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
wine "$program" "Z:$fixture" </dev/null >"$work/log/print.out" 2>&1 || code=$?
if [ "$code" -ne 0 ]; then
    echo "FAIL: the printer answered $code"
    cat "$work/log/print.out"
    exit 1
fi
wait_for 60 test -s "$work/out/job.ps" || { echo "FAIL: no job reached the stand-in printer"; exit 1; }

ps2pdf "$work/out/job.ps" "$work/out/job.pdf"
pages=$(pdfinfo "$work/out/job.pdf" 2>/dev/null | sed -n 's/^Pages: *//p')
page_text() { pdftotext -f "$1" -l "$1" -layout "$work/out/job.pdf" - | sed 's/^ *//; s/ *$//' | grep -v '^$' | tr -d '\f'; }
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
