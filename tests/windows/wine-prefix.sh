#!/bin/sh
# Sets up the wine prefix of a test run once, and keeps its server running until the run's
# last test stops it. Arguments: start or stop.
: "${TAV_WINEPREFIX:?}"
export WINEPREFIX="$TAV_WINEPREFIX" WINEDEBUG=-all
# No .NET or HTML engine: a new prefix would otherwise offer to install them.
export WINEDLLOVERRIDES="mscoree,mshtml="
case "$1" in
start)
    mkdir -p "$WINEPREFIX"
    # A server already running is told to persist; either way none holds our output open.
    wineserver -p </dev/null >/dev/null 2>&1 || true
    wineboot -i >/dev/null 2>&1 || { echo "wineboot failed"; exit 1; }
    ;;
stop)
    wineserver -k 2>/dev/null
    exit 0
    ;;
esac
