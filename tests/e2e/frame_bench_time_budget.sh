#!/usr/bin/env bash
# frame_bench.exe with a time budget of one second: one round, the words that say the budget ended
# the rounds, and the closing lines naming the headline figures still wider than +-2%.
#   frame_bench_time_budget.sh BUILD   (DISPLAY, WINEPREFIX and a running wineserver come from the session)
set -uo pipefail
source "$(dirname "$0")/lib.sh" "${1:?build folder}"
source "$top/tests/e2e/frame_bench_lib.sh"

echo "a run whose time budget ends with its first round"
# A round of 5 frames a block takes seconds here, so a second would end past one second.
bench_run --seconds 1 --frames 5 --csv "$(winepath -w "$work/budget.csv" 2>/dev/null)"
expect_eq "$(cat "$work/code")" 0 "exit code of frame_bench --seconds 1"
[ -s "$work/err" ] && fail "--seconds 1: standard error: $(cat "$work/err")"
expect_lines "$(grep -A1 '^  round ' "$work/out")" "  round   1 done, .*
The rounds end: another would go past the time budget of 0:01\\." "one round, ended by the budget"
# Compared as one text: where the lines break depends on the figures' count.
closing=$(grep -B9 '^figures written to ' "$work/out" | tr '\n' ' ')
[[ "$closing" =~ ' '0' of '11' headline figures within +-2%; still wider: the program over the reference for every kind; every way over glCopyTexImage2D. This run had 1 round: too few rounds to judge; a default run gives intervals. figures written to' ]] &&
    echo "ok: the closing lines name the headline figures that did not reach +-2%" ||
    fail "no closing line naming the headline figures still wider: $closing"

finish
