# A stand-in printer for wine, to be sourced: a private CUPS scheduler on a Unix socket whose
# one printer, the default, hands every job to a backend that keeps it in a file. wine takes
# that printer as Windows' default in a prefix made while CUPS_SERVER points at it.

# Says what is missing and answers true when the stand-in cannot be set up here.
StandInPrinterMissing() {
    for tool in cupsd lpadmin lpstat wine wineboot wineserver ps2pdf pdftotext pdfinfo iconv; do
        if ! command -v "$tool" >/dev/null; then
            echo "SKIPPED: the stand-in printer needs $tool (packages cups-daemon, ghostscript, poppler-utils)"
            return 0
        fi
    done
    if [ ! -f "$TheTestsFont" ]; then
        echo "SKIPPED: the stand-in printer needs $TheTestsFont (package fonts-dejavu-core)"
        return 0
    fi
    if [ ! -d /usr/share/cups/mime ]; then
        echo "SKIPPED: the stand-in printer needs the scheduler's types (package cups-daemon)"
        return 0
    fi
    return 1
}

# Waits up to $1 seconds for the command that follows to succeed.
WaitFor() {
    limit=$1
    shift
    i=0
    while ! "$@" >/dev/null 2>&1; do
        i=$((i + 1))
        [ "$i" -le $((limit * 10)) ] || return 1
        sleep 0.1
    done
}

# The printed text is read back from the glyphs of the font the page was set in, so the
# page's font must not depend on the fonts a machine happens to have (with Liberation Mono
# in place of Courier New, say, every "-" comes back as a soft hyphen). Wine is shown only
# DejaVu Sans Mono, which the tests install, and Courier New is named as it.
TheTestsFont=/usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf
# The system's rules are kept, but not the folders of fonts, the user's included.
UseTheTestsFont() {
    mkdir -p "$1/fontconfig-cache"
    {
        echo '<?xml version="1.0"?>'
        echo '<!DOCTYPE fontconfig SYSTEM "fonts.dtd">'
        echo '<fontconfig>'
        for rule in /etc/fonts/conf.d/*.conf; do
            case "$rule" in */50-user.conf) ;; *) echo "  <include>$rule</include>" ;; esac
        done
        echo "  <dir>${TheTestsFont%/*}</dir>"
        echo "  <cachedir>$1/fontconfig-cache</cachedir>"
        echo '  <alias binding="same"><family>Courier New</family><prefer><family>DejaVu Sans Mono</family></prefer></alias>'
        echo '</fontconfig>'
    } >"$1/fonts.conf"
    export FONTCONFIG_FILE="$1/fonts.conf"
}

# Starts the scheduler in folder $1 and makes the printer; STAND_IN_JOB names the file a
# finished job lands in, CUPS_SERVER the scheduler's socket.
StartStandInPrinter() {
    standin=$1
    rm -rf "$standin"
    mkdir -p "$standin/conf" "$standin/spool" "$standin/cache" "$standin/state" \
        "$standin/log" "$standin/out" "$standin/bin/backend"
    chmod 700 "$standin/spool"
    chmod 777 "$standin/out"
    # The scheduler's socket in a short folder of its own: a socket's path has at most 107
    # bytes, and the work folder may lie deep.
    standin_socket=$(mktemp -d "${TMPDIR:-/tmp}/tav-cups.XXXXXX")/cups.sock
    for part in filter daemon notifier monitor cgi-bin driver; do
        [ -e "/usr/lib/cups/$part" ] && ln -s "/usr/lib/cups/$part" "$standin/bin/$part"
    done
    cat >"$standin/conf/cupsd.conf" <<CONF
Listen $standin_socket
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
    cat >"$standin/conf/cups-files.conf" <<CONF
ServerRoot $standin/conf
ServerBin $standin/bin
DataDir /usr/share/cups
RequestRoot $standin/spool
TempDir $standin/spool
CacheDir $standin/cache
StateDir $standin/state
ErrorLog $standin/log/error_log
AccessLog $standin/log/access_log
PageLog $standin/log/page_log
CONF
    # The backend: capture:PATH, each job's data written whole to PATH.
    cat >"$standin/bin/backend/capture" <<'BACKEND'
#!/bin/sh
[ $# -eq 0 ] && { echo 'file capture "Unknown" "Captured jobs"'; exit 0; }
out=${DEVICE_URI#capture:}
if [ $# -ge 6 ]; then cat "$6"; else cat; fi >"$out.part" && mv "$out.part" "$out"
BACKEND
    chmod 700 "$standin/bin/backend/capture"
    UseTheTestsFont "$standin"
    export CUPS_SERVER="$standin_socket"
    export STAND_IN_JOB="$standin/out/job.ps"
    cupsd -f -c "$standin/conf/cupsd.conf" -s "$standin/conf/cups-files.conf" </dev/null \
        >"$standin/log/cupsd.out" 2>&1 &
    standin_pid=$!
    WaitFor 30 lpstat -r || { echo "the scheduler did not start"; cat "$standin/log/cupsd.out"; return 1; }
    # A scheduler that answers may still refuse a new printer for a moment on a busy machine.
    WaitFor 30 MakeStandInPrinter || {
        echo "the scheduler made no printer:"; MakeStandInPrinter; cat "$standin/log/error_log"; return 1
    }
}

MakeStandInPrinter() {
    lpadmin -p stand-in -E -v "capture:$STAND_IN_JOB" -m raw 2>&1 | grep -v 'deprecated' >&2
    lpadmin -d stand-in && lpstat -d | grep -q stand-in
}

StopStandInPrinter() {
    if [ -n "${standin_pid:-}" ]; then
        kill "$standin_pid" 2>/dev/null || true
        wait "$standin_pid" 2>/dev/null || true
        standin_pid=
    fi
    [ -n "${standin_socket:-}" ] && rm -rf "${standin_socket%/*}"
    standin_socket=
}
