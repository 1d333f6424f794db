#!/usr/bin/env bash
# The release zip as a Windows user meets it: what it holds, the DLLs its programs need, its
# text files as Notepad reads them, and the program run from a folder it was unpacked into,
# drawing and ending on Escape.
#   dist.sh BUILD ZIP VERSION BENCH   (BENCH is 1 when the build has the frame benchmark;
#   DISPLAY, WINEPREFIX and a running wineserver come from the session)
set -uo pipefail
build=$(cd "${1:?build folder}" && pwd)
zip=${2:?zip}
version=${3:?version}
bench=${4:?whether the frame benchmark is built}
top=$(cd "$(dirname "$0")/../.." && pwd)
shots="$build/screenshots"
font_sheet="$top/data/font.bmp"
mkdir -p "$shots"
source "$top/scripts/wine_env.sh"
source "$top/tests/e2e/scene_helpers.sh"
begin_scene_run

echo "the zip: named for the version, holding the program, its data, README.txt and LICENSE.txt,"
echo "and frame_bench.txt beside frame_bench.exe"
[ "$(basename "$zip")" = "vellicor-$version-win64.zip" ] || fail "zip name $(basename "$zip")"
[ -f "$zip" ] || fail "no zip at $zip"
wanted="LICENSE.txt README.txt data/ data/earth.bmp data/font.bmp data/init.txt vellicor.exe"
[ "$bench" = 1 ] && wanted="$wanted frame_bench.exe frame_bench.txt"
held=$(unzip -Z1 "$zip" | sort | tr '\n' ' ')
[ "$held" = "$(tr ' ' '\n' <<<"$wanted" | sort | tr '\n' ' ')" ] || fail "the zip holds: $held"
unzip -q "$zip" -d "$run" || fail "the zip does not unpack"
for file in earth.bmp font.bmp; do
    cmp -s "$run/data/$file" "$top/data/$file" || fail "data/$file differs from the shipped one"
done

# Fails unless every line of the zip's text file $1 ends in CR LF and, those removed, it is the
# repository's file $2.
expect_windows_text() {
    local lines
    lines=$(wc -l <"$run/$1")
    [ "$lines" -gt 0 ] && [ "$(grep -c $'\r$' "$run/$1")" = "$lines" ] ||
        fail "$1 has bare line feeds"
    [ -z "$(tail -c1 "$run/$1")" ] || fail "$1 does not end with a line end"
    cmp -s <(tr -d '\r' <"$run/$1") "$top/$2" || fail "$1 is not $2 with Windows line ends"
}
echo "data/init.txt and LICENSE.txt: the repository's files with Windows line ends, for Notepad"
expect_windows_text data/init.txt data/init.txt
expect_windows_text LICENSE.txt LICENSE
grep -qF "Copyright (c) 2026 the Vellicor developers" "$run/LICENSE.txt" ||
    fail "LICENSE.txt lacks the copyright line"

echo "the programs import only DLLs that come with Windows"
system_dlls=" kernel32.dll user32.dll gdi32.dll opengl32.dll glu32.dll winmm.dll msvcrt.dll "
for program in "$run"/*.exe; do
    imports=$(x86_64-w64-mingw32-objdump -p "$program" | sed -n 's/^\tDLL Name: //p' |
        tr 'A-Z' 'a-z')
    [ -n "$imports" ] || fail "no imports read from $(basename "$program")"
    for dll in $imports; do
        [[ "$system_dlls" == *" $dll "* ]] || fail "$(basename "$program") needs $dll"
    done
done

echo "the packed programs keep their manifest, version information and icon"
for program in "$run"/*.exe; do
    resources=$(wrestool -l "$program")
    for kind in "type=24 --name=1 " "type=16 --name=1 " "type=14 --name=103 "; do
        [[ "$resources" == *"$kind"* ]] ||
            fail "the packed $(basename "$program") lacks the resource $kind"
    done
done

# Fails unless the zip's text file $1 has Windows line ends, starts with the UTF-8 byte-order
# mark that Notepad knows, is UTF-8 and, those line ends removed, is docs/$1.in with the version
# filled in.
expect_notepad_text() {
    local text="$run/$1" lines
    lines=$(wc -l <"$text")
    [ "$lines" -gt 0 ] && [ "$(grep -c $'\r$' "$text")" = "$lines" ] ||
        fail "$1 has bare line feeds"
    [ "$(head -c3 "$text" | od -An -tx1 | tr -d ' ')" = efbbbf ] ||
        fail "$1 does not start with the UTF-8 byte-order mark"
    iconv -f UTF-8 -t UTF-16 "$text" >/dev/null 2>&1 || fail "$1 is not UTF-8"
    cmp -s <(tr -d '\r' <"$text") <(sed "s/@PROJECT_VERSION@/$version/g" "$top/docs/$1.in") ||
        fail "$1 is not docs/$1.in with the version filled in"
}
echo "README.txt: Windows line ends, UTF-8 that Notepad knows, the version, the keys, the boxes,"
echo "the benchmark's front, the licences"
expect_notepad_text README.txt
readme="$run/README.txt"
for text in "Vellicor $version" "F1" "Escape" "colorbit" "The graphics mode is not supported." \
    "Chcete pokracovat v okne?" "Chyba pri vytvarani sceny." "Chyba načítania obrázka." \
    "Unknown DIB file format." "frame_bench.csv" "LICENSE.txt" "Credit: NASA." \
    "Copyright (c) 2003 by Bitstream, Inc." "THE FONT SOFTWARE IS PROVIDED \"AS IS\""; do
    grep -qF "$text" "$readme" || fail "README.txt lacks: $text"
done
# The program first; the benchmark after it in one screen, naming the file that tells the rest.
parts=$(tr -d '\r' <"$readme" | grep -xn -e 'When the program does not start' -e 'frame_bench.exe' \
    -e 'Licences' | cut -d: -f2 | tr '\n' '|')
[ "$parts" = "When the program does not start|frame_bench.exe|Licences|" ] ||
    fail "README.txt's parts in this order: $parts"
front=$(tr -d '\r' <"$readme" | sed -n '/^frame_bench.exe$/,/^Licences$/p')
[ "$(wc -l <<<"$front")" -le 40 ] && [ "$(wc -L <<<"$front")" -le 76 ] ||
    fail "README.txt's part on frame_bench.exe is longer than a screen:" \
        "$(wc -l <<<"$front") lines, $(wc -L <<<"$front") columns"
for text in "frame_bench --compare frame_bench.csv frame_bench-1.csv" "compare.html" \
    "frame_bench.txt"; do
    grep -qF "$text" <<<"$front" || fail "README.txt's part on frame_bench.exe lacks: $text"
done
if [ "$bench" = 1 ]; then
    echo "frame_bench.txt: Windows line ends and UTF-8 that Notepad knows, the rest on the benchmark"
    expect_notepad_text frame_bench.txt
    for text in "Vellicor $version" "frame_bench --help" "reference-again" "--csv FILE" \
        "Hodges-Lehmann" "compare.html"; do
        grep -qF -- "$text" "$run/frame_bench.txt" || fail "frame_bench.txt lacks: $text"
    done
fi
grep -qF "Version $version" "$top/README.md" || fail "README.md does not state version $version"
named=$(grep -o 'vellicor-[0-9.]*-win64\.zip' "$top/README.md" | sort -u | tr '\n' ' ')
[ "$named" = "$(basename "$zip") " ] || fail "README.md names the zips $named"

echo "run from the unpacked folder: the question answered No, the cube drawn, Escape"
(cd "$run" && exec wine ./vellicor.exe >"$run/wine.log" 2>&1 </dev/null) &
program_pid=$!
# The shipped settings ask the question; the probe presses No as soon as the box is there.
start=$EPOCHREALTIME
until wine "$build/probe.exe" press "Start FullScreen?" No >/dev/null 2>&1 </dev/null; do
    [ "${EPOCHREALTIME%.*}" -lt $((${start%.*} + show_limit)) ] ||
        fail "no question 'Start FullScreen?' with a button No"
    sleep 0.1
done
log_wait answer "$start" "Start FullScreen?"
wait_window ""
wait_for 10 cube
shot dist_start
wait_for 15 turned "$shots/dist_start.png"
shot dist_turned
line=$(wine "$build/probe.exe" wait Vellicor 10 2>/dev/null </dev/null | tr -d '\r')
[[ "$line" == *" client=800,600 "* ]] || fail "client area: $line"
program_stop
echo "all checks passed"
