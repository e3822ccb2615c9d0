#!/usr/bin/env bash
# Static analysis of the project's code: the folders' include arrows, clang-tidy with
# .clang-tidy, then cppcheck. Any finding fails the run.
set -euo pipefail
cd "$(dirname "$0")/.."
jobs=${JOBS:-$(nproc)}
build=build/lint

scripts/check-includes.py

# clang-tidy reads the compile commands of a clang build of everything, tests included;
# the generated font table must exist first.
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DCMAKE_C_COMPILER=clang \
      -DCMAKE_CXX_COMPILER=clang++ -DTAV_TESTS=ON -DTAV_BENCH=ON -DTAV_FILE_FAULTS=ON >/dev/null
cmake --build "$build" -j "$jobs" --target tav_platform >/dev/null

# The Windows backends and their tests build with mingw-w64 only, outside this build.
mapfile -t sources < <(git ls-files '*.cpp' ':!:platform/win32/*' ':!:tests/windows/*')
echo "clang-tidy: ${#sources[@]} files"
log=$build/clang-tidy.log
if ! run-clang-tidy -quiet -j "$jobs" -p "$build" "${sources[@]}" >"$log" 2>&1 ||
        grep -qE '(warning|error):' "$log"; then
    grep -E '(warning|error):' "$log" | sort -u
    echo "clang-tidy: findings above"
    exit 1
fi

# cppcheck: its warning, performance and portability checks. Its style checks are left out:
# they report the deliberately unread results of undo steps ([[maybe_unused]]) and matters
# of taste such as loops that could be algorithms. It cannot parse class-type template
# parameters, so it reads the code as compiled with __CPPCHECK__ (see common/cp866.h).
echo "cppcheck"
cppcheck --enable=warning,performance,portability --std=c++20 --language=c++ \
    --library=googletest --library=posix -D__CPPCHECK__ --inline-suppr --quiet \
    --error-exitcode=1 -j "$jobs" -I . --suppress=missingIncludeSystem \
    -i platform/win32 -i tests/windows \
    common formats platform textui shell scoring database presenter tavtool tools tests bench $(ls -d browser 2>/dev/null)
echo "lint: no finding"
