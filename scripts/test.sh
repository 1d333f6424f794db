#!/usr/bin/env bash
# Builds both configurations and runs every test: the native ones under the sanitizers, then the
# Windows ones and the end-to-end ones under Wine on a private X display.
set -uo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
cd "$top"
"$top/scripts/setup.sh" || exit 1
source "$top/scripts/wine_env.sh"
source "$top/scripts/session.sh"
trap session_stop EXIT

status=0
cmake --preset host >build-host.log 2>&1 || { cat build-host.log; exit 1; }
rm -f build-host.log
cmake --build --preset host || exit 1
ctest --preset host 2>&1 | tee build/host/ctest.log
[ "${PIPESTATUS[0]}" -eq 0 ] || status=1

# The benchmarks build and run briefly, so they cannot rot unseen.
cmake --preset bench >build-bench.log 2>&1 || { cat build-bench.log; exit 1; }
rm -f build-bench.log
cmake --build --preset bench || exit 1
ctest --preset bench 2>&1 | tee build/bench/ctest.log
[ "${PIPESTATUS[0]}" -eq 0 ] || status=1

# The MSVC branch: every source compiled by clang-cl in MSVC mode against stand-in headers, so a
# change that breaks it fails here; nothing is linked (see cmake/clang-cl-msvc.cmake).
cmake --preset msvc-check >build-msvc-check.log 2>&1 || { cat build-msvc-check.log; exit 1; }
rm -f build-msvc-check.log
cmake --build --preset msvc-check || exit 1

cmake --preset windows >/dev/null || exit 1
cmake --build --preset windows || exit 1
session_start 1024x768 || exit 1
ctest --preset windows 2>&1 | tee build/windows/ctest.log
[ "${PIPESTATUS[0]}" -eq 0 ] || status=1
session_stop

# One closing line over both runs.
count() { grep -Eo "$1" "$2" | grep -Eo '[0-9]+' | tail -n1; }
passed=0
failed=0
for log in build/host/ctest.log build/bench/ctest.log build/windows/ctest.log; do
    total=$(count 'out of [0-9]+' "$log")
    bad=$(count '[0-9]+ tests failed' "$log")
    passed=$((passed + ${total:-0} - ${bad:-0}))
    failed=$((failed + ${bad:-0}))
done
echo "all: $passed passed, $failed failed"
exit $status
