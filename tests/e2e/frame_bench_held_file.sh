#!/usr/bin/env bash
# frame_bench.exe whose CSV is held open by another program, as a spreadsheet holds it: the run
# never writes over it, says so before it starts, and writes to the next free names.
#   frame_bench_held_file.sh BUILD   (DISPLAY, WINEPREFIX and a running wineserver come from the session)
set -uo pipefail
source "$(dirname "$0")/lib.sh" "${1:?build folder}"
source "$top/tests/e2e/frame_bench_lib.sh"

echo "a CSV held open by another program, as a spreadsheet holds it"
# A run never writes over a file, held or not; held-1.csv is taken too, so the next free names
# are held-2.csv and held-2.html.
printf 'old\n' >"$run/held.csv"
printf 'first\n' >"$run/held-1.csv"
hold_open "$run/held.csv"
bench_run --quick --csv held.csv
let_go
expect_eq "$(cat "$work/code")" 0 "exit code of a run whose CSV is held"
expect_eq "$(head -n2 "$work/out" | tr '\n' ' ')" "frame_bench: held.csv is there already, and a run \
never writes over a file: this run's go to held-2.csv and held-2.html. " \
    "the taken CSV and the next free names said before the run"
expect_eq "$(tail -n3 "$work/out")" "figures written to held-2.csv
The report with plots and tables, to open in a browser (double-click it):
  held-2.html" "the next free names in the closing lines"
expect_eq "$(cat "$run/held.csv")" "old" "the held CSV left as it was"
expect_eq "$(cat "$run/held-1.csv")" "first" "the taken name left as it was"
expect_eq "$(tr -d '\r' <"$run/held-2.csv" 2>/dev/null | grep -cE '^fps,program,[0-9]+,,')" 10 \
    "the figures in held-2.csv"
grep -q '<p>Written by frame_bench.exe from the figures in held-2.csv, beside this page.</p>' \
    "$run/held-2.html" 2>/dev/null && echo "ok: the page held-2.html names its CSV" ||
    fail "held-2.html does not name held-2.csv in its footer"

finish
