#!/bin/sh
# Runs a Windows program under wine in the prefix of the Windows build, quietly.
: "${WINEPREFIX:=${TAV_WINEPREFIX:-${TMPDIR:-/tmp}/tav-wine-$(id -u)}}"
export WINEPREFIX
export WINEDEBUG=-all
exec wine "$@"
