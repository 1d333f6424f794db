#!/usr/bin/env bash
# frame_bench.exe on the screens that run, in Wine's virtual desktops from the smallest that fits
# its window with its frame: the window inside the screen and titled with the progress, read back
# while it is open; and on 1366 x 768, started with a console of its own as a double click starts
# it, the console's last lines below the window while it draws.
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
frame_bench: round 2; too few rounds for intervals, at most 0:[0-9]{2} left' "$size: the rounds in the window's title"

    [ "$size" = 1366x768 ] || continue
    # The console is too tall to fit whole below the window here, and too wide beside it. Blocks
    # of 10 frames keep the rounds' window up for seconds: with 2, a busy machine's probe once saw
    # the console but never the window beside it.
    desktop=console$size
    (cd "$run" && wine explorer "/desktop=$desktop,$size" wineconsole.exe frame_bench.exe --quick --frames 10 \
        --csv "$(winepath -w "$work/$desktop.csv" 2>/dev/null)" >/dev/null 2>&1 </dev/null) &
    pid=$!
    : >"$work/$desktop.all"
    for ((i = 0; i < 600; i++)); do
        probe list "$desktop" 2>/dev/null >"$work/$desktop.now"
        cat "$work/$desktop.now" >>"$work/$desktop.all"
        # Once the rounds' window is gone and the start-up runs too, it waits for Enter.
        grep -q 'caption="frame_bench' "$work/$desktop.all" &&
            ! grep -q ' class="\(OpenGL\|VellicorPlainReference\|Vellicor\)" ' "$work/$desktop.now" &&
            break
        sleep 0.1
    done
    # Enter, typed into the console (through XTEST, with the pointer over it), closes it.
    for ((i = 0; i < 50; i++)); do
        kill -0 "$pid" 2>/dev/null || break
        xdotool mousemove 300 700 click 1 key Return 2>/dev/null
        sleep 0.2
    done
    kill -0 "$pid" 2>/dev/null && { fail "$size: the console run never ended after Enter"; kill "$pid"; }
    wait "$pid" 2>/dev/null
    # Each rounds' window seen beside the console of that moment.
    pairs=$(while read -r line; do
        case "$line" in
        *'class="OpenGL" caption="frame_bench: round'*) echo "window $(field "$line" rect)" ;;
        *'class="WineConsoleClass"'*) echo "console $(field "$line" rect) $(field "$line" client)" ;;
        esac
    done <"$work/$desktop.all")
    /usr/bin/python3 - "$pairs" "$size" <<'PY' && echo "ok: $size: the console's last lines show below the drawing window" ||
import sys
width, height = map(int, sys.argv[2].split("x"))
console, seen = None, []
for line in sys.argv[1].splitlines():
    kind, rect, *client = line.split()
    r = [int(v) for v in rect.split(",")]
    if kind == "console":
        console = (r, [int(v) for v in client[0].split(",")])
    elif console:
        seen.append((r, console))
print(f"{len(seen)} sightings; the last: window {seen[-1][0] if seen else None}, console {seen[-1][1] if seen else None}")
def apart(a, b):
    return a[2] <= b[0] or b[2] <= a[0] or a[3] <= b[1] or b[3] <= a[1]
# Three lines of the console's font (16 pixels here) at least, inside the screen, clear of the window.
ok = seen and all(apart(w, c) and c[0] >= 0 and c[1] >= 0 and c[2] <= width and c[3] <= height
                  and client[1] >= 3 * 16 for w, (c, client) in seen)
sys.exit(0 if ok else 1)
PY
        fail "$size: the console was covered or off the screen while the window drew: $(echo "$pairs" | sort | uniq -c)"
done

finish
