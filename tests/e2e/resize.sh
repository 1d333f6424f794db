#!/usr/bin/env bash
# The real program resized and minimised while it runs: a client area of no height, the picture
# back at its size afterwards, no frame drawn while minimised, and frames drawn again after a
# restore from the minimised state.
#   resize.sh BUILD   (DISPLAY, WINEPREFIX and a running wineserver come from the session)
set -uo pipefail
build=$(cd "${1:?build folder}" && pwd)
top=$(cd "$(dirname "$0")/../.." && pwd)
exe="$build/vellicor.exe"
shots="$build/screenshots/resize"
font_sheet="$top/data/font.bmp"
mkdir -p "$shots"
source "$top/tests/e2e/scene_helpers.sh"
begin_scene_run

# The probe's line for the program's window; its output goes through a file, never a pipe.
window_line() {
    wine "$build/probe.exe" wait Vellicor "$show_limit" >"$run/probe.out" 2>&1 </dev/null
    tr -d '\r' <"$run/probe.out" | grep ' caption="Vellicor" ' | head -n1
}
probe_do() {
    wine "$build/probe.exe" "$@" >"$run/probe.out" 2>&1 </dev/null || fail "probe $* failed"
}
# Waits for the window's line to match the pattern (show_limit).
wait_line() {
    local start=$EPOCHREALTIME
    until window_line | grep -q -- "$1"; do
        [ "${EPOCHREALTIME%.*}" -lt $((${start%.*} + show_limit)) ] ||
            fail "$2: the window is $(window_line)"
        sleep 0.2
    done
    log_wait line "$start" "$1"
}
minimised() { (($(window_line | sed -n 's/.* style=\(0x[0-9a-f]*\).*/\1/p') & 0x20000000)); }
checking() { echo "checking: $1"; }
alive() { kill -0 "$program_pid" 2>/dev/null || fail "the program ended $1"; }

cp -r "$top/data" "$run/data"
printf 'width = 800\nheight = 600\ncolorbit = 16\nfullscreen = n\n' >"$run/data/init.txt"
program_start "$run"
wait_for 10 cube

# Wine keeps a sized window's client at least 1 pixel high; the minimised window below has a
# client of 0 x 0, which its WM_SIZE reports.
echo "a client area as low as it goes, then its size back: the picture comes back and turns"
probe_do client Vellicor 800 0
wait_line ' client=800,[01] ' "no client of height 0 or 1"
sleep 1
alive "with a client of no height"
probe_do client Vellicor 800 600
wait_line ' client=800,600 ' "no client of 800 x 600 after height 0"
checking "the picture back after the low client"
wait_for 10 cube
shot resized
checking "frames drawn after the low client"
wait_for 10 turned "$shots/resized.png"

# A digit acts only in a frame, and its size stays after it is let go: a digit held only while
# the window is minimised shows whether frames were drawn then. Held in view first, it must act.
echo "a digit posted in view acts"
probe_do key Vellicor $((0x33)) down
checking "a posted 3 gives a copy of 8 pixels"
wait_for 10 text 2 0 0 "8."
probe_do key Vellicor $((0x33)) up

echo "minimised, then restored: the program waits, then draws again"
probe_do show Vellicor minimize
for ((i = 0; i < 50; i++)); do minimised && break; sleep 0.2; done
minimised || fail "the window did not minimise"
wait_line ' client=0,0 ' "no client of 0 x 0 when minimised"
probe_do key Vellicor $((0x35)) down
sleep 2
probe_do key Vellicor $((0x35)) up
alive "while minimised"
probe_do show Vellicor restore
for ((i = 0; i < 50; i++)); do minimised || break; sleep 0.2; done
minimised && fail "the window did not come back"
wait_line ' client=800,600 ' "not its size after the restore"
xdotool windowactivate --sync "$program_window" >/dev/null 2>&1 || true
checking "the picture back after the restore"
wait_for 10 cube
shot restored
checking "frames drawn again after the restore: active again"
wait_for 10 turned "$shots/restored.png"
checking "no frame drawn while minimised: the 5 held then did not act"
check text "$shots/restored.png" 2 0 0 "8." || fail "a frame was drawn while minimised"
program_stop
echo "all checks passed"
