#!/usr/bin/env bash
# Every failure a user can meet at start, on the real program: each ends in its message boxes,
# read back with their exact texts, buttons, owners and icons and answered in turn, then in a clean end:
# no window left, the display mode as it was, the documented exit code. Argument: the build folder.
source "$(dirname "$0")/lib.sh" "$1"
fixtures="$top/tests/fixtures/bmp_refused"

# The boxes, one "caption;text;buttons;owner;icon;answer" each (text as the probe quotes it, so a
# line break reads \n).
readonly nl='\n'
reader_box() { echo "Error;$1;OK;Vellicor;none;OK"; }
loader_box() { echo "$1;Chyba načítania obrázka.;OK;;error;OK"; }
readonly scene_box="ERROR;Chyba pri vytvarani sceny.;OK;;exclamation;OK"
readonly question_no="Start FullScreen?;Would You Like To Run In Fullscreen Mode?;Yes|No;;question;No"

# failure_case NAME EXIT SETUP BOX...: SETUP runs in the run folder, which holds data/ with the
# shipped pictures and an init.txt asking for a window.
failure_case() {
    local name=$1 code=$2 setup=$3 box caption text buttons owner icon answer line
    shift 3
    scenario "$name"
    make_run_folder 'fullscreen = n\n'
    (cd "$work/run" && eval "$setup") || fail "$name: set-up failed"
    start_program
    for box in "$@"; do
        IFS=';' read -r caption text buttons owner icon answer <<<"$box"
        line=$(wait_shown "$caption") || {
            fail "$name: no box '$caption'"
            break
        }
        expect_eq "$(field "$line" text)" "$text" "$name: text of box '$caption'"
        expect_eq "$(field "$line" buttons)" "$buttons" "$name: buttons of box '$caption'"
        expect_eq "$(field "$line" owner)" "$owner" "$name: owner of box '$caption'"
        expect_eq "$(field "$line" icon)" "$icon" "$name: icon of box '$caption'"
        answer_box "$caption" "$answer"
        wait_gone "$caption" || fail "$name: box '$caption' stays after its answer"
    done
    expect_eq "$(wait_exit)" "$code" "$name: exit code"
    # Wine may still be tearing the windows down when the exit code is read; under load that once
    # took over a second.
    probe gone Vellicor 5 || fail "$name: a window is left"
    expect_eq "$(display_mode)" "$start_mode" "$name: display mode"
}

start_mode=$(display_mode)
for file in earth font; do
    path=data/$file.bmp
    failure_case "$path missing" 1 "rm data/$file.bmp" "$(loader_box $path)" "$scene_box"
    failure_case "$path empty" 1 ": >data/$file.bmp" \
        "$(reader_box "Failed to open DIB file $path.$nl")" "$(loader_box $path)" "$scene_box"
    failure_case "$path truncated" 1 "head -c 3000 '$top/data/$file.bmp' >data/$file.bmp" \
        "$(reader_box "Image file conversion error.")" "$(loader_box $path)" "$scene_box"
    failure_case "$path of another format" 1 "cp '$fixtures/unknown_header_108.bmp' $path" \
        "$(reader_box "Unknown DIB file format.")" "$(loader_box $path)" "$scene_box"
    failure_case "$path announcing 46000 x 15000 pixels" 1 \
        "cp '$fixtures/memory_rle_46000x15000.bmp' $path" \
        "$(reader_box "Out of memory.")" "$(loader_box $path)" "$scene_box"
done
failure_case "pixel data inside the headers" 1 \
    "cp '$fixtures/conversion_offset_in_header.bmp' data/earth.bmp" \
    "$(reader_box "Image file conversion error.")" "$(loader_box data/earth.bmp)" "$scene_box"
# Without data/ there is no init.txt either: the question comes first, in English.
failure_case "no data folder" 1 "rm -r data" "$question_no" "$(loader_box data/earth.bmp)" \
    "$scene_box"

# On this display 800 x 600 at 16 bits is refused; No to going on in a window ends the program.
failure_case "a display mode that cannot be set, and No" 1 \
    "printf 'width=800\nheight=600\ncolorbit=16\nfullscreen=y\n' >data/init.txt" \
    "Chyba pri inicializacii grafickeho rezimu;The graphics mode is not supported.;OK;;error;OK" \
    "Chyba;Chyba pri inicializacii grafickeho rezimu. Chcete pokracovat v okne?;Yes|No;;exclamation;No" \
    "ERROR;Program se uzavrie.;OK;;error;OK"

scenario "no init.txt: the question in English; No gives an 800 x 600 window"
make_run_folder ''
rm "$work/run/data/init.txt"
start_program
expect_box 'Start FullScreen?' "Would You Like To Run In Fullscreen Mode?" "Yes|No" question
answer_box 'Start FullScreen?' No
line=$(wait_shown Vellicor) || fail "no window after No"
expect_eq "$(field "$line" client)" "800,600" "client size of the built-in settings"
focus_window Vellicor
key_down Escape
expect_eq "$(wait_exit)" 0 "exit code after Escape"
key_up Escape
finish
