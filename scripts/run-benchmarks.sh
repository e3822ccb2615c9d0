#!/usr/bin/env bash
# Runs every benchmark program of a build, then the comparison scripts in bench/.
set -euo pipefail
build=${1:-build/bench}
root=$(cd "$(dirname "$0")/.." && pwd)
status=0
for program in "$build"/bench/*; do
    [ -x "$program" ] && [ -f "$program" ] || continue
    echo "== $(basename "$program")"
    "$program" --benchmark_counters_tabular=true || status=1
done
for script in "$root"/bench/*.sh "$root"/bench/*.py; do
    [ -f "$script" ] || continue
    echo "== $(basename "$script")"
    case "$script" in
    *.py) /usr/bin/python3 "$script" "$build" || status=1 ;;
    *) bash "$script" "$build" || status=1 ;;
    esac
done
exit $status
