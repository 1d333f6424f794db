#!/usr/bin/env bash
# What a user hands frame_bench.exe, tried from a folder holding it and data/, as a user types
# it: every option it cannot take refused in one line naming the word, with exit code 2, no
# window and nothing written, an earlier run's files left byte for byte; --help, -h and /? on
# standard output with exit code 0; two --quick runs in a row and README.txt's steps for
# comparing two runs, each run's CSV and page kept and naming its own CSV, the window's title
# warming up and then in round 1, the start-up runs counted in their windows' titles; a start-up
# run that fails, whose rounds' figures are still printed and saved, with exit code 1;
# --quick on a screen smaller than its window; README.txt's and frame_bench.txt's claims that can
# be read from it (its options, the counts of runs, the files written) against --help and the
# runs' consoles; and a run's frames written with --test-frames-file, read by the host preset's
# block_figures (or $BLOCK_FIGURES).
#   frame_bench_options.sh BUILD   (DISPLAY, WINEPREFIX and a running wineserver come from the
#   session)
set -uo pipefail
source "$(dirname "$0")/lib.sh" "${1:?build folder}"

source "$top/tests/e2e/frame_bench_lib.sh"

# Every file of $run with its checksum, to compare before and after a run.
files_of_run() { (cd "$run" && find . -type f -print0 | sort -z | xargs -0 md5sum); }

# The CSV that the page $1 names in its footer.
page_names() { sed -n 's|.*<p>Written by frame_bench.exe from the figures in \(.*\), beside this page.</p>.*|\1|p' "$1"; }

echo "two --quick runs in a row"
bench_run --quick
expect_eq "$(cat "$work/code")" 0 "exit code of the first --quick run"
cp "$work/out" "$work/first.out"
bench_run --quick
expect_eq "$(cat "$work/code")" 0 "exit code of the second --quick run"
[ -s "$work/err" ] && fail "the second --quick run's standard error: $(cat "$work/err")"
folder=$(winepath -w "$run" 2>/dev/null </dev/null)
expect_eq "$(sed -n '1,/html\.$/p' "$work/out" | tr '\n' ' ')" "frame_bench: $folder\\frame_bench-quick.csv and \
$folder\\frame_bench-quick.html are there already, and a run never writes over a file: this \
run's go to $folder\\frame_bench-quick-1.csv and $folder\\frame_bench-quick-1.html. " \
    "the second run says first that the first run's names are taken, and where it writes"
written=$(figures_written "$folder\\frame_bench-quick-1.csv")
expect_eq "$(tail -n "$(($(wc -l <<<"$written") + 2))" "$work/out")" "$written
The report with plots and tables, to open in a browser (double-click it):
  $folder\\frame_bench-quick-1.html" "the second run's last lines name its own files"
for name in frame_bench-quick frame_bench-quick-1; do
    expect_eq "$(tr -d '\r' <"$run/$name.csv" | grep -cE '^fps,program,[0-9]+,,')" 10 \
        "the figures in $name.csv"
    expect_eq "$(page_names "$run/$name.html")" "$folder\\$name.csv" "$name.html names its own CSV"
done
bench_run --compare frame_bench-quick.csv frame_bench-quick-1.csv
expect_eq "$(cat "$work/code")" 0 "exit code of --compare of the two quick runs"
expect_eq "$(grep -E '^[AB]: ' "$work/out")" "A: frame_bench-quick.csv
B: frame_bench-quick-1.csv" "--compare names both quick runs"
rm -f "$run/compare.html"

echo "compare.html beside B however B's name is typed, from another folder"
elsewhere="$work/elsewhere"
mkdir -p "$elsewhere/runs" "$run/unc" "$run/slashes"
# From a folder on drive Z:, C:'s current folder is its root. \\localhost\share is $run/unc, as
# Wine maps a UNC name through dosdevices/unc.
drive_c="$WINEPREFIX/drive_c"
mkdir -p "$WINEPREFIX/dosdevices/unc/localhost"
ln -sfn "$run/unc" "$WINEPREFIX/dosdevices/unc/localhost/share"
a=$(winepath -w "$run/frame_bench-quick.csv" 2>/dev/null)
slashes=$(winepath -w "$run/slashes" 2>/dev/null | tr '\\' /)
slashes_full=$(winepath -w "$run/slashes" 2>/dev/null)
runs_full=$(winepath -w "$elsewhere/runs" 2>/dev/null)
elsewhere_full=$(winepath -w "$elsewhere" 2>/dev/null)
# B as typed|the folder that holds it|the page's full path as the last line gives it
while IFS='|' read -r b beside shown; do
    cp "$run/frame_bench-quick-1.csv" "$beside/b.csv"
    rm -f "$beside/compare.html" "$elsewhere/compare.html"
    (cd "$elsewhere" && wine "$run/frame_bench.exe" --compare "$a" "$b" >"$work/out.raw" \
        2>"$work/err.raw" </dev/null; echo $? >"$work/code")
    tr -d '\r' <"$work/out.raw" >"$work/out"
    expect_eq "$(cat "$work/code")" 0 "--compare A $b: exit code"
    expect_eq "$(tr -d '\r' <"$work/err.raw")" "" "--compare A $b: nothing on standard error"
    expect_eq "$(tail -n1 "$work/out")" "  $shown" "--compare A $b names its page as B is typed"
    grep -q 'frame_bench-quick\.csv' "$beside/compare.html" 2>/dev/null &&
        echo "ok: --compare A $b: compare.html beside b.csv" ||
        fail "--compare A $b: no compare.html beside b.csv in $beside: $(ls "$beside")"
    [ "$beside" != "$elsewhere" ] && [ -e "$elsewhere/compare.html" ] &&
        fail "--compare A $b wrote compare.html in the current folder"
    rm -f "$beside/b.csv" "$beside/compare.html"
done <<CASES
C:b.csv|$drive_c|C:\\compare.html
\\\\localhost\\share\\b.csv|$run/unc|\\\\localhost\\share\\compare.html
$slashes/b.csv|$run/slashes|$slashes_full\\compare.html
runs/b.csv|$elsewhere/runs|$runs_full\\compare.html
b.csv|$elsewhere|$elsewhere_full\\compare.html
CASES
rm -rf "$elsewhere" "$run/unc" "$run/slashes" "$WINEPREFIX/dosdevices/unc/localhost/share"

echo "a page that appears under the run's name while it measures"
(cd "$run" && wine ./frame_bench.exe --rounds 2 --frames 1 --csv late.csv >"$work/late.raw" \
    2>&1 </dev/null; echo $? >"$work/late.code") &
late=$!
retry measuring 60 grep -q '^Measuring' "$work/late.raw" || fail "the run never started measuring"
echo "another run's page" >"$run/late.html"
wait "$late"
expect_eq "$(cat "$work/late.code")" 0 "exit code of the run whose page name was taken meanwhile"
expect_eq "$(tr -d '\r' <"$work/late.raw" | grep -A1 '^frame_bench: late.html is there')" \
    "frame_bench: late.html is there already, and a run never writes over a file:
this run's go to late-1.csv and late-1.html." "the taken name said at the end, and where the files go"
expect_eq "$(cat "$run/late.html")" "another run's page" "the page that appeared left as it was"
expect_eq "$(page_names "$run/late-1.html" 2>/dev/null)" "late-1.csv" "late-1.html names late-1.csv"
[ -e "$run/late.csv" ] && fail "the run wrote late.csv beside the other run's late.html"
rm -f "$run"/late*

echo "options it cannot take, beside the two runs' files"
files_of_run >"$work/before"
while IFS='|' read -r args line; do
    read -ra words <<<"$args"
    bench_run "${words[@]}"
    expect_eq "$(cat "$work/code")" 2 "$args: exit code"
    expect_eq "$(cat "$work/err")" "$line" "$args: the line that says why"
    expect_eq "$(cat "$work/out")" "" "$args: nothing on standard output"
    [ -s "$work/windows" ] && fail "$args: a window opened"
    files_of_run >"$work/after"
    expect_eq "$(diff "$work/before" "$work/after")" "" "$args: nothing written, every file as it was"
done <<'CASES'
--seconds abc|frame_bench: --seconds abc: not a number of seconds (1 to 86400)
--seconds -5|frame_bench: --seconds -5: too few seconds (1 to 86400)
--rounds 0|frame_bench: --rounds 0: too few rounds (1 to 1000)
--rounds x|frame_bench: --rounds x: not a number of rounds (1 to 1000)
--frames 0|frame_bench: --frames 0: too few frames (1 to 1000)
--frames 99999999999|frame_bench: --frames 99999999999: too many frames (1 to 1000)
--csv report.html|frame_bench: --csv report.html: the CSV and its page would both be report.html
--fast|frame_bench: --fast: no such option; frame_bench --help lists them
--quick --seconds|frame_bench: --seconds: no number of seconds after it (1 to 86400)
--compare|frame_bench: --compare needs two CSV files, A and B: both are missing
--compare frame_bench-quick.csv|frame_bench: --compare needs two CSV files, A and B: B is missing
--compare a.csv b.csv c.csv|frame_bench: --compare needs two CSV files, A and B: c.csv is one too many
--compare a.csv --quick|frame_bench: --quick: give --compare alone: frame_bench --compare A.csv B.csv
CASES

echo "--help, -h and /?, alone and among --compare's files"
for help in --help -h /? "--compare -h" "--compare --help a.csv" "--compare a.csv b.csv /?"; do
    read -ra words <<<"$help"
    bench_run "${words[@]}"
    expect_eq "$(cat "$work/code")" 0 "$help: exit code"
    expect_eq "$(cat "$work/err")" "" "$help: nothing on standard error"
    expect_eq "$(head -n1 "$work/out")" \
        "usage: frame_bench [--quick] [--seconds N] [--rounds N] [--frames N]" "$help: the usage first"
    missing=""
    for option in --quick "--seconds N" "--rounds N" "--frames N" "--csv FILE" \
        "--compare A.csv B.csv" "--help, -h, /?"; do
        grep -qF -- "  $option " "$work/out" || missing="$missing [$option]"
    done
    [ -z "$missing" ] && echo "ok: $help: a line on every option" || fail "$help: no line on$missing"
    grep -q 'frame_bench.csv and frame_bench.html beside frame_bench.exe' "$work/out" ||
        fail "$help: the usage does not name the files a run writes and where"
    [ -s "$work/windows" ] && fail "$help: a window opened"
    [ "$help" = --help ] && cp "$work/out" "$work/help.out"
done
files_of_run >"$work/after"
expect_eq "$(diff "$work/before" "$work/after")" "" "--help wrote nothing"

echo "a start-up run that fails"
bench_run --quick --test-fail-child --csv failed.csv
expect_eq "$(cat "$work/code")" 1 "exit code of a run whose start-up run failed"
expect_eq "$(cat "$work/err")" "frame_bench: a start-up run failed" "the failed start-up run named"
grep -q '^The plain frame (no key held)' "$work/out" || fail "the rounds' tables were not printed"
expect_eq "$(tail -n3 "$work/out")" "figures written to failed.csv
The report with plots and tables, to open in a browser (double-click it):
  failed.html" "the last lines name the files all the same"
expect_eq "$(tr -d '\r' <"$run/failed.csv" 2>/dev/null | grep -cE '^fps,program,[0-9]+,,')" 10 \
    "the rounds' figures in failed.csv"
expect_eq "$(tr -d '\r' <"$run/failed.csv" 2>/dev/null | grep -cE '^startup_ms,[a-z]+,[0-9]*,,[1-9]')" 0 \
    "no start-up figure from the failed runs"
expect_eq "$(tr -d '\r' <"$run/failed.csv" 2>/dev/null | grep -cE '^rebuild_ms,(program|reference),[0-9]*,,1,')" 2 \
    "the rebuild runs' figures kept"
expect_eq "$(page_names "$run/failed.html" 2>/dev/null)" "failed.csv" "failed.html names its CSV"

# The captions of the windows of the desktop $1's run that start with frame_bench, its own and
# its children's, in the order seen.
titles_of() {
    while read -r line; do field "$line" caption; done <"$work/$1.all" | grep '^frame_bench' | uniq
}

echo "--quick on a screen smaller than its window"
in_desktop small 800x600 --quick --csv small.csv
expect_eq "$(tail -n1 "$work/small.out")" 0 "exit code of --quick on an 800 x 600 screen"
grep -q '^--quick goes on with the window partly off the screen' "$work/small.out" &&
    echo "ok: the warning that the window is partly off the screen" ||
    fail "no warning that the window is partly off the screen: $(head -n5 "$work/small.out")"
expect_eq "$(tr -d '\r' <"$run/small.csv" 2>/dev/null | grep -cE '^fps,program,[0-9]+,,')" 10 \
    "the figures in small.csv"

echo "README.txt's steps for comparing two runs, with two short runs"
rm -f "$run"/*.csv "$run"/*.html
# The command exactly as README.txt gives it.
compare=$(sed -n 's/^  \(frame_bench --compare .*\)$/\1/p' "$top/docs/README.txt.in" | tr -d '\r')
[ -n "$compare" ] || fail "no frame_bench --compare line in docs/README.txt.in"
in_desktop steps 1024x768 --rounds 1 --frames 1
expect_eq "$(tail -n1 "$work/steps.out")" 0 "exit code of the first run"
mapfile -t starts < <(titles_of steps | grep -E '^frame_bench: (start-up|rebuild) runs, ')
/usr/bin/python3 - "${starts[@]}" <<'PY' && echo "ok: the start-up and rebuild runs counted in their windows' titles" ||
import re, sys
seen = sys.argv[1:]
print("titles seen:", seen)
ok = all(re.fullmatch(r"frame_bench: (start-up|rebuild) runs, ([1-9]|10) of 10", t) for t in seen)
# The program's runs have the odd counts, the reference's the even ones: both kinds of both.
sides = {(t.split()[1], int(t.split()[3]) % 2) for t in seen}
sys.exit(0 if ok and len(sides) == 4 else 1)
PY
    fail "the start-up and rebuild runs' titles"
echo "README.txt's and frame_bench.txt's claims against what the exe prints"
/usr/bin/python3 "$top/tests/e2e/readme_claims.py" "$top/docs/README.txt.in" \
    "$top/docs/frame_bench.txt.in" "$work/help.out" "$work/first.out" "$work/steps.out" ||
    fail "README.txt's and frame_bench.txt's claims against the exe"
# Before them the window's own title: the untimed round first, then the first timed one.
expect_eq "$(titles_of steps | grep -E '^frame_bench: (warming up|round 1)$' | uniq | tr '\n' '|')" \
    "frame_bench: warming up|frame_bench: round 1|" "the window's titles while warming up and in round 1"
# The run again, its frames written too for the native block_figures tool, which reads them.
(cd "$run" && wine ./frame_bench.exe --rounds 2 --frames 2 --test-frames-file frames.txt \
    >"$work/again.out" 2>&1 </dev/null)
expect_eq "$?" 0 "exit code of the run again"
grep -q 'frames\.txt' "$work/again.out" && fail "the run names its hidden frames file"
block_figures=${BLOCK_FIGURES:-$top/build/host/block_figures}
if [ ! -x "$block_figures" ]; then
    fail "no $block_figures: build the host preset first (cmake --build --preset host)"
elif "$block_figures" "$run/frames.txt" >"$work/figures.out" 2>&1; then
    expect_eq "$(grep -c ': blocks of 2 frames, 2 rounds$' "$work/figures.out")" 1 \
        "block_figures reads the run's frames: blocks of 2 frames, 2 rounds"
    expect_eq "$(grep -cE '^(median|minimum|fifth) +2  (kind_ratio|way_fps_ratio) ' \
        "$work/figures.out")" 33 "block_figures: the 11 headline figures under each block figure"
    expect_eq "$(grep -cE ' of 11 within \+-2%; ' "$work/figures.out")" 3 \
        "block_figures: a summary of the 11 under each block figure"
else
    fail "block_figures on the run's frames: $(cat "$work/figures.out")"
fi
rm -f "$run/frames.txt"
# A frames file named as a file already there goes to the next free name, the file kept.
echo "taken" >"$run/taken.txt"
(cd "$run" && wine ./frame_bench.exe --rounds 1 --frames 1 --csv taken-run.csv \
    --test-frames-file taken.txt >"$work/taken.out" 2>&1 </dev/null)
expect_eq "$?" 0 "exit code of the run whose frames file is taken"
expect_eq "$(cat "$run/taken.txt")" "taken" "the file under the frames file's name left as it was"
[ -s "$run/taken-1.txt" ] && echo "ok: the frames went to taken-1.txt" ||
    fail "no taken-1.txt beside the taken frames file: $(ls "$run")"
rm -f "$run"/taken*
read -ra words <<<"$compare"
bench_run "${words[@]:1}"
expect_eq "$(cat "$work/code")" 0 "exit code of $compare"
[ -s "$work/err" ] && fail "$compare: $(cat "$work/err")"
expect_eq "$(tail -n1 "$work/out")" "  $(winepath -w "$run" 2>/dev/null)\\compare.html" \
    "$compare names its page by its full path"
for name in frame_bench frame_bench-1; do
    expect_eq "$(tr -d '\r' <"$run/$name.csv" 2>/dev/null | grep -cE '^fps,program,[0-9]+,,')" 10 \
        "the figures in $name.csv"
    expect_eq "$(page_names "$run/$name.html" 2>/dev/null)" "$folder\\$name.csv" \
        "$name.html names its own CSV"
done

finish
