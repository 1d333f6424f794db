#!/usr/bin/env bash
# The runs frame_bench.exe refuses before it draws anything: a --csv folder that does not exist,
# and the screens below 800 x 600 and the window's frame, in Wine's virtual desktops.
#   frame_bench_refusals.sh BUILD   (DISPLAY, WINEPREFIX and a running wineserver come from the session)
set -uo pipefail
source "$(dirname "$0")/lib.sh" "${1:?build folder}"
source "$top/tests/e2e/frame_bench_lib.sh"

echo "a --csv folder that does not exist"
ls -R "$run" >"$work/before"
bench_run --quick --csv 'missing\run1.csv'
expect_eq "$(cat "$work/code")" 2 "exit code of a run whose folder is missing"
expect_eq "$(cat "$work/err")" "frame_bench: cannot write missing\run1.csv: the folder missing does not exist.
Nothing was measured. Name a file in a folder that exists with --csv FILE." "the refusal's reason"
expect_eq "$(cat "$work/out")" "" "nothing drawn or measured: no GL strings, no rounds"
ls -R "$run" >"$work/after"
expect_eq "$(diff "$work/before" "$work/after")" "" "nothing written"

echo "the screens refused, below 800 x 600 and the window's frame"
for size in 800x600 1024x600 808x626 807x627; do
    desktop=refused$size
    in_desktop "$desktop" "$size" --csv "$(winepath -w "$work/$desktop.csv" 2>/dev/null)"
    expect_eq "$(cat "$work/$desktop.out")" 1 "$size: exit code, and nothing on standard output"
    # Compared as one line: where the lines break depends on the size's digits.
    expect_eq "$(tr '\n' ' ' <"$work/$desktop.err")" "frame_bench: the screen is too small for \
its 800 x 600 window. With its frame the window needs 808 x 627 pixels, not counting the \
taskbar; this screen has ${size/x/ x }. Set a larger screen resolution and run it again, or \
run frame_bench --quick, which runs anyway but whose figures only show that it runs. " \
        "$size: the refusal"
    [ -e "$work/$desktop.csv" ] && fail "$size: the refused run wrote its CSV"
    [ -s "$work/$desktop.seen" ] && fail "$size: the refused run opened its window"
done

finish
