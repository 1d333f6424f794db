#!/usr/bin/env bash
# Runs the Windows tests one at a time in reverse order, then in a shuffled order, to show that no
# test depends on what an earlier one left behind (make test-order). The Windows configuration
# must be built (make test builds it).
set -uo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
cd "$top"
source "$top/scripts/wine_env.sh"
source "$top/scripts/session.sh"
trap session_stop EXIT
cmake --preset windows >/dev/null || exit 1
cmake --build --preset windows -j "$(nproc)" >build/windows/order-build.log 2>&1 ||
    { cat build/windows/order-build.log; exit 1; }
session_start 1024x768 || exit 1
log=build/windows/order.log
: >"$log"
mapfile -t names < <(ctest --preset windows -N 2>/dev/null |
    sed -n 's/^ *Test *#[0-9]*: \(.*\)$/\1/p')
[ ${#names[@]} -gt 0 ] || { echo "no Windows tests listed" >&2; exit 1; }

status=0
echo "the ${#names[@]} Windows tests one at a time in reverse order"
for ((i = ${#names[@]} - 1; i >= 0; i--)); do
    pattern=$(printf '%s' "${names[i]}" | sed 's/[][\.*^$?+(){}|/]/\\&/g')
    if ctest --preset windows -R "^$pattern\$" >>"$log" 2>&1; then
        echo "  passed: ${names[i]}"
    else
        echo "  FAILED in reverse order: ${names[i]} (see $log)"
        status=1
    fi
done

echo "the Windows tests one at a time in a shuffled order"
ctest --preset windows --schedule-random -j 1 2>&1 | tee build/windows/order-shuffled.log |
    grep -E 'tests passed|\*\*\*'
[ "${PIPESTATUS[0]}" -eq 0 ] || status=1
[ $status -eq 0 ] && echo "order: every Windows test passed in reverse and in shuffled order" ||
    echo "order: some Windows test failed in another order"
exit $status
