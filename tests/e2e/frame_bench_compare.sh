#!/usr/bin/env bash
# frame_bench --compare as its user meets it, on real runs' CSVs: two short runs of six rounds
# compared (the headline answers first, the change explained, compare.html with its chart in a
# real browser, no wider than 1280 pixels), a --quick run against one of them (said to have too
# few rounds, every figure "?"), the same CSV re-saved by a European spreadsheet read alike, and
# a table of files refused, each with exit code 2, its one line and nothing written: the same
# file twice or a copy, files cut short at a row's end or inside one, values that are no finite
# numbers, an empty file, a folder, a missing file, and a compare.html that cannot be written.
#   frame_bench_compare.sh BUILD   (DISPLAY, WINEPREFIX and a running wineserver come from the
#                                   session)
set -uo pipefail
source "$(dirname "$0")/lib.sh" "${1:?build folder}"
source "$top/tests/e2e/frame_bench_lib.sh"
trap 'chattr -i "$run/locked" 2>/dev/null; stop_program; rm -rf "$work"' EXIT

# 17476 as 17,476.
grouped() { echo "$1" | sed ':a;s/\B[0-9]\{3\}\>/,&/;ta'; }
# The console's output as one line, for sentences that wrap where the figures' digits decide.
flat() { tr '\n' ' ' <"$work/out"; }

echo "two short runs of six rounds and a --quick run"
for name in six-a six-b; do
    bench_run --rounds 6 --frames 1 --csv $name.csv
    expect_eq "$(cat "$work/code")" 0 "exit code of the $name run"
    [ -s "$work/err" ] && fail "standard error of the $name run: $(cat "$work/err")"
done
bench_run --quick
expect_eq "$(cat "$work/code")" 0 "exit code of the --quick run"
lines=$(wc -l <"$run/six-a.csv")
expect_eq "$(sed -n 2p "$run/six-a.csv" | tr -d '\r')" "format,frame_bench,,,$lines,4,," \
    "the format row counts the file's lines"
expect_eq "$(tail -n1 "$run/six-a.csv" | tr -d '\r')" "end,frame_bench,,,,$((lines - 1)),," \
    "the end row counts the lines before it"

echo "the two runs compared"
rm -f "$run/compare.html"
bench_run --compare six-a.csv six-b.csv
expect_eq "$(cat "$work/code")" 0 "exit code of --compare"
[ -s "$work/err" ] && fail "standard error of --compare: $(cat "$work/err")"
wide=$(awk 'length > 79 { printf "%d columns: %s\n", length, $0 }' "$work/out")
[ -z "$wide" ] && echo "ok: --compare within 79 columns" || fail "--compare lines wider than 79 columns:
$wide"
cp "$work/out" "$work/compared"
# The headline answers come first: each kind's ratio, in the same digits as on the page.
first=$(grep -n '^figure ' "$work/out" | head -n1 | cut -d: -f1)
headline=$(sed -n "$((first + 1)),/^Every kind's frame rate/p" "$work/out" | sed '$d')
for kind in plain help-english help-slovak preview wireframe unlit; do
    row=$(grep -E "^$kind prog/ref fps +[0-9.]+ +[0-9]+ +[0-9.]+ +[0-9]+ +[0-9.]+ \[[0-9.]+-[0-9.]+\] (faster|slower|~)$" <<<"$headline")
    [ -n "$row" ] && echo "ok: the headline gives $kind's ratio with its change and verdict" ||
        fail "no headline row for $kind's ratio: $headline"
    change=$(sed -E 's/.* ([0-9.]+ \[[0-9.]+-[0-9.]+\]) [a-z~]+$/\1/' <<<"$row")
    grep -qF ">$change<" "$run/compare.html" &&
        echo "ok: the page gives $kind's change in the console's digits ($change)" ||
        fail "the page has not $kind's change $change"
done
grep -qE '^program prog/ref copy +' <<<"$headline" && echo "ok: the headline gives the copy ratio" ||
    fail "no headline row for the copy ratio: $headline"
[[ "$(flat)" == *"The change is B over A: the typical ratio of a round of B to a round of A, over all pairs of rounds"* ]] &&
    echo "ok: the console says what the change is" || fail "no sentence on the change: $(cat "$work/out")"
[[ "$(flat)" == *"The interval also allows for two runs of one build differing by more than their rounds show"*"0.7% for the ratios within each run, 1.6% for the help panels' and the copy time's, 1.8% for the frame rates and times (one standard deviation). So a change under about 2.0%, 4.5% or 5.1% reads ~ however steady the rounds of both runs are."* ]] &&
    echo "ok: the console says how far two runs of one build differ" ||
    fail "no sentence on how far runs of one build differ: $(cat "$work/out")"
[[ "$(flat)" =~ [0-9]+' figures in both runs: each at 95% on its own, '[0-9]+' faster in B, '.*'With no real change, from 0 to '[0-9]+' of the '[0-9]+' judged ratios within each run would read changed by chance, in 19 comparisons of 20 or more; the '[0-9]+' judged frame rates and times move together with the machine'"'"'s load, so by chance anywhere from none to most of them can read changed at once.' ]] &&
    echo "ok: the tally with what chance alone gives the ratios and the frame rates" || fail "no tally: $(cat "$work/out")"
[[ "$(flat)" =~ 'Controlled for false discoveries in two families, the '[0-9]+' judged ratios within each run (Benjamini-Hochberg at 5%) and the '[0-9]+' judged frame rates and times (Benjamini-Yekutieli at 5%, a higher bar that holds however the load ties them together), that is with each figure'"'"'s bar raised by how many are judged beside it' ]] &&
    echo "ok: the tally controlled for false discoveries" || fail "no controlled tally: $(cat "$work/out")"
# Rounds at 0 or below said once, counting the figures where either run has them; none said
# where neither has.
zero_figures=$(awk -F, 'FNR > 2 && $4 ~ /^[0-9]+$/ && $6 != "" && $6 + 0 <= 0 { print $1 "," $2 "," $3 }' \
    "$run/six-a.csv" "$run/six-b.csv" | sort -u | wc -l)
if [ "$zero_figures" -gt 0 ]; then
    [[ "$(flat)" =~ ' '$zero_figures' figure's?' had rounds at 0 or below (a time of 0 is below the clock'"'"'s resolution), left out of' ]] &&
        echo "ok: the rounds at 0 are said, in the $zero_figures figures that have them" ||
        fail "no word of the rounds at 0 in $zero_figures figures: $(cat "$work/out")"
else
    [[ "$(flat)" != *"had rounds at 0"* ]] && echo "ok: no rounds at 0, none said" ||
        fail "rounds at 0 said where the CSVs have none: $(cat "$work/out")"
fi
# Until the runs hold them, the headline figures that the files lack are named.
if grep -q '^again_ratio,reference-again,,' "$run/six-a.csv"; then
    [[ "$(flat)" != *"headline figures: "* ]] && echo "ok: no headline figure said to be missing" ||
        fail "a headline figure said to be missing: $(cat "$work/out")"
else
    [[ "$(flat)" == *"Neither file holds these headline figures: "*"the reference drawn again against itself"* ]] &&
        echo "ok: the headline figures the files lack are named" ||
        fail "the missing headline figures are not named: $(cat "$work/out")"
fi
expect_eq "$(tail -n2 "$work/out" | head -n1)" "Every figure of both runs, to open in a browser:" \
    "--compare names its page last"
[[ "$(tail -n1 "$work/out")" =~ ^\ \ [A-Z]:\\.*\\compare\.html$ ]] &&
    echo "ok: --compare names its page by its full path" ||
    fail "--compare's last line is not compare.html's full path: $(tail -n1 "$work/out")"
cp "$run/compare.html" "$work/first_compare.html"
echo "a second compare writes compare-1.html and leaves compare.html as it was"
bench_run --compare six-a.csv six-b.csv
expect_eq "$(cat "$work/code")" 0 "exit code of the second --compare"
[[ "$(tail -n1 "$work/out")" =~ ^\ \ [A-Z]:\\.*\\compare-1\.html$ ]] &&
    echo "ok: the second compare names compare-1.html by its full path" ||
    fail "the second compare's last line: $(tail -n1 "$work/out")"
[ -s "$run/compare-1.html" ] && cmp -s "$run/compare.html" "$work/first_compare.html" &&
    echo "ok: compare.html kept, compare-1.html written" ||
    fail "the second compare replaced compare.html or wrote no compare-1.html: $(ls "$run")"

# The help panels' ratios read high by design, and both the console and the page say why.
help_words="With the help panel the program is faster by design: the reference draws the panel a character at a time as written"
[[ "$(flat)" == *"$help_words"* ]] && echo "ok: --compare says why the help panels' ratios read high" ||
    fail "--compare does not say why the help panels' ratios read high"
grep -qF "$help_words" "$run/compare.html" && echo "ok: compare.html says why the help panels' ratios read high" ||
    fail "compare.html does not say why the help panels' ratios read high"
echo "compare.html in chromium: the headline chart, and no sideways scroll at 1280 px"
sed 's|</body>|<pre id="seen"></pre><script>for (const d of document.querySelectorAll("details")) d.open = true; const c = document.getElementById("headline-chart"); const r = c ? c.getBoundingClientRect() : null; document.getElementById("seen").textContent = [document.documentElement.scrollWidth, r ? Math.round(r.width) : 0, r ? Math.round(r.height) : 0, c ? c.querySelectorAll("g.change").length : 0].join(" ");</script></body>|' \
    "$run/compare.html" >"$work/compare_measure.html"
seen=$(browser --window-size=1280,800 --dump-dom "file://$work/compare_measure.html" |
    sed -n 's|.*<pre id="seen">\([0-9 ]*\)</pre>.*|\1|p')
read -r width chart_width chart_height changes <<<"${seen:-0 0 0 0}"
# A row ends in its verdict, "*" after it where the load's caveat applies.
headline_rows=$(grep -cE ' \[[0-9.]+-[0-9.]+\] [a-z~<]+( \*)?$' <<<"$headline")
[ "$chart_width" -gt 0 ] && [ "$chart_height" -gt 0 ] && [ "$changes" = "$headline_rows" ] &&
    echo "ok: the headline chart is laid out, ${chart_width}x$chart_height px, a change for each of the $changes headline figures" ||
    fail "the headline chart: ${chart_width}x$chart_height px, $changes changes for $headline_rows headline rows"
[ "$width" -gt 0 ] && [ "$width" -le 1280 ] && echo "ok: compare.html, every figure unfolded, fits 1280 px" ||
    fail "compare.html is $width px wide at 1280 px"

echo "a --quick run against a run of six rounds"
bench_run --compare frame_bench-quick.csv six-b.csv
expect_eq "$(cat "$work/code")" 0 "exit code of --compare with a --quick run"
[[ "$(flat)" == *"A has 1 round, too few to judge a change: an interval of the change needs 6 rounds or more in each run, so every figure reads ? and none has a verdict."* ]] &&
    echo "ok: the run with too few rounds is named up front" || fail "no word of too few rounds: $(cat "$work/out")"
# A table row: its label, A's value and its +-% (or ?), as no tally's wrapped line reads.
rows=$(sed -n '/^figure /,$p' "$work/out" | grep -E '^[a-z-]+ [a-z/ ]+ +[0-9.]+ +([0-9]+|\?) ')
[ -n "$rows" ] && ! grep -vE ' [0-9.]+ \?$' <<<"$rows" >/dev/null &&
    echo "ok: every figure shown reads ?, with no interval of its change" ||
    fail "a figure with a verdict or an interval: $rows"
[[ "$(flat)" =~ ' 0 faster in B, 0 slower, 0 no change beyond the noise (~), '[0-9]+' with too few rounds to tell (?)' ]] &&
    echo "ok: the tally has no verdict" || fail "the tally gives verdicts: $(cat "$work/out")"

echo "the CSV re-saved by a spreadsheet set to a European locale"
/usr/bin/python3 - "$run/six-a.csv" "$run" <<'PY'
import csv, re, sys
rows = list(csv.reader(open(sys.argv[1], newline="", encoding="utf-8")))
comma = lambda f: re.sub(r"^(-?[0-9]+)\.([0-9]+)$", r"\1,\2", f)
for name, quoting, mark, end in [("european", csv.QUOTE_MINIMAL, "", "\n"),
                                 ("european-quoted", csv.QUOTE_ALL, "", "\n"),
                                 ("european-bom", csv.QUOTE_MINIMAL, "\ufeff", "\r\n"),
                                 ("european-quoted-bom", csv.QUOTE_ALL, "\ufeff", "\r\n")]:
    with open(f"{sys.argv[2]}/{name}.csv", "w", newline="", encoding="utf-8") as out:
        out.write(mark)
        writer = csv.writer(out, delimiter=";", quoting=quoting, lineterminator=end)
        writer.writerows([[comma(f) for f in row] for row in rows])
PY
for name in european european-quoted european-bom european-quoted-bom; do
    # Each writes compare.html anew, so that its last line names the same page.
    rm -f "$run"/compare*.html
    bench_run --compare $name.csv six-b.csv
    expect_eq "$(cat "$work/code")" 0 "exit code of --compare with $name.csv"
    expect_eq "$(sed 1d "$work/out")" "$(sed 1d "$work/compared")" \
        "$name.csv compares as the file it was saved from"
done

echo "files --compare refuses, each in one line with exit code 2, writing nothing"
rm -f "$run/compare.html" "$run/compare-1.html"
cp "$run/six-a.csv" "$run/copy.csv"
head -n 100 "$run/six-a.csv" >"$run/cut.csv"
head -c $(($(head -n 100 "$run/six-a.csv" | wc -c) + 9)) "$run/six-a.csv" >"$run/cut-inside.csv"
: >"$run/empty.csv"
mkdir -p "$run/folder.csv"
# A round row's value replaced: its line number.
round_line=$(grep -n '^fps,program,256,1,' "$run/six-a.csv" | head -n1 | cut -d: -f1)
for value in nan inf 1e999 0x1p3 ""; do
    sed "${round_line}s/^\(fps,program,256,1,[0-9]*,\)[^,]*,/\1$value,/" "$run/six-a.csv" \
        >"$run/value-${value:-empty}.csv"
done
must=" where a figure's value must stand, and that is no finite decimal number"
refused() {
    bench_run --compare "$1" "$2"
    expect_eq "$(cat "$work/code")" 2 "exit code of --compare $1 $2"
    expect_eq "$(cat "$work/err")" "frame_bench: cannot compare: $3" "the refusal of $1 $2"
    expect_eq "$(cat "$work/out")" "" "standard output of the refusal of $1 $2"
    [ -e "$run/compare.html" ] || [ -e "$run/compare-1.html" ] &&
        fail "the refused comparison of $1 $2 wrote a page"
}
refused six-a.csv six-a.csv "A and B are the same file"
refused six-a.csv copy.csv "A and B are the same file: six-a.csv and copy.csv hold the same run"
refused cut.csv six-b.csv "cut.csv: cut short after line 100 (the run wrote $(grouped "$lines"))"
refused six-b.csv cut-inside.csv "cut-inside.csv: cut short after line 100 (the run wrote $(grouped "$lines"))"
for value in nan inf 1e999 0x1p3 ""; do
    refused six-b.csv value-${value:-empty}.csv \
        "value-${value:-empty}.csv: line $(grouped "$round_line") holds \"$value\"$must"
done
refused empty.csv six-b.csv "empty.csv: it is empty"
refused six-a.csv folder.csv "folder.csv: it is a folder, not a file"
refused missing.csv six-b.csv "missing.csv: there is no such file"

echo "a folder named compare.html beside B: the page takes the next free name"
cannot_write() {
    bench_run --compare six-a.csv "$1"
    expect_eq "$(cat "$work/code")" 2 "exit code of --compare with $2"
    expect_eq "$(cat "$work/err")" "frame_bench: cannot write $3" "the refusal with $2"
    expect_eq "$(cat "$work/out")" "" "standard output of the refusal with $2"
}
mkdir -p "$run/taken" "$run/taken/compare.html"
cp "$run/six-b.csv" "$run/taken/b.csv"
bench_run --compare six-a.csv taken/b.csv
expect_eq "$(cat "$work/code")" 0 "exit code of --compare beside a folder named compare.html"
expect_eq "$(ls "$run/taken")" "b.csv
compare-1.html
compare.html" "compare-1.html beside the folder named compare.html"
echo "a compare.html that cannot be written beside B"
mkdir -p "$run/locked"
cp "$run/six-b.csv" "$run/locked/b.csv"
if chattr +i "$run/locked" 2>/dev/null; then
    cannot_write locked/b.csv "a folder that takes no new files" \
        "locked/compare.html: the folder locked takes no new files (Access denied)"
    chattr -i "$run/locked"
    expect_eq "$(ls "$run/locked")" "b.csv" "nothing written in the folder that takes no new files"
else
    fail "cannot make a folder that takes no new files here (chattr +i)"
fi

finish
