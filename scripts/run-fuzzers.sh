#!/usr/bin/env bash
# Runs every fuzz target for a bounded time over its corpus; stops at the first finding.
# Usage: scripts/run-fuzzers.sh BUILD_DIR SECONDS [NAME...]
set -euo pipefail
build=$(realpath "$1")
seconds=$2
shift 2
source_dir=$(realpath "$(dirname "$0")/..")
names=("$@")
[ ${#names[@]} -eq 0 ] && names=(choice_count base_file report text_reader table_reader pcx)

seeds_of() {
    if [ "$1" = pcx ]; then echo "$source_dir/tests/platform/fixtures"; else echo "$source_dir/tests/fuzz/corpus/$1"; fi
}

# The targets write their input as files: in memory where the machine has a tmpfs.
[ -d /dev/shm ] && [ -w /dev/shm ] && export TMPDIR=/dev/shm
# The targets carry their sanitizers' settings (tests/sanitizer_options.cmake).
for name in "${names[@]}"; do
    # New inputs go to the build's own corpus; the kept seeds are only read.
    corpus=$build/corpus/$name
    findings=$build/findings/$name
    mkdir -p "$corpus" "$findings"
    work=$(mktemp -d -p "${TMPDIR:-/tmp}")
    log=$build/$name.log
    echo "fuzz $name: ${seconds}s"
    if ! (cd "$work" && "$build/tests/fuzz/${name}_fuzzer" -max_total_time="$seconds" \
            -rss_limit_mb=2048 -timeout=20 -max_len=8192 -print_final_stats=1 \
            -artifact_prefix="$findings/" "$corpus" "$(seeds_of "$name")" >"$log" 2>&1); then
        tail -40 "$log"
        echo "fuzz $name: FINDING, see $findings"
        rm -rf "$work"
        exit 1
    fi
    rm -rf "$work"
    grep -E '^stat::(number_of_executed_units|average_exec_per_sec)' "$log" | sed "s/^/  $name /"
done
