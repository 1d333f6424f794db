#!/usr/bin/env bash
# frame_bench.exe with a time budget of one second: one round, the words that say the budget ended
# the rounds, and the closing lines naming the headline figures still wider than +-2%; and with one
# of 60 seconds, whose rounds end within it plus one of the shorter rounds, though every other
# round is longer and the warm-up longer still; and with one of 30 seconds, said to be short before
# the rounds, and after the first, what this computer needs.
#   frame_bench_time_budget.sh BUILD   (DISPLAY, WINEPREFIX and a running wineserver come from the session)
set -uo pipefail
source "$(dirname "$0")/lib.sh" "${1:?build folder}"
source "$top/tests/e2e/frame_bench_lib.sh"

echo "a run whose time budget is short for a sure end"
# One round is enough to show both: the warning comes before it, the pace after it.
bench_run --seconds 30 --rounds 1 --csv "$(winepath -w "$work/short.csv" 2>/dev/null)"
expect_eq "$(cat "$work/code")" 0 "exit code of frame_bench --seconds 30"
[ -s "$work/err" ] && fail "--seconds 30: standard error: $(cat "$work/err")"
before=$(sed '/^  round /,$d' "$work/out" | tr '\n' ' ')
[[ "$before" =~ '--seconds 30 may be too short: an interval needs 6 rounds and a sure end 10, and a round of 5 frames a block takes about 3 s on a quiet computer' ]] &&
    echo "ok: --seconds 30 is said to be short before the rounds" ||
    fail "--seconds 30: no warning before the rounds: $before"
after=$(sed -n '/^  round   1 done/,/^Then /p' "$work/out" | tr '\n' ' ')
pace="At the first round's pace \([0-9.]+ s\), (intervals need about --seconds [0-9]+0 on this computer, and a sure end --seconds [0-9]+0 at least|--seconds 30 has room for the 10 rounds a sure end needs at least)\."
[[ "$after" =~ $pace ]] &&
    echo "ok: after the first round, the --seconds this computer needs" ||
    fail "--seconds 30: no word after the first round on its pace: $after"

echo "a run whose time budget ends with its first round"
# A round of 5 frames a block takes seconds here, so a second would end past one second.
bench_run --seconds 1 --frames 5 --csv "$(winepath -w "$work/budget.csv" 2>/dev/null)"
expect_eq "$(cat "$work/code")" 0 "exit code of frame_bench --seconds 1"
[ -s "$work/err" ] && fail "--seconds 1: standard error: $(cat "$work/err")"
expect_lines "$(grep -A1 '^  round ' "$work/out")" "  round   1 done, .*
The rounds end: another would go past the time budget of 0:01\\." "one round, ended by the budget"
# Compared as one text: where the lines break depends on the figures' count.
closing=$(grep -E -B9 '^figures written to( |$)' "$work/out" | tr '\n' ' ')
[[ "$closing" =~ ' '0' of '11' headline figures within +-2%; still wider: the program over the reference for every kind; every way over glCopyTexImage2D. This run had 1 round: too few rounds to judge; a default run gives intervals. figures written to' ]] &&
    echo "ok: the closing lines name the headline figures that did not reach +-2%" ||
    fail "no closing line naming the headline figures still wider: $closing"

echo "a run with a time budget of 60 seconds"
# Blocks of 15 frames make rounds of 7 to 10 seconds here on a quiet machine (11 to 14 beside
# make test), so the budget ends the rounds before the tenth, the fewest after which a run may
# end sure, and after the third, the first short one; were the budget lost, 40 rounds would.
bench_run --seconds 60 --rounds 40 --frames 15 --csv "$(winepath -w "$work/sixty.csv" 2>/dev/null)"
expect_eq "$(cat "$work/code")" 0 "exit code of frame_bench --seconds 60"
[ -s "$work/err" ] && fail "--seconds 60: standard error: $(cat "$work/err")"
tr '\n' ' ' <"$work/out" | tr -s ' ' >"$work/sixty.text"
expect_text "--seconds 60: the opening sentence, whole" "$work/sixty.text" \
    "the start-up runs follow. The window's title shows the progress too."
# The run's record from the CSV, each round's end from its progress line (whole seconds).
tr -d '\r' <"$work/sixty.csv" | grep '^run,' >"$work/sixty.run"
grep -E '^  round +[0-9]+ done, [0-9]+:[0-9]{2} so far' "$work/out" >"$work/sixty.rounds"
/usr/bin/python3 - "$work/sixty.run" "$work/sixty.rounds" <<'PY2' && echo "ok: the rounds end within 60 s plus one short round" ||
import re, sys
run = {f[1]: f[5] for f in (line.split(",") for line in open(sys.argv[1]))}
ends = [int(m) * 60 + int(s) for m, s in re.findall(r"done, (\d+):(\d+) so far", open(sys.argv[2]).read())]
rounds, seconds = int(run["rounds"]), float(run["seconds"])
# Round r (from 0) draws the variants drawn every other round when r is 0 or odd; the others are
# the short ones. Each end is rounded to the second, so a round's length is known within 1 s.
lengths = [b - a for a, b in zip([0] + ends, ends)]
short = [lengths[r] for r in range(2, len(lengths), 2)]
long = [lengths[r] for r in range(len(lengths)) if r == 0 or r % 2 == 1]
print(f"{rounds} rounds in {seconds} s, ended by {run['ended']}; short rounds {short}, long {long}")
ok = run["ended"] == "budget" and rounds == len(ends) and len(short) >= 1
ok = ok and seconds <= 60 + max(short, default=0) + 1
# And not long before it: a round more, of either kind, would have ended past it.
ok = ok and seconds + max(lengths, default=0) + 1 > 60
sys.exit(0 if ok else 1)
PY2
    fail "the rounds of --seconds 60 did not end within 60 s plus one short round: $(cat "$work/sixty.run")"

finish
