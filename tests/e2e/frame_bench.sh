#!/usr/bin/env bash
# frame_bench.exe as its user meets it: a --quick run from a folder holding it and data/, on the
# session's 1024 x 768 screen: every line within 79 columns, the GL strings first, a line per
# round, its own CSV and page beside the exe, named last, a full run's files left alone, and the
# page in a real browser. Then two runs compared, llvmpipe's and softpipe's, with compare.html
# held open once (it goes to the next free name), and the files --compare refuses; a CSV held
# open by another program (the run goes to the next free names), a --csv folder that does not
# exist (refused before anything is drawn), and the screens that run and those refused, in
# Wine's virtual desktops, with the window and its title read back while it is open.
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

# Holds the file $1 open without sharing, as a spreadsheet holds it, until let_go.
hold_open() {
    rm -f "$run/release"
    : >"$work/hold.out" # no word of an earlier holder
    wine "$build/hold_file.exe" "$(winepath -w "$1" 2>/dev/null)" \
        "$(winepath -w "$run/release" 2>/dev/null)" >"$work/hold.out" 2>&1 </dev/null &
    holder=$!
    for ((i = 0; i < 200; i++)); do
        grep -q held "$work/hold.out" 2>/dev/null && break
        sleep 0.05
    done
    grep -q held "$work/hold.out" || fail "$1 was never held: $(cat "$work/hold.out")"
}
let_go() {
    touch "$run/release"
    wait "$holder"
}

echo "a --quick run on a 1024 x 768 screen, beside a full run's files"
for file in frame_bench.csv frame_bench.html; do echo "a full run's $file" >"$run/$file"; done
started=$(date +%s%N)
bench_run --quick
echo "the run took $((($(date +%s%N) - started) / 1000000)) ms"
expect_eq "$(cat "$work/code")" 0 "exit code of frame_bench --quick"
[ -s "$work/err" ] && fail "standard error: $(cat "$work/err")"
wide=$(cat "$work/out" "$work/err" | awk 'length > 79 { printf "%d columns: %s\n", length, $0 }')
[ -z "$wide" ] && echo "ok: every line within 79 columns" || fail "lines wider than 79 columns:
$wide"
for file in frame_bench.csv frame_bench.html; do
    expect_eq "$(cat "$run/$file")" "a full run's $file" "--quick leaves $file alone"
done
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
expect_lines "$(sed -n '1,7p' "$work/out")" "OpenGL measured, as its driver names itself:
  renderer: llvmpipe \(LLVM [0-9.]+, [0-9]+ bits\)
  vendor:   Mesa.*
  version:  [0-9.]+ \(Compatibility Profile\) Mesa [0-9.]+
This is Mesa's software renderer: the processor draws every pixel, not a
graphics card, so the figures describe the processor\.
Windows [0-9.]+ \([0-9.]+, build [0-9]+\), under Wine [0-9.]+; screen 1024 x 768" \
    "the GL strings first, what llvmpipe is, the Windows version and the screen"
expect_lines "$(grep -A4 '^Measuring ' "$work/out")" "Measuring 1 round, each of 2 frames per variant at every one of the 10 texture
edges, a line after each round; the start-up runs follow\. The window's title
shows the progress too\.
  round   1 done, [0-9]+:[0-9]{2} so far, at most 0:00 left; [0-9]+ of [0-9]+ wider than \\+-2%
The rounds end: 1 round, the most asked for\\." \
    "the line before the rounds, one after the round with the headline figures still wider, and why they end"
page_path=$(winepath -w "$run/frame_bench-quick.html" 2>/dev/null </dev/null)
expect_eq "$(tail -n3 "$work/out")" "figures written to ${page_path%.html}.csv
The report with plots and tables, to open in a browser (double-click it):
  $page_path" "the last lines name the quick run's own CSV and page"

expect_eq "$(grep -A1 '^Beside each median' "$work/out")" "Beside each median, +-% is half its 95% interval in percent of it: the run's
noise (? where there were too few rounds for one)." "the words on the +-% column"
grep -qE '^    1  +[0-9.]+ +\? +[0-9.]+ +\? +[0-9.]+ +\? +[0-9.]+ +\?$' "$work/out" ||
    fail "no plain-frame row at edge 1 with a +-% of ? for each figure"

echo "a run whose time budget ends with its first round"
bench_run --seconds 0 --frames 1 --csv "$(winepath -w "$work/budget.csv" 2>/dev/null)"
expect_eq "$(cat "$work/code")" 0 "exit code of frame_bench --seconds 0"
[ -s "$work/err" ] && fail "--seconds 0: standard error: $(cat "$work/err")"
expect_lines "$(grep -A1 '^  round ' "$work/out")" "  round   1 done, .*
The rounds end: another would go past the time budget of 0:00\\." "one round, ended by the budget"
# Compared as one text: where the lines break depends on the figures' count.
closing=$(grep -B9 '^figures written to ' "$work/out" | tr '\n' ' ')
[[ "$closing" =~ ' '0' of '[0-9]+' headline figures within +-2%; still wider: the program over the reference for every kind; every way over glCopyTexImage2D at every edge. figures written to' ]] &&
    echo "ok: the closing lines name the headline figures that did not reach +-2%" ||
    fail "no closing line naming the headline figures still wider: $closing"

echo "the CSV and the page beside the exe"
expect_lines "$(head -n2 "$run/frame_bench-quick.csv" | tr -d '\r')" "measure,variant,edge,round,samples,value,low,high
format,frame_bench,,,[0-9]+,3,," "CSV header and format version"
for variant in program reference; do
    expect_eq "$(tr -d '\r' <"$run/frame_bench-quick.csv" | grep -cE "^fps,$variant,[0-9]+,,[0-9]+,[0-9.]+,([0-9.]+,[0-9.]+|,)$")" 10 \
        "fps rows of $variant"
    expect_eq "$(tr -d '\r' <"$run/frame_bench-quick.csv" | grep -cE "^fps,$variant,[0-9]+,1,[0-9]+,[0-9.]+,,$")" 10 \
        "the first round's fps rows of $variant"
done
check_page markup "$run/frame_bench-quick.html" "$run/frame_bench-quick.csv" >"$work/machine" ||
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
    "$run/frame_bench-quick.html" >"$work/measure.html"
browser --window-size=1280,800 --dump-dom "file://$work/measure.html" >"$work/dom.html"
check_page boxes "$work/dom.html" >"$work/boxes" || fail "the browser's layout: $(cat "$work/boxes")"
height=$(sed -n 's/^page [0-9]* //p' "$work/boxes")
browser --window-size=1280,"${height:-800}" --screenshot="$work/page.png" \
    "file://$run/frame_bench-quick.html" >/dev/null
mkdir -p "$build/screenshots"
cp "$work/page.png" "$build/screenshots/frame_bench_page.png" 2>/dev/null
check_page shot "$work/page.png" "$work/boxes" || fail "the page's screenshot"

echo "two runs compared: the quick run under llvmpipe against one under softpipe"
cp "$run/frame_bench-quick.csv" "$work/llvmpipe.csv"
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

echo "--compare with its page held open: the page under the next free name"
rm -f "$run/compare-1.html"
hold_open "$run/compare.html"
bench_run --compare llvmpipe.csv softpipe.csv
let_go
expect_eq "$(cat "$work/code")" 0 "exit code of --compare with compare.html held"
expect_eq "$(tail -n4 "$work/out")" "frame_bench: cannot write compare.html: Sharing violation.
It went to the next free name beside it instead: compare-1.html
Every figure of both runs, to open in a browser:
  compare-1.html" "the held page's reason and the next free name in the closing lines"
grep -q 'softpipe' "$run/compare-1.html" 2>/dev/null && echo "ok: compare-1.html holds the comparison" ||
    fail "compare-1.html does not hold the comparison"

echo "--compare refuses files it cannot compare, writing nothing"
rm -f "$run/compare.html"
printf 'measure,variant,edge,samples,value\nfps,program,1,300,693.45\n' >"$run/old.csv"
printf 'measure,variant,edge,round,samples,value,low,high\nformat,frame_bench,,,3,3,,\nend,frame_bench,,,,2,,\n' >"$run/none.csv"
refused() {
    bench_run --compare "$1" "$2"
    expect_eq "$(cat "$work/code")" 2 "exit code of --compare $1 $2"
    expect_eq "$(cat "$work/err")" "frame_bench: cannot compare: $3" "the refusal of $1 $2"
    expect_eq "$(cat "$work/out")" "" "standard output of the refusal of $1 $2"
    [ -e "$run/compare.html" ] && fail "the refused comparison of $1 $2 wrote compare.html"
}
refused data/init.txt softpipe.csv "data/init.txt: it is not a frame benchmark CSV"
refused llvmpipe.csv old.csv "old.csv: it is a frame benchmark CSV of format version 1, and this frame_bench reads version 3 only"
refused llvmpipe.csv none.csv "llvmpipe.csv and none.csv share no figure measured in rounds"

echo "a CSV held open by another program, as a spreadsheet holds it"
# held-1.csv is taken, so the next free names are held-2.csv and held-2.html.
printf 'old\n' >"$run/held.csv"
printf 'first\n' >"$run/held-1.csv"
hold_open "$run/held.csv"
bench_run --quick --csv held.csv
let_go
expect_eq "$(cat "$work/code")" 0 "exit code of a run whose CSV is held"
expect_eq "$(head -n2 "$work/out")" "frame_bench: held.csv cannot be written over now: Sharing violation. If it
still is at the end, the file goes under the next free name beside it." \
    "the held CSV named before the run"
tables=$(grep -n '^The plain frame (no key held)' "$work/out" | cut -d: -f1)
refused=$(grep -n '^frame_bench: cannot write held.csv' "$work/out" | cut -d: -f1)
[ -n "$tables" ] && [ -n "$refused" ] && [ "$tables" -lt "$refused" ] &&
    echo "ok: the tables printed before the file that cannot be written" ||
    fail "the tables (line ${tables:-none}) not before the refused file (line ${refused:-none})"
expect_eq "$(tail -n5 "$work/out")" "frame_bench: cannot write held.csv: Sharing violation.
It went to the next free name beside it instead: held-2.csv
figures written to held-2.csv
The report with plots and tables, to open in a browser (double-click it):
  held-2.html" "the system's reason and the next free names in the closing lines"
expect_eq "$(cat "$run/held.csv")" "old" "the held CSV left as it was"
expect_eq "$(cat "$run/held-1.csv")" "first" "the taken name left as it was"
expect_eq "$(tr -d '\r' <"$run/held-2.csv" 2>/dev/null | grep -cE '^fps,program,[0-9]+,,')" 10 \
    "the figures in held-2.csv"
grep -q '<p>Written by frame_bench.exe from the figures in held-2.csv, beside this page.</p>' \
    "$run/held-2.html" 2>/dev/null && echo "ok: the page held-2.html names its CSV" ||
    fail "held-2.html does not name held-2.csv in its footer"

echo "a --csv folder that does not exist"
ls -R "$run" >"$work/before"
bench_run --quick --csv 'missing\run1.csv'
expect_eq "$(cat "$work/code")" 2 "exit code of a run whose folder is missing"
expect_eq "$(cat "$work/err")" "frame_bench: cannot write missing\run1.csv: the folder missing does not exist.
Nothing was measured. Name a file in a folder that exists with --csv FILE." "the refusal's reason"
expect_eq "$(cat "$work/out")" "" "nothing drawn or measured: no GL strings, no rounds"
ls -R "$run" >"$work/after"
expect_eq "$(diff "$work/before" "$work/after")" "" "nothing written"

# Runs the benchmark in Wine's virtual desktop $1 of size $2 with the arguments that follow;
# its standard output goes to $work/$1.out (the probe's exit-code line last), its standard error
# to $work/$1.err, and the probe lines of its window, seen while it runs, to $work/$1.seen.
in_desktop() {
    local desktop=$1 size=$2 i
    shift 2
    (cd "$run" && wine explorer "/desktop=$desktop,$size" "$probe_exe" run frame_bench.exe "$@" \
        >"$work/$desktop.out.raw" 2>"$work/$desktop.err.raw" </dev/null) &
    local pid=$!
    : >"$work/$desktop.seen"
    while kill -0 "$pid" 2>/dev/null; do
        probe list "$desktop" 2>/dev/null | grep ' class="OpenGL" ' >>"$work/$desktop.seen"
        sleep 0.05
    done
    wait "$pid"
    tr -d '\r' <"$work/$desktop.out.raw" >"$work/$desktop.out"
    tr -d '\r' <"$work/$desktop.err.raw" >"$work/$desktop.err"
}

echo "the screens that run, the window placed and titled with the progress"
# 808 x 627 is the window with its frame: the smallest screen that runs.
for size in 808x627 1024x768 1366x768 1280x1024; do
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
frame_bench: round 2; [0-9]+ of [0-9]+ wider than \+-2%, at most 0:[0-9]{2} left' "$size: the rounds in the window's title"
done

echo "the screens refused, below 800 x 600 and the window's frame"
for size in 800x600 1024x600 808x626 807x627; do
    desktop=refused$size
    in_desktop "$desktop" "$size" --csv "$(winepath -w "$work/$desktop.csv" 2>/dev/null)"
    expect_eq "$(cat "$work/$desktop.out")" 1 "$size: exit code, and nothing on standard output"
    # Compared as one line: where the lines break depends on the size's digits.
    expect_eq "$(tr '\n' ' ' <"$work/$desktop.err")" "frame_bench: the screen is too small for \
its 800 x 600 window. With its frame the window needs 808 x 627 pixels, not counting the \
taskbar; this screen has ${size/x/ x }. Set a larger screen resolution and run it again, or \
run frame_bench --quick, which runs anyway but whose figures only show that it runs. " \
        "$size: the refusal"
    [ -e "$work/$desktop.csv" ] && fail "$size: the refused run wrote its CSV"
    [ -s "$work/$desktop.seen" ] && fail "$size: the refused run opened its window"
done

finish
