#!/bin/sh
# Runs a Windows program under wine in the prefix of the Windows build, quietly.
# The tests' prefix wins over one the environment may name.
export WINEPREFIX="${TAV_WINEPREFIX:-${WINEPREFIX:-${TMPDIR:-/tmp}/tav-wine-$(id -u)}}"
export WINEDEBUG=-all
# No .NET or HTML engine: a new prefix would otherwise offer to install them.
export WINEDLLOVERRIDES="mscoree,mshtml="
exec wine "$@"
