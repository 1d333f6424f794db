#!/usr/bin/env bash
# A long run of the real program at full speed in a window, with the digit keys, L, Ctrl+L, P, T
# and H pressed at random for SOAK_SECONDS (default 600). Prints the program's figures each
# minute; fails when it crashes, when its windows, descriptors, threads or X resources grow, when
# its memory grows by more than a tenth after the first minute, or when the final screenshots do
# not show frames still drawn. Argument: the build folder.
source "$(dirname "$0")/lib.sh" "$1"
seconds=${SOAK_SECONDS:-600}
keys=(0 1 2 3 4 5 6 7 8 9 l ctrl+l p t h)

scenario "$seconds s of random keys"
make_run_folder 'width = 800\nheight = 600\ncolorbit = 32\nfullscreen = n\n'
start_program
line=$(wait_shown Vellicor) || fail "no window"
focus_window Vellicor
RANDOM=${SOAK_SEED:-1}
presses=0
first=""
next_sample=$((SECONDS + 60))
start=$SECONDS
while [ $((SECONDS - start)) -lt "$seconds" ]; do
    key=${keys[RANDOM % ${#keys[@]}]}
    key_down "$key"
    sleep "0.$((RANDOM % 30 + 2))"
    key_up "$key"
    presses=$((presses + 1))
    if [ $SECONDS -ge $next_sample ]; then
        [ -s "$work/exit" ] && break
        usage=$(program_usage) || fail "no figures at $((SECONDS - start)) s"
        echo "after $((SECONDS - start)) s and $presses presses: $usage"
        [ -n "$first" ] || first=$usage
        next_sample=$((SECONDS + 60))
    fi
done
[ -s "$work/exit" ] && fail "the program ended during the run: exit code $(cat "$work/exit")"
last=$(program_usage) || fail "no figures at the end"
[ -n "$first" ] || first=$last
echo "at the end, $presses presses in $((SECONDS - start)) s: $last"
for name in windows fds threads xres; do
    expect_flat "$first" "$name" 2 "$last"
done
expect_flat "$first" rss $(($(figure "$first" rss) / 10)) "$last"

# Frames still drawn: two screenshots of the client area a second apart differ, and show more
# than a black screen.
at=$(field "$(probe wait Vellicor 5)" at)
import -window root "$work/a.png"
sleep 1
import -window root "$work/b.png"
/usr/bin/python3 - "$work/a.png" "$work/b.png" "${at%,*}" "${at#*,}" <<'PY' || fail "no frames drawn at the end"
import sys
from PIL import Image, ImageChops
a, b, x, y = sys.argv[1], sys.argv[2], int(sys.argv[3]), int(sys.argv[4])
box = (x, y, x + 800, y + 600)
first, second = Image.open(a).convert("RGB").crop(box), Image.open(b).convert("RGB").crop(box)
changed = sum(1 for p in ImageChops.difference(first, second).getdata() if max(p) > 16)
lit = sum(1 for p in second.getdata() if max(p) > 32)
print(f"final screenshots: {changed} pixels changed in a second, {lit} lit")
sys.exit(0 if changed > 1000 and lit > 5000 else 1)
PY
cp "$work/b.png" "$1/soak-final.png"
focus_window Vellicor
key_down Escape
expect_eq "$(wait_exit)" 0 "exit code after the run"
key_up Escape
finish
