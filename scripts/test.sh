#!/usr/bin/env bash
# Builds every configuration and runs every test: the native ones under the sanitizers, then the
# Windows ones and the end-to-end ones under Wine on private X displays. The four configurations
# are configured side by side and built under one make, which keeps every core busy and compiles
# each source once per configuration; the tests of each runner run side by side, as many at once
# as there are cores.
set -uo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
cd "$top"
"$top/scripts/setup.sh" || exit 1
source "$top/scripts/wine_env.sh"
source "$top/scripts/session.sh"
trap session_stop EXIT
jobs=$(nproc)
started=$EPOCHREALTIME

presets=(host bench msvc-check windows)
mkdir -p build
configuring=()
for preset in "${presets[@]}"; do
    cmake --preset "$preset" >"build/configure-$preset.log" 2>&1 &
    configuring+=($!)
done
for i in "${!presets[@]}"; do
    wait "${configuring[i]}" || { cat "build/configure-${presets[i]}.log"; exit 1; }
    rm -f "build/configure-${presets[i]}.log"
done
# The Wine prefix that the end-to-end tests' sessions copy is made meanwhile, once a clone.
bash "$top/scripts/test_session.sh" --prepare "$top/build/windows/prepared-wineprefix" \
    >build/prepare-prefix.log 2>&1 &
preparing=$!
# One make over the four build folders: their jobs share one pool of $jobs. The MSVC branch is
# every source compiled by clang-cl in MSVC mode against stand-in headers, so a change that breaks
# it fails here; nothing is linked (see cmake/clang-cl-msvc.cmake).
make -j"$jobs" -f "$top/scripts/build_all.mk" "${presets[@]}" || exit 1
# Should it have failed, the tests' own fixture makes it again and says why.
wait "$preparing"
built=$EPOCHREALTIME

status=0
ctest --preset host -j "$jobs" 2>&1 | tee build/host/ctest.log
[ "${PIPESTATUS[0]}" -eq 0 ] || status=1

# The benchmarks run briefly, so they cannot rot unseen.
ctest --preset bench -j "$jobs" 2>&1 | tee build/bench/ctest.log
[ "${PIPESTATUS[0]}" -eq 0 ] || status=1

# The Windows tests share this session's display and Wine server; the end-to-end tests start a
# session of their own each (scripts/test_session.sh).
session_start 1024x768 || exit 1
ctest --preset windows -j "$jobs" 2>&1 | tee build/windows/ctest.log
windows_status=${PIPESTATUS[0]}
# A Windows test that failed with every core busy runs once more, alone; the summary names it.
# One that fails again fails the run.
retried=()
if [ "$windows_status" -ne 0 ]; then
    mapfile -t retried < <(sed -nE 's/^\s*[0-9]+ - ([^ ]+) \(.*\)$/\1/p' build/windows/ctest.log)
    echo "once more, one at a time: ${retried[*]}"
    # The first pass's full output stays beside the second's.
    cp build/windows/Testing/Temporary/LastTest.log build/windows/ctest-beside-details.log
    ctest --preset windows --rerun-failed -j 1 2>&1 | tee build/windows/ctest-again.log
    windows_status=${PIPESTATUS[0]}
fi
[ "$windows_status" -eq 0 ] || status=1
session_stop

# Where the time went, and one closing line over the three runs.
seconds() { awk -v from="$1" -v to="$2" 'BEGIN { printf "%.0f", to - from }'; }
echo "time: $(seconds "$started" "$built") s configuring and building," \
    "$(seconds "$built" "$EPOCHREALTIME") s testing; the slowest tests:"
grep -hE '^ *[0-9]+/[0-9]+ Test +#[0-9]+: ' build/host/ctest.log build/bench/ctest.log \
    build/windows/ctest.log |
    sed -E 's/^.*Test +#[0-9]+: ([^ ]+) .* ([0-9.]+) sec$/\2 \1/' | sort -rn | head -n5 |
    while read -r time name; do printf '  %7.1f s  %s\n' "$time" "$name"; done
count() { grep -Eo "$1" "$2" | grep -Eo '[0-9]+' | tail -n1; }
passed=0
failed=0
for log in build/host/ctest.log build/bench/ctest.log build/windows/ctest.log; do
    total=$(count 'out of [0-9]+' "$log")
    bad=$(count '[0-9]+ tests failed' "$log")
    # The Windows tests that failed count as run again.
    [ "$log" = build/windows/ctest.log ] && [ ${#retried[@]} -gt 0 ] &&
        bad=$(count '[0-9]+ tests failed' build/windows/ctest-again.log)
    passed=$((passed + ${total:-0} - ${bad:-0}))
    failed=$((failed + ${bad:-0}))
done
echo "all: $passed passed, $failed failed"
if [ ${#retried[@]} -gt 0 ]; then
    echo "run again alone after failing beside the others: ${retried[*]}" \
        "(see build/windows/ctest.log and ctest-again.log)"
fi
exit $status
