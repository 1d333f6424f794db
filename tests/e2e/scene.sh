#!/usr/bin/env bash
# The real program, driven by keys on the session's display: the cube with the globe and the
# three rows, the help panel in both languages, the texture size, lighting, wireframe and F1.
# Screenshots of the client area stay in BUILD/screenshots.
#   scene.sh BUILD   (DISPLAY, WINEPREFIX and a running wineserver come from the session)
set -uo pipefail
build=$(cd "${1:?build folder}" && pwd)
top=$(cd "$(dirname "$0")/../.." && pwd)
exe="$build/vellicor.exe"
shots="$build/screenshots"
font_sheet="$top/data/font.bmp"
mkdir -p "$shots"
source "$top/tests/e2e/scene_helpers.sh"
begin_scene_run

# A copy of the data with settings of our own, so that no question is asked.
cp -r "$top/data" "$run/data"
printf 'width = 800\nheight = 600\ncolorbit = 16\nfullscreen = n\nlanguage = 0\n' \
    >"$run/data/init.txt"
program_start "$run"

echo "start: the cube with the globe, and the three rows"
wait_for 10 cube
wait_for 10 text 2 0 0 "256."
shot start
check cube "$shots/start.png" || fail "no cube with the globe"
check text "$shots/start.png" 2 0 0 "256." || fail "third row"
check printed "$shots/start.png" 0 || fail "first row"
check suffix "$shots/start.png" 1 " ms" || fail "second row"
first="$shots/start.png"

echo "H: the help panel, in English, then in Slovak after Ctrl+L"
# The title, the heading and one key line of a shot of the panel.
panel_reads() { # SHOT HEADING KEY-ROW KEY-LINE
    check text "$1" 3 15 0 "Program: Vellicor" || fail "title row in $1"
    check text "$1" 5 10 0 "$2" || fail "heading in $1"
    check text "$1" "$3" 15 1 "$4" || fail "key line in $1"
}
switch_language() { # HEADING the panel shows afterwards
    xdotool keydown ctrl
    press_until l 10 text 5 10 0 "$1"
    xdotool keyup ctrl
}
xdotool keydown h
wait_for 10 text 3 15 0 "Program: Vellicor"
shot help_english
panel_reads "$shots/help_english.png" "Controls:" 6 "P - on/off wire frame"
check text "$shots/help_english.png" 4 8 0 \
    "Programmer: the Vellicor developers, vellicor.example.org" 0.9 0.9 1 || fail "credit row"
switch_language "Pouzivane klavesy:"
shot help_slovak
panel_reads "$shots/help_slovak.png" "Pouzivane klavesy:" 7 "L - zapne/vypne svetlo"
switch_language "Controls:"
xdotool keyup h
wait_for 10 notext 3 15 0 "Program: Vellicor"

echo "5: the third row reads 32., and T shows the 32-pixel copy"
xdotool keydown 5
wait_for 10 text 2 0 0 "32."
xdotool keyup 5
xdotool keydown t
wait_for 10 preview 32 filled
xdotool keyup t
shot size32
check text "$shots/size32.png" 2 0 0 "32." || fail "the size stays after the key"

echo "L: lighting off and on again, seen on the cube's faces"
# The waits for a face turned away from the light, and the one below for a turn from the first
# pose, are bounded by the cube's motion: it spins 9 degrees a second, a turn in 40 s.
wait_for 60 lighting on
shot lit
press_until l 10 lighting off
shot unlit
press_until l 60 lighting on

echo "P: the globe drawn as lines, seen in the copy"
xdotool keydown 8
wait_for 10 text 2 0 0 "256."
xdotool keyup 8
xdotool keydown t
wait_for 10 preview 256 filled
press_until p 10 preview 256 wire
shot wireframe
press_until p 10 preview 256 filled
xdotool keyup t

echo "F1: a new window and scene keep the orientation and the texture size"
xdotool keydown 5
wait_for 10 text 2 0 0 "32."
xdotool keyup 5
wait_for 60 turned "$first"
# The cube keeps turning while frames are drawn, so the last look before F1 is taken just before
# the key (cut out afterwards) and the first look after it as soon as the new window draws.
old_window=$program_window
old_x=$client_x
old_y=$client_y
import -window root "$scratch/before_root.png" || fail "no screenshot"
xdotool keydown F1
# This display has no 800 x 600 mode: the program says so and offers the window (Yes).
answer_box 'Chyba pri inicializacii grafickeho rezimu' OK
answer_box Chyba Yes
wait_window "$old_window"
xdotool keyup F1
wait_for 10 cube
cp "$scratch/poll.png" "$shots/after_f1.png"
check crop "$scratch/before_root.png" "$old_x" "$old_y" "$shots/before_f1.png"
check text "$shots/after_f1.png" 2 0 0 "32." || fail "texture size after F1"
check continued "$shots/after_f1.png" "$shots/before_f1.png" "$first" ||
    fail "orientation after F1"

program_stop
echo "scene: all checks passed; screenshots in $shots"
