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

echo "the zip: named for the version, holding the program, its data, README.txt and LICENSE.txt"
[ "$(basename "$zip")" = "vellicor-$version-win64.zip" ] || fail "zip name $(basename "$zip")"
[ -f "$zip" ] || fail "no zip at $zip"
wanted="LICENSE.txt README.txt data/ data/earth.bmp data/font.bmp data/init.txt vellicor.exe"
[ "$bench" = 1 ] && wanted="$wanted frame_bench.exe"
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

echo "README.txt: Windows line ends, UTF-8 that Notepad knows, the version, the keys, the boxes,"
echo "the licences"
readme="$run/README.txt"
[ "$(grep -c $'\r$' "$readme")" = "$(wc -l <"$readme")" ] || fail "README.txt has bare line feeds"
[ "$(head -c3 "$readme" | od -An -tx1 | tr -d ' ')" = efbbbf ] ||
    fail "README.txt does not start with the UTF-8 byte-order mark"
iconv -f UTF-8 -t UTF-16 "$readme" >/dev/null 2>&1 || fail "README.txt is not UTF-8"
for text in "Vellicor $version" "F1" "Escape" "colorbit" "The graphics mode is not supported." \
    "Chcete pokracovat v okne?" "Chyba pri vytvarani sceny." "Chyba načítania obrázka." \
    "Unknown DIB file format." "frame_bench.csv" "LICENSE.txt" "Credit: NASA." \
    "Copyright (c) 2003 by Bitstream, Inc." "THE FONT SOFTWARE IS PROVIDED \"AS IS\""; do
    grep -qF "$text" "$readme" || fail "README.txt lacks: $text"
done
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
