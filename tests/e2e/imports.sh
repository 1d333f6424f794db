#!/usr/bin/env bash
# Every function the exes import must be on the list of those that Windows 7 has: the loader
# refuses to start an exe that imports one the system lacks.
#   imports.sh LIST EXE...   (LIST: one DLL!function a line, # comments)
set -uo pipefail
list=${1:?list of allowed imports}
shift
allowed=$(grep -v -e '^#' -e '^$' "$list" | sort -u)
status=0
for exe in "$@"; do
    name=$(basename "$exe")
    # objdump -p: a "DLL Name:" line, then one line per function (address, hint, name).
    imports=$(x86_64-w64-mingw32-objdump -p "$exe" |
        awk '/^\tDLL Name: / { dll = tolower($3) }
             /^\t[0-9a-f]+\t +[0-9]+  [^ ]/ && dll != "" { print dll "!" $3 }' | sort -u)
    if [ -z "$imports" ]; then
        echo "FAIL: no imports read from $exe"
        status=1
        continue
    fi
    unlisted=$(comm -23 <(echo "$imports") <(echo "$allowed"))
    for entry in $unlisted; do
        echo "FAIL: $name imports $entry, which is not on $(basename "$list"), the functions" \
            "Windows 7 has"
        status=1
    done
    echo "$name: $(wc -l <<<"$imports") imported functions checked"
done
[ $status = 0 ] && echo "all checks passed"
exit $status
