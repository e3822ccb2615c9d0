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

# Runs clang-tidy over the files named after the build directory and its extra arguments.
tidy() {
    local build_dir=$1 log=$2
    shift 2
    local extra=()
    while [ "$1" != "--" ]; do extra+=("$1"); shift; done
    shift
    echo "clang-tidy: $# files"
    if ! run-clang-tidy -quiet -j "$jobs" -p "$build_dir" "${extra[@]}" "$@" >"$log" 2>&1 ||
            grep -qE '(warning|error):' "$log"; then
        grep -E '(warning|error):' "$log" | sort -u
        echo "clang-tidy: findings above"
        exit 1
    fi
}

# The Windows backends and their tests build with mingw-w64 only, outside this build.
mapfile -t sources < <(git ls-files '*.cpp' ':!:platform/win32/*' ':!:documents/win32/*' \
                           ':!:tests/windows/*' ':!:third_party/*')
tidy "$build" "$build/clang-tidy.log" -- "${sources[@]}"

# Those read the compile commands of the mingw-w64 build, as clang for the same target with
# the cross compiler's C++ library. The file layer keeps a Win32 handle as a number in its
# system-neutral handle, so turning it back into a pointer is no slip there.
windows_build=build/lint-windows
cmake --preset windows -B "$windows_build" -DCMAKE_EXPORT_COMPILE_COMMANDS=ON >/dev/null
mingw_cxx=$(dirname "$(x86_64-w64-mingw32-g++-posix -print-libgcc-file-name)")/include/c++
mapfile -t windows_sources < <(git ls-files 'platform/win32/*.cpp' 'documents/win32/*.cpp' \
                                   'tests/windows/*.cpp')
tidy "$windows_build" "$windows_build/clang-tidy.log" \
    -extra-arg=--target=x86_64-w64-mingw32 -extra-arg=-nostdinc++ \
    -extra-arg=-isystem"$mingw_cxx" -extra-arg=-isystem"$mingw_cxx/x86_64-w64-mingw32" \
    -extra-arg=-isystem"$mingw_cxx/backward" -checks=-performance-no-int-to-ptr \
    -- "${windows_sources[@]}"

# cppcheck: its warning, performance and portability checks. Its style checks are left out:
# they report the deliberately unread results of undo steps ([[maybe_unused]]) and matters
# of taste such as loops that could be algorithms. It cannot parse class-type template
# parameters, so it reads the code as compiled with __CPPCHECK__ (see common/cp866.h).
# The Windows files are left to clang-tidy: cppcheck's Windows library takes the file
# layer's OpenFile for Win32's own.
echo "cppcheck"
cppcheck --enable=warning,performance,portability --std=c++20 --language=c++ \
    --library=googletest --library=posix -D__CPPCHECK__ --inline-suppr --quiet \
    --error-exitcode=1 -j "$jobs" -I . --suppress=missingIncludeSystem \
    -i platform/win32 -i documents/win32 -i tests/windows \
    common formats platform textui shell method screens database presenter tavtool tools tests bench browser $(ls -d documents 2>/dev/null)
echo "lint: no finding"
