#!/usr/bin/env bash
# F1 rebuilds in a row in Wine's virtual desktop, each a real switch of the display mode: by
# single presses (REBUILDS, default 20), then by a held F1 with the display's key repeat on
# (HOLD_SECONDS, default 3). Nothing may crash, and after the first few rebuilds the program's
# top-level windows, file descriptors, threads and X resources must not grow; memory is printed,
# and judged (a tenth more at most) only when JUDGE_MEMORY is set, as make soak does.
# Argument: the build folder.
source "$(dirname "$0")/lib.sh" "$1"
rebuilds=${REBUILDS:-20}
hold=${HOLD_SECONDS:-3}
warm_up=4

scenario "$rebuilds rebuilds by F1, then F1 held for $hold s"
make_run_folder 'width = 640\nheight = 480\ncolorbit = 32\nfullscreen = n\n'
start_program_in_desktop rebuilds 1024x768
wait_shown Vellicor rebuilds >/dev/null || fail "no window in the desktop"
focus_desktop rebuilds
line=$(rebuild_times $warm_up rebuilds)
start=$(program_usage rebuilds)
echo "usage after $warm_up rebuilds: $start"
line=$(rebuild_times $((rebuilds - warm_up)) rebuilds)
middle=$(program_usage rebuilds)
echo "usage after $rebuilds rebuilds: $middle"
expect_eq "$(desktop_size rebuilds)" "1024x768" "display mode after an even number of rebuilds"

# A held key repeats at the display's rate; every repeat is a rebuild.
xset r on
xset r rate 200 20
key_down F1
declare -A seen=()
deadline=$((SECONDS + hold))
while [ $SECONDS -lt $deadline ]; do
    for hwnd in $(probe list rebuilds | grep ' caption="Vellicor" ' | sed 's/^hwnd=\([^ ]*\).*/\1/'); do
        seen[$hwnd]=1
    done
done
key_up F1
xset r off
echo "windows seen while F1 was held: ${#seen[@]}"
[ "${#seen[@]}" -ge 2 ] || fail "a held F1 rebuilt nothing"
sleep 2
end=$(program_usage rebuilds)
echo "usage after F1 held: $end"
[ -s "$work/exit" ] && fail "the program ended while F1 was held: $(cat "$work/exit")"
expect_eq "$(probe list rebuilds | grep -c ' caption="Vellicor" ')" 1 "one program window left"
for usage in "$middle" "$end"; do
    expect_flat "$start" windows 0 "$usage"
    expect_flat "$start" fds 2 "$usage"
    expect_flat "$start" threads 1 "$usage"
    expect_flat "$start" xres 8 "$usage"
    # Memory is a figure for make soak, which asks for this; make test only prints it.
    if [ -n "${JUDGE_MEMORY:-}" ]; then
        expect_flat "$start" rss $(($(figure "$start" rss) / 10)) "$usage"
    fi
done
focus_desktop rebuilds
key_down Escape
expect_eq "$(wait_exit)" 0 "exit code after the rebuilds"
key_up Escape
finish
