#!/usr/bin/env bash
# frame_bench.exe as its user meets it: a --quick run from a folder holding it and data/, on the
# session's 1024 x 768 screen: every line within 79 columns, the GL strings first, a line per
# round, its own CSV and page beside the exe, named last, a full run's files left alone, and the
# page in a real browser.
#   frame_bench_quick_run.sh BUILD   (DISPLAY, WINEPREFIX and a running wineserver come from the session)
set -uo pipefail
source "$(dirname "$0")/lib.sh" "${1:?build folder}"
source "$top/tests/e2e/frame_bench_lib.sh"

echo "a --quick run on a 1024 x 768 screen, beside a full run's files"
for file in frame_bench.csv frame_bench.html; do echo "a full run's $file" >"$run/$file"; done
started=$(date +%s%N)
bench_run --quick
echo "the run took $((($(date +%s%N) - started) / 1000000)) ms"
expect_eq "$(cat "$work/code")" 0 "exit code of frame_bench --quick"
[ -s "$work/err" ] && fail "standard error: $(cat "$work/err")"
wide=$(wide_lines "$work/out" "$work/err")
[ -z "$wide" ] && echo "ok: every line within 79 columns" || fail "lines wider than 79 columns:
$wide"
for file in frame_bench.csv frame_bench.html; do
    expect_eq "$(cat "$run/$file")" "a full run's $file" "--quick leaves $file alone"
done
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
  round   1 done, [0-9]+:[0-9]{2} so far; too few rounds for intervals
The rounds end: 1 round, as many as were asked for\\." \
    "the line before the rounds, one after the round saying it gives no intervals, and why they end"
page_path=$(winepath -w "$run/frame_bench-quick.html" 2>/dev/null </dev/null)
written=$(figures_written "${page_path%.html}.csv")
expect_eq "$(tail -n "$(($(wc -l <<<"$written") + 2))" "$work/out")" "$written
The report with plots and tables, to open in a browser (double-click it):
  $page_path" "the last lines name the quick run's own CSV and page"

expect_eq "$(grep -A2 '^Beside each figure' "$work/out")" "Beside each figure (a median, or for a ratio its Hodges-Lehmann estimate: the
typical ratio over the rounds), +-% is half its 95% interval in percent of it:
the run's noise (? where there were too few rounds for one)." "the words on the +-% column"
grep -qE '^    1  +[0-9.]+ +\? +[0-9.]+ +\? +[0-9.]+ +\? +[0-9.]+ +\?$' "$work/out" ||
    fail "no plain-frame row at edge 1 with a +-% of ? for each figure"

echo "the CSV and the page beside the exe"
expect_lines "$(head -n2 "$run/frame_bench-quick.csv" | tr -d '\r')" "measure,variant,edge,round,samples,value,low,high
format,frame_bench,,,[0-9]+,4,," "CSV header and format version"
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

finish
