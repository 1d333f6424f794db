#!/usr/bin/env bash
# Builds the host preset and runs every fuzzer for FUZZ_SECONDS (default 180) at once, each from
# its committed seed corpora into a working corpus under build/fuzz/NAME/; prints executions,
# coverage and crashes per target. Exit code 1 when any target found a crash, a leak or a timeout;
# the inputs are kept in build/fuzz/NAME/ for a fixture.
set -uo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
cd "$top"
"$top/scripts/setup.sh" || exit 1
seconds=${FUZZ_SECONDS:-180}
cmake --preset host >build-fuzz.log 2>&1 || { cat build-fuzz.log; exit 1; }
rm -f build-fuzz.log
cmake --build --preset host || exit 1

declare -a names=()
while read -r name max_len corpora; do
    [ -n "$name" ] || continue
    names+=("$name")
    out=build/fuzz/$name
    rm -rf "$out/artifacts"
    mkdir -p "$out/corpus" "$out/artifacts"
    # shellcheck disable=SC2086 # the corpora are one word each
    "build/host/tests/$name" -max_total_time="$seconds" -max_len="$max_len" -print_final_stats=1 \
        -artifact_prefix="$out/artifacts/" "$out/corpus" $corpora >"$out/log" 2>&1 &
done <build/host/fuzzers.txt
echo "fuzzing ${names[*]} for $seconds s each, all at once"
wait

status=0
printf '%-18s %14s %10s %8s\n' target executions coverage crashes
for name in "${names[@]}"; do
    out=build/fuzz/$name
    runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$out/log" | tail -n1)
    cov=$(grep -Eo 'cov: [0-9]+' "$out/log" | tail -n1 | grep -Eo '[0-9]+')
    crashes=$(find "$out/artifacts" -type f | wc -l)
    grep -q 'ERROR: \(AddressSanitizer\|LeakSanitizer\|UndefinedBehaviorSanitizer\|libFuzzer\)\|runtime error:\|fuzz check failed' "$out/log" &&
        crashes=$((crashes > 0 ? crashes : 1))
    printf '%-18s %14s %10s %8s\n' "$name" "${runs:-?}" "${cov:-?}" "$crashes"
    [ "$crashes" = 0 ] && [ -n "$runs" ] || status=1
done
exit $status
