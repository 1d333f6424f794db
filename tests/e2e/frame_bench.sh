#!/usr/bin/env bash
# frame_bench.exe as its user meets it: a --quick run from a folder holding it and data/, on the
# session's 1024 x 768 screen, where its two windows cannot help overlapping: every line within
# 79 columns, the GL strings first, a line per edge, the CSV and frame_bench.html beside the
# exe, named last, and the page in a real browser. Then the full run refused on that screen
# with its message, and the windows placed in Wine's virtual desktops, side by side and one above
# the other, never overlapping.
#   frame_bench.sh BUILD   (DISPLAY, WINEPREFIX and a running wineserver come from the session)
set -uo pipefail
source "$(dirname "$0")/lib.sh" "${1:?build folder}"
bench_exe="$build/frame_bench.exe"
check_page() { /usr/bin/python3 "$top/tests/e2e/frame_bench_page.py" "$@"; }

run="$work/run"
mkdir -p "$run/data"
cp "$bench_exe" "$run/"
cp "$top"/data/*.bmp "$top/data/init.txt" "$run/data/"

# Runs the benchmark in $run with the arguments; its output goes to $work/out and $work/err
# (lines without Windows' carriage returns), its exit code to $work/code.
bench_run() {
    (cd "$run" && wine ./frame_bench.exe "$@" >"$work/out.raw" 2>"$work/err.raw" </dev/null)
    echo $? >"$work/code"
    tr -d '\r' <"$work/out.raw" >"$work/out"
    tr -d '\r' <"$work/err.raw" >"$work/err"
}

echo "a --quick run on a 1024 x 768 screen"
started=$(date +%s%N)
bench_run --quick
echo "the run took $((($(date +%s%N) - started) / 1000000)) ms"
expect_eq "$(cat "$work/code")" 0 "exit code of frame_bench --quick"
[ -s "$work/err" ] && fail "standard error: $(cat "$work/err")"
wide=$(cat "$work/out" "$work/err" | awk 'length > 79 { printf "%d columns: %s\n", length, $0 }')
[ -z "$wide" ] && echo "ok: every line within 79 columns" || fail "lines wider than 79 columns:
$wide"
too_small="frame_bench: the screen is too small for two 800 x 600 windows that do not
overlap. They need 1624 x 627 pixels side by side, or 808 x 1262 one above the
other, not counting the taskbar; this screen has 1024 x 768. Set a larger
screen resolution and run it again."
expect_eq "$(head -n5 "$work/out")" "$too_small
--quick goes on with the windows overlapping: its figures mean nothing anyway." \
    "the --quick run's warning of a screen too small"
# Each line of $1 must match the regular expression on the same line of $2; $3 names them.
expect_lines() {
    local got wanted i=0 bad=""
    mapfile -t got <<<"$1"
    mapfile -t wanted <<<"$2"
    [ ${#got[@]} -eq ${#wanted[@]} ] || bad="${#got[@]} lines, not ${#wanted[@]}"
    for ((i = 0; i < ${#wanted[@]}; i++)); do
        [[ "${got[i]:-}" =~ ^${wanted[i]}$ ]] || bad="line $((i + 1)) differs"
    done
    [ -z "$bad" ] && echo "ok: $3" || fail "$3: $bad; they are:
$1"
}
expect_lines "$(sed -n '6,12p' "$work/out")" "OpenGL measured, as its driver names itself:
  renderer: llvmpipe \(LLVM [0-9.]+, [0-9]+ bits\)
  vendor:   Mesa.*
  version:  [0-9.]+ \(Compatibility Profile\) Mesa [0-9.]+
This is Mesa's software renderer: the processor draws every pixel, not a
graphics card, so the figures describe the processor\.
Windows [0-9.]+ \([0-9.]+, build [0-9]+\), under Wine [0-9.]+; screen 1024 x 768" \
    "the GL strings first, what llvmpipe is, the Windows version and the screen"
progress=$(grep -E '^  edge +[0-9]+ done' "$work/out")
expected_edges=""
for e in 1 2 4 8 16 32 64 128 256 512; do expected_edges+="$e "; done
expect_eq "$(awk '{ printf "%s ", $2 }' <<<"$progress")" "$expected_edges" "a progress line per edge"
grep -qxE '  edge +[0-9]+ done \( ?[0-9]+ of 10\), [0-9]+:[0-9]{2} so far, about [0-9]+:[0-9]{2} left' \
    <<<"$progress" || fail "progress lines: $progress"
grep -qx 'Measuring at 10 texture edges, a line after each; the start-up runs follow.' \
    "$work/out" || fail "no line before the rounds"
expect_eq "$(grep -A1 '^Beside each median' "$work/out")" "Beside each median, +-% is half its 95% interval in percent of it: the run's
noise (? where there were too few rounds for one)." "the words on the +-% column"
grep -qE '^    1  +[0-9.]+ +\? +[0-9.]+ +\? +[0-9.]+ +\? +[0-9.]+ +\?$' "$work/out" ||
    fail "no plain-frame row at edge 1 with a +-% of ? for each figure"
page_path=$(winepath -w "$run/frame_bench.html" 2>/dev/null </dev/null)
expect_eq "$(tail -n2 "$work/out")" "The report with plots and tables, to open in a browser (double-click it):
  $page_path" "the last lines name the page"

echo "the CSV and the page beside the exe"
expect_eq "$(head -n2 "$run/frame_bench.csv" | tr -d '\r')" "measure,variant,edge,round,samples,value,low,high
format,frame_bench,,,,2,," "CSV header and format version"
for variant in program reference; do
    expect_eq "$(tr -d '\r' <"$run/frame_bench.csv" | grep -cE "^fps,$variant,[0-9]+,,[0-9]+,[0-9.]+,([0-9.]+,[0-9.]+|,)$")" 10 \
        "fps rows of $variant"
    expect_eq "$(tr -d '\r' <"$run/frame_bench.csv" | grep -cE "^fps,$variant,[0-9]+,1,[0-9]+,[0-9.]+,,$")" 10 \
        "the first round's fps rows of $variant"
done
check_page markup "$run/frame_bench.html" "$run/frame_bench.csv" >"$work/machine" ||
    fail "the page's markup: $(cat "$work/machine")"
expect_eq "$(sed -n 's/^GL renderer=//p' "$work/machine")" \
    "$(sed -n 's/^  renderer: //p' "$work/out")" "the page's GL renderer"

echo "the page in chromium"
# A copy that measures where the browser lays each plot out; the screenshot is of the page.
browser() {
    chromium --headless --no-sandbox --disable-gpu --no-first-run --disable-background-networking \
        --disable-component-update --disable-sync --user-data-dir="$work/chromium" \
        --hide-scrollbars "$@" 2>>"$work/chromium.log" </dev/null
}
sed 's|</body>|<pre id="boxes"></pre><script>for (const d of document.querySelectorAll("details")) d.open = true; const b = {}; const at = (e) => { const r = e.getBoundingClientRect(); return [r.x + scrollX, r.y + scrollY, r.width, r.height]; }; for (const s of document.querySelectorAll("svg.plot")) { b[s.id] = at(s); b[s.id + "/data"] = at(s.querySelector("g.data")); } b.page = [document.documentElement.scrollWidth, document.documentElement.scrollHeight]; document.getElementById("boxes").textContent = JSON.stringify(b);</script></body>|' \
    "$run/frame_bench.html" >"$work/measure.html"
browser --window-size=1280,800 --dump-dom "file://$work/measure.html" >"$work/dom.html"
check_page boxes "$work/dom.html" >"$work/boxes" || fail "the browser's layout: $(cat "$work/boxes")"
height=$(sed -n 's/^page [0-9]* //p' "$work/boxes")
browser --window-size=1280,"${height:-800}" --screenshot="$work/page.png" \
    "file://$run/frame_bench.html" >/dev/null
mkdir -p "$build/screenshots"
cp "$work/page.png" "$build/screenshots/frame_bench_page.png" 2>/dev/null
check_page shot "$work/page.png" "$work/boxes" || fail "the page's screenshot"

echo "two runs compared: the quick run under llvmpipe against one under softpipe"
cp "$run/frame_bench.csv" "$work/llvmpipe.csv"
GALLIUM_DRIVER=softpipe bench_run --quick --csv softpipe.csv
expect_eq "$(cat "$work/code")" 0 "exit code of the softpipe run"
grep -q '^  renderer: softpipe' "$work/out" || fail "the softpipe run drew with: $(grep renderer "$work/out")"
cp "$work/llvmpipe.csv" "$run/llvmpipe.csv"
bench_run --compare llvmpipe.csv softpipe.csv
expect_eq "$(cat "$work/code")" 0 "exit code of --compare"
[ -s "$work/err" ] && fail "standard error of --compare: $(cat "$work/err")"
wide=$(awk 'length > 79 { printf "%d columns: %s\n", length, $0 }' "$work/out")
[ -z "$wide" ] && echo "ok: --compare within 79 columns" || fail "--compare lines wider than 79 columns:
$wide"
expect_lines "$(sed -n '1,4p' "$work/out")" "A: llvmpipe\.csv
   llvmpipe \(LLVM [0-9.]+, [0-9]+ bits\), [0-9-]+ [0-9:]+
B: softpipe\.csv
   softpipe, [0-9-]+ [0-9:]+" "--compare names both runs"
grep -qE '^[0-9]+ figures in both runs: ' "$work/out" || fail "--compare gives no tally: $(cat "$work/out")"
grep -qE '^plain program fps +[0-9.]+ +[0-9?]+ +[0-9.]+ +[0-9?]+ +[0-9.]+( \[[0-9.]+-[0-9.]+\])? [?~a-z]+$' "$work/out" ||
    fail "--compare has no line for the plain frame's frame rate: $(cat "$work/out")"
expect_eq "$(tail -n2 "$work/out")" "Every figure of both runs, to open in a browser:
  compare.html" "--compare names its page last"
/usr/bin/python3 - "$run/compare.html" <<'PY' && echo "ok: compare.html parses and names both renderers" || fail "compare.html"
import sys, xml.etree.ElementTree as ET
text = open(sys.argv[1], encoding="utf-8").read()
root = ET.fromstring(text.split("\n", 1)[1])
machines = next(t for t in root.iter("table") if t.get("id") == "machines")
row = {tr.find("th").text: [td.text for td in tr.iter("td")] for tr in machines.iter("tr") if tr.find("td") is not None}
print(row.get("GL renderer"))
sys.exit(0 if row["GL renderer"][0].startswith("llvmpipe") and row["GL renderer"][1] == "softpipe" and
         not any(e.tag.endswith("script") for e in root.iter()) else 1)
PY

sed 's|</body>|<pre id="width"></pre><script>for (const d of document.querySelectorAll("details")) d.open = true; document.getElementById("width").textContent = document.documentElement.scrollWidth;</script></body>|' \
    "$run/compare.html" >"$work/compare_measure.html"
width=$(browser --window-size=1280,800 --dump-dom "file://$work/compare_measure.html" |
    sed -n 's|.*<pre id="width">\([0-9]*\)</pre>.*|\1|p')
[ -n "$width" ] && [ "$width" -le 1280 ] && echo "ok: compare.html, every figure unfolded, fits 1280 px" ||
    fail "compare.html is ${width:-?} px wide at 1280 px"

echo "--compare refuses files it cannot compare, writing nothing"
rm -f "$run/compare.html"
printf 'measure,variant,edge,samples,value\nfps,program,1,300,693.45\n' >"$run/old.csv"
printf 'measure,variant,edge,round,samples,value,low,high\nformat,frame_bench,,,,2,,\n' >"$run/none.csv"
refused() {
    bench_run --compare "$1" "$2"
    expect_eq "$(cat "$work/code")" 2 "exit code of --compare $1 $2"
    expect_eq "$(cat "$work/err")" "frame_bench: cannot compare: $3" "the refusal of $1 $2"
    expect_eq "$(cat "$work/out")" "" "standard output of the refusal of $1 $2"
    [ -e "$run/compare.html" ] && fail "the refused comparison of $1 $2 wrote compare.html"
}
refused data/init.txt softpipe.csv "data/init.txt: it is not a frame benchmark CSV"
refused llvmpipe.csv old.csv "old.csv: it is a frame benchmark CSV of format version 1, and this frame_bench reads version 2 only"
refused llvmpipe.csv none.csv "llvmpipe.csv and none.csv share no figure measured in rounds"

echo "the full run refused on the same screen"
rm -f "$run/frame_bench.csv" "$run/frame_bench.html"
bench_run
expect_eq "$(cat "$work/code")" 1 "exit code of frame_bench on a screen too small"
expect_eq "$(cat "$work/err")" "$too_small" "the refusal's message"
expect_eq "$(cat "$work/out")" "" "standard output of the refusal"
[ -e "$run/frame_bench.csv" ] && fail "the refused run wrote frame_bench.csv"

# Runs --quick in Wine's virtual desktop $1 of size $2 and checks the two windows' outer
# rectangles while they are open: inside the desktop, never overlapping, placed as $3 says.
placed() {
    local desktop=$1 size=$2 arrangement=$3 i program="" reference=""
    (cd "$run" && wine explorer "/desktop=$desktop,$size" "$probe_exe" run frame_bench.exe \
        --quick --csv "$(winepath -w "$work/$desktop.csv" 2>/dev/null)" \
        >"$work/$desktop.exit" 2>&1 </dev/null) &
    local pid=$!
    for ((i = 0; i < 300; i++)); do
        probe list "$desktop" >"$work/list" 2>/dev/null
        program=$(grep ' caption="Vellicor" ' "$work/list" | head -n1)
        reference=$(grep ' caption="Plain reference" ' "$work/list" | head -n1)
        [ -n "$program" ] && [ -n "$reference" ] && break
        sleep 0.05
    done
    wait "$pid"
    if [ -z "$reference" ]; then
        fail "$desktop: the two windows never showed together"
        return
    fi
    /usr/bin/python3 - "$(field "$program" rect)" "$(field "$reference" rect)" "$size" \
        "$arrangement" <<'PY' && echo "ok: $desktop: $arrangement" || fail "$desktop: windows placed wrong"
import sys
p, r = ([int(v) for v in a.split(",")] for a in sys.argv[1:3])
width, height = map(int, sys.argv[3].split("x"))
print(f"program {p}, reference {r} in {width}x{height}")
inside = all(w[0] >= 0 and w[1] >= 0 and w[2] <= width and w[3] <= height for w in (p, r))
apart = p[2] <= r[0] or r[2] <= p[0] or p[3] <= r[1] or r[3] <= p[1]
side = p[1] == r[1] and r[0] >= p[2]
stacked = p[0] == r[0] and r[1] >= p[3]
sys.exit(0 if inside and apart and (side if sys.argv[4] == "side by side" else stacked) else 1)
PY
    expect_eq "$(tr -d '\r' <"$work/$desktop.exit" | tail -n1)" 0 "$desktop: exit code"
}
echo "the windows placed where they fit"
placed benchside 1700x720 "side by side"
placed benchstacked 900x1300 "one above the other"

finish
