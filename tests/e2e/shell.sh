#!/usr/bin/env bash
# The real program, end to end: its start question, a settings file saved as UTF-16, its window
# in both modes, F1, Escape, the close button and its failures, read back with the probe.
# Argument: the build folder.
source "$(dirname "$0")/lib.sh" "$1"

readonly windowed_style=$((0x00cf0000 | 0x04000000 | 0x02000000)) # overlapped, clip sib/children
readonly windowed_exstyle=$((0x00040000 | 0x00000100))              # app window, window edge
readonly popup_style=$((0x80000000 | 0x04000000 | 0x02000000))
readonly popup_exstyle=0x00040000

# Checks that probe line $1 is the windowed window of an 800x600 client area at the origin.
expect_windowed() {
    expect_eq "$(field "$1" rect | cut -d, -f1,2)" "0,0" "$2: outer corner at the origin"
    expect_eq "$(field "$1" client)" "800,600" "$2: client size"
    expect_bits "$(field "$1" style)" $windowed_style "$2: windowed styles"
    expect_eq "$(($(field "$1" exstyle)))" "$windowed_exstyle" "$2: windowed extended styles"
}

english_question_and_close_button() {
    scenario "the question in English, answered No; the close button ends with 0"
    make_run_folder 'width = 800\nheight = 600\nfullscreen = m\nlanguage = 0\n'
    start_program
    expect_box 'Start FullScreen?' "Would You Like To Run In Fullscreen Mode?" "Yes|No" question
    answer_box 'Start FullScreen?' No
    line=$(wait_shown Vellicor) || fail "no window after No"
    expect_windowed "$line" "window after No"
    expect_eq "$(field "$line" class)" "OpenGL" "window class"
    # Alt+F4 is the close button's request; it arrives as a message, not through the key table.
    focus_window Vellicor && xdotool key alt+F4
    expect_eq "$(wait_exit)" 0 "exit code after the close button"

}

slovak_question_and_escape() {
    scenario "the question in Slovak; Escape ends with 0"
    make_run_folder 'fullscreen = m\nlanguage = 1\n'
    start_program
    line=$(wait_shown 'Nastavenie obrazovky (pocas behu pomocou F1)') || fail "no Slovak question"
    expect_eq "$(field "$line" text)" "Cela obrazovka?" "Slovak question text"
    expect_eq "$(field "$line" icon)" question "Slovak question icon"
    answer_box 'Nastavenie obrazovky (pocas behu pomocou F1)' No
    wait_shown Vellicor >/dev/null || fail "no window after the Slovak No"
    focus_window Vellicor
    key_down Escape
    expect_eq "$(wait_exit)" 0 "exit code after Escape"
    key_up Escape

}

# Notepad's "Unicode" and "Unicode big endian": read as the same text, so the window opens at
# the file's size without a question or a refused fullscreen mode.
utf16_settings_file() {
    local order
    for order in LE BE; do
        scenario "init.txt saved as UTF-16 $order with its byte-order mark: a 640 x 480 window, no box"
        make_run_folder ''
        {
            if [ "$order" = LE ]; then printf '\377\376'; else printf '\376\377'; fi
            printf 'width = 640\r\nheight = 480\r\nfullscreen = n\r\n' | iconv -f ASCII -t "UTF-16$order"
        } >"$work/run/data/init.txt"
        start_program
        line=$(wait_shown Vellicor) || {
            fail "UTF-16 $order: no window ($(program_state)); the windows are: $(probe list)"
            stop_program
            continue
        }
        expect_eq "$(field "$line" client)" "640,480" "UTF-16 $order: client size from the file"
        expect_bits "$(field "$line" style)" $windowed_style "UTF-16 $order: windowed styles"
        expect_eq "$(probe list | grep -c 'class="#32770"')" 0 "UTF-16 $order: message boxes"
        focus_window Vellicor
        key_down Escape
        expect_eq "$(wait_exit)" 0 "UTF-16 $order: exit code after Escape"
        key_up Escape
    done
}

bad_mode_yes() {
    scenario "a mode the display cannot take: the message, the question, Yes goes on in a window"
    make_run_folder 'width = 800\nheight = 600\ncolorbit = 16\nfullscreen = y\n'
    start_program
    expect_box 'Chyba pri inicializacii grafickeho rezimu' "The graphics mode is not supported." OK error
    answer_box 'Chyba pri inicializacii grafickeho rezimu' OK
    expect_box Chyba "Chyba pri inicializacii grafickeho rezimu. Chcete pokracovat v okne?" "Yes|No" \
        exclamation
    answer_box Chyba Yes
    line=$(wait_shown Vellicor) || fail "no window after Yes"
    expect_windowed "$line" "window after Yes"
    focus_window Vellicor
    key_down Escape
    expect_eq "$(wait_exit)" 0 "exit code after Escape"
    key_up Escape

}

bad_mode_no() {
    scenario "the same, No ends the program with \"Program se uzavrie.\" and exit code 1"
    make_run_folder 'width = 800\nheight = 600\ncolorbit = 16\nfullscreen = y\n'
    start_program
    wait_shown 'Chyba pri inicializacii grafickeho rezimu' >/dev/null || fail "no mode message"
    answer_box 'Chyba pri inicializacii grafickeho rezimu' OK
    wait_shown Chyba >/dev/null || fail "no go-on question"
    answer_box Chyba No
    line=$(wait_shown ERROR) || fail "no closing message"
    expect_eq "$(field "$line" text)" "Program se uzavrie." "closing message"
    expect_eq "$(field "$line" icon)" error "closing message icon"
    answer_box ERROR OK
    expect_eq "$(wait_exit)" 1 "exit code after No"
    probe gone Vellicor 1 || fail "a window is left after No"

}

scene_failure() {
    scenario "a scene that cannot be built: the loader's box, then the scene's, exit code 1"
    make_run_folder 'fullscreen = n\n' earth.bmp
    start_program
    line=$(wait_shown data/earth.bmp) || fail "no loader box"
    expect_eq "$(field "$line" text)" "Chyba načítania obrázka." "loader box text"
    expect_eq "$(field "$line" icon)" error "loader box icon"
    answer_box data/earth.bmp OK
    line=$(wait_shown ERROR) || fail "no scene box"
    expect_eq "$(field "$line" text)" "Chyba pri vytvarani sceny." "scene box text"
    expect_eq "$(field "$line" icon)" exclamation "scene box icon"
    probe gone Vellicor 1 || fail "the window is still there while the scene box shows"
    answer_box ERROR OK
    expect_eq "$(wait_exit)" 1 "exit code after a failed scene"

}

desktop_f1() {
    scenario "F1 in Wine's virtual desktop: fullscreen at the configured size and back"
    make_run_folder 'width = 800\nheight = 600\ncolorbit = 32\nfullscreen = n\n'
    start_program_in_desktop f1desk 1024x768
    first=$(wait_new_window none f1desk) || fail "no window in the desktop"
    expect_windowed "$first" "first window"
    focus_desktop f1desk
    key_down F1
    second=$(wait_new_window "$(field "$first" hwnd)" f1desk) || fail "F1 made no new window"
    expect_eq "$(field "$second" rect)" "0,0,800,600" "fullscreen window rectangle"
    expect_bits "$(field "$second" style)" $popup_style "fullscreen popup styles"
    expect_eq "$(($(field "$second" exstyle)))" "$((popup_exstyle))" "fullscreen extended style"
    expect_eq "$(desktop_size f1desk)" "800x600" "display mode in fullscreen"
    key_up F1
    key_down F1
    third=$(wait_new_window "$(field "$second" hwnd)" f1desk) || fail "F1 again made no new window"
    key_up F1
    expect_windowed "$third" "window after F1 again"
    expect_eq "$(desktop_size f1desk)" "1024x768" "display mode back"
    key_down Escape
    expect_eq "$(wait_exit)" 0 "exit code after Escape in the desktop"
    key_up Escape

}

desktop_fullscreen_start() {
    scenario "starting fullscreen in the desktop at the configured size; Escape ends it"
    make_run_folder 'width = 640\nheight = 480\ncolorbit = 32\nfullscreen = y\n'
    start_program_in_desktop startdesk 1024x768
    line=$(wait_new_window none startdesk) || fail "no fullscreen window"
    expect_eq "$(field "$line" rect)" "0,0,640,480" "fullscreen window of the configured size"
    expect_eq "$(desktop_size startdesk)" "640x480" "display mode of the configured size"
    focus_desktop startdesk
    key_down Escape
    expect_eq "$(wait_exit)" 0 "exit code after Escape in fullscreen"
    key_up Escape
}

# SCENARIOS may name some of these to run only those.
for scenario in ${SCENARIOS:-english_question_and_close_button slovak_question_and_escape utf16_settings_file bad_mode_yes bad_mode_no scene_failure desktop_f1 desktop_fullscreen_start}; do
    "$scenario"
done
finish
