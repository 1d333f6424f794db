#!/usr/bin/env bash
# frame_bench.exe on the screens that run, in Wine's virtual desktops from the smallest that fits
# its window with its frame: the window inside the screen and titled with the progress, read back
# while it is open.
#   frame_bench_screens.sh BUILD [WxH...]   (the screens to try, by default all four; DISPLAY,
#   WINEPREFIX and a running wineserver come from the session)
set -uo pipefail
source "$(dirname "$0")/lib.sh" "${1:?build folder}"
source "$top/tests/e2e/frame_bench_lib.sh"
shift
# 808 x 627 is the window with its frame: the smallest screen that runs.
sizes=("$@")
[ ${#sizes[@]} -gt 0 ] || sizes=(808x627 1024x768 1366x768 1280x1024)

echo "the screens that run, the window placed and titled with the progress"
for size in "${sizes[@]}"; do
    desktop=runs$size
    in_desktop "$desktop" "$size" --rounds 2 --frames 1 \
        --csv "$(winepath -w "$work/$desktop.csv" 2>/dev/null)"
    expect_eq "$(tail -n1 "$work/$desktop.out")" 0 "$size: exit code of a full run"
    [ -s "$work/$desktop.err" ] && fail "$size: standard error: $(cat "$work/$desktop.err")"
    rects=$(while read -r line; do field "$line" rect; done <"$work/$desktop.seen" | sort -u)
    titles=$(while read -r line; do field "$line" caption; done <"$work/$desktop.seen" |
        grep '^frame_bench: round' | uniq)
    /usr/bin/python3 - "$rects" "$size" <<'PY' && echo "ok: $size: the window inside the screen" ||
import sys
rects = [[int(v) for v in r.split(",")] for r in sys.argv[1].split()]
width, height = map(int, sys.argv[2].split("x"))
print(f"window at {rects} in {width}x{height}")
sys.exit(0 if rects and all(r[0] >= 0 and r[1] >= 0 and r[2] <= width and r[3] <= height
                            for r in rects) else 1)
PY
        fail "$size: the window was never seen inside the screen"
    expect_lines "$titles" 'frame_bench: round 1
frame_bench: round 2; [0-9]+ of [0-9]+ wider than \+-2%, at most 0:[0-9]{2} left' "$size: the rounds in the window's title"
done

finish
