#!/usr/bin/env bash
# Two runs of frame_bench.exe compared, a --quick run under llvmpipe against one under softpipe:
# the console's lines and compare.html, the page held open once (it goes to the next free name),
# and the files --compare refuses.
#   frame_bench_softpipe_compared.sh BUILD   (DISPLAY, WINEPREFIX and a running wineserver come from the session)
set -uo pipefail
source "$(dirname "$0")/lib.sh" "${1:?build folder}"
source "$top/tests/e2e/frame_bench_lib.sh"

echo "a --quick run under llvmpipe"
bench_run --quick
expect_eq "$(cat "$work/code")" 0 "exit code of frame_bench --quick"

echo "two runs compared: the quick run under llvmpipe against one under softpipe"
cp "$run/frame_bench-quick.csv" "$work/llvmpipe.csv"
GALLIUM_DRIVER=softpipe bench_run --quick --csv softpipe.csv
expect_eq "$(cat "$work/code")" 0 "exit code of the softpipe run"
grep -q '^  renderer: softpipe' "$work/out" || fail "the softpipe run drew with: $(grep renderer "$work/out")"
cp "$work/llvmpipe.csv" "$run/llvmpipe.csv"
bench_run --compare llvmpipe.csv softpipe.csv
expect_eq "$(cat "$work/code")" 0 "exit code of --compare"
[ -s "$work/err" ] && fail "standard error of --compare: $(cat "$work/err")"
wide=$(wide_lines "$work/out")
[ -z "$wide" ] && echo "ok: --compare within 79 columns" || fail "--compare lines wider than 79 columns:
$wide"
# Each run's name and renderer, then its own answer on the program against the reference.
expect_lines "$(grep -A1 -E '^[AB]: ' "$work/out")" "A: llvmpipe\.csv
   llvmpipe \(LLVM [0-9.]+, [0-9]+ bits\), [0-9-]+ [0-9:]+
--
B: softpipe\.csv
   softpipe, [0-9-]+ [0-9:]+" "--compare names both runs"
grep -qE '^[0-9]+ figures in both runs: ' "$work/out" || fail "--compare gives no tally: $(cat "$work/out")"
grep -qE '^plain program fps +[0-9.]+ +[0-9?]+ +[0-9.]+ +[0-9?]+ +[0-9.]+( \[[0-9.]+-[0-9.]+\])? [?~a-z]+$' "$work/out" ||
    fail "--compare has no line for the plain frame's frame rate: $(cat "$work/out")"
expect_eq "$(tail -n2 "$work/out" | head -n1)" "Every figure of both runs, to open in a browser:" \
    "--compare names its page last"
[[ "$(tail -n1 "$work/out")" =~ ^\ \ [A-Z]:\\.*\\compare\.html$ ]] &&
    echo "ok: --compare names compare.html by its full path" ||
    fail "--compare's last line: $(tail -n1 "$work/out")"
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

echo "--compare with its page held open: the page under the next free name, the held one untouched"
rm -f "$run/compare-1.html"
cp "$run/compare.html" "$work/held_compare.html"
hold_open "$run/compare.html"
bench_run --compare llvmpipe.csv softpipe.csv
let_go
expect_eq "$(cat "$work/code")" 0 "exit code of --compare with compare.html held"
[[ "$(tail -n1 "$work/out")" =~ ^\ \ [A-Z]:\\.*\\compare-1\.html$ ]] &&
    echo "ok: the next free name, compare-1.html, by its full path in the closing lines" ||
    fail "the closing lines with compare.html held: $(tail -n4 "$work/out")"
cmp -s "$run/compare.html" "$work/held_compare.html" && echo "ok: the held compare.html untouched" ||
    fail "the held compare.html was changed"
grep -q 'softpipe' "$run/compare-1.html" 2>/dev/null && echo "ok: compare-1.html holds the comparison" ||
    fail "compare-1.html does not hold the comparison"

echo "--compare refuses files it cannot compare, writing nothing"
rm -f "$run/compare.html"
printf 'measure,variant,edge,samples,value\nfps,program,1,300,693.45\n' >"$run/old.csv"
printf 'measure,variant,edge,round,samples,value,low,high\nformat,frame_bench,,,3,4,,\nend,frame_bench,,,,2,,\n' >"$run/none.csv"
refused() {
    bench_run --compare "$1" "$2"
    expect_eq "$(cat "$work/code")" 2 "exit code of --compare $1 $2"
    expect_eq "$(cat "$work/err")" "frame_bench: cannot compare: $3" "the refusal of $1 $2"
    expect_eq "$(cat "$work/out")" "" "standard output of the refusal of $1 $2"
    [ -e "$run/compare.html" ] && fail "the refused comparison of $1 $2 wrote compare.html"
}
refused data/init.txt softpipe.csv "data/init.txt: it is not a frame benchmark CSV"
refused llvmpipe.csv old.csv "old.csv: it is a frame benchmark CSV of format version 1, and this frame_bench reads version 4 only"
refused llvmpipe.csv none.csv "llvmpipe.csv and none.csv share no figure measured in rounds"

finish
