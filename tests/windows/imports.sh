#!/bin/sh
# Fails unless every program or DLL named imports only DLLs that every Windows has: the
# runtimes of the compiler and of zlib must be linked in, not looked for beside the program.
# Usage: imports.sh OBJDUMP FILE...
set -u
objdump=$1
shift
system='^(kernel32|user32|gdi32|advapi32|shell32|ole32|oleaut32|winmm|bcrypt|msvcrt|ucrtbase|ws2_32|imm32|comctl32|comdlg32|shlwapi|uuid|dwmapi|uxtheme|shcore|version|winspool\.drv|api-ms-win-[a-z0-9-]+)(\.dll)?$'
failed=0
for file in "$@"; do
    imports=$("$objdump" -p "$file" | sed -n 's/^[[:space:]]*DLL Name: //p' | tr 'A-Z' 'a-z')
    [ -n "$imports" ] || { echo "$file: no imports found (is it a PE file?)" >&2; failed=1; continue; }
    for dll in $imports; do
        if ! printf '%s\n' "$dll" | grep -Eq "$system"; then
            echo "$file imports $dll, which is no system DLL" >&2
            failed=1
        fi
    done
    echo "$file:" $imports
done
exit $failed
