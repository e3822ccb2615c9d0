#!/bin/sh
# The Windows programs import nothing but Windows' own libraries: a library of the build
# machine's (a mingw-w64 zlib1.dll, say) would be missing on the examiner's computer.
# Arguments: the programs.
set -eu
system='^(advapi32|comdlg32|gdi32|kernel32|msvcrt|ole32|shell32|user32|winmm|winspool\.drv|ws2_32)(\.dll)?$'
failed=0
for program in "$@"; do
    for dll in $(x86_64-w64-mingw32-objdump -p "$program" | sed -n 's/^\s*DLL Name: //p'); do
        if ! echo "$dll" | tr 'A-Z' 'a-z' | grep -Eq "$system"; then
            echo "FAIL: $(basename "$program") needs $dll"
            failed=1
        fi
    done
done
[ "$failed" -eq 0 ] && echo "PASS: only Windows' own libraries"
exit "$failed"
