#!/usr/bin/env bash
# frame_bench.exe's answers as its user reads them, each run in a folder of its own holding the
# exe and data/:
# - a run of 12 short rounds, after one drawn untimed to warm up that is in no figure, prints
#   the 11 headline figures (the kinds' ratios and the ways' ratios over the edges), the
#   reference against itself with its verdict, and when not every headline figure reached +-2%,
#   what to do; its CSV holds every headline figure, the way ratios over the edges and
#   again_ratio, each with its round rows;
# - a --quick run says once that it has too few rounds to judge, and claims no tie and no "the
#   same"; its page says it is a --quick run;
# - a way whose GL error shows only after its first frame at edge 512, where no check before the
#   end of a block looks, is reported failed on this card, has no figures and is never named
#   fastest.
#   frame_bench_answers.sh BUILD   (DISPLAY, WINEPREFIX and a running wineserver come from the
#   session)
set -uo pipefail
source "$(dirname "$0")/lib.sh" "${1:?build folder}"

# Runs frame_bench with the arguments in the new folder $work/$1; its lines without carriage
# returns go to $work/$1.out, joined into one text in .text, its CSV (frame_bench.csv) to .csv.
bench_run() {
    local name=$1 folder="$work/$1"
    shift
    mkdir -p "$folder/data"
    cp "$build/frame_bench.exe" "$folder/"
    cp "$top"/data/*.bmp "$top/data/init.txt" "$folder/data/"
    (cd "$folder" && wine ./frame_bench.exe --csv run.csv "$@" >out.raw 2>err.raw </dev/null)
    expect_eq "$?" 0 "$name: exit code"
    tr -d '\r' <"$folder/out.raw" >"$work/$name.out"
    tr -d '\r' <"$folder/err.raw" >"$work/$name.err"
    tr '\n' ' ' <"$work/$name.out" | tr -s ' ' >"$work/$name.text"
    tr -d '\r' <"$folder/run.csv" >"$work/$name.csv" 2>/dev/null || fail "$name: no run.csv"
    [ -s "$work/$name.err" ] && fail "$name: standard error: $(cat "$work/$name.err")"
}
number='[0-9]+\.[0-9]+'
cell=" +$number +[0-9.]+"

echo "a run of 12 short rounds"
bench_run rounds --rounds 12 --frames 2
# Blocks of 2 frames are far from +-2% within 12 rounds (here +-17% after the sixth, the first
# round with intervals, and some 670 rounds needed), so after the first forecast one line says
# what the 12 rounds will reach, once.
limits_first=$(grep -o 'At the pace and spread so far' "$work/rounds.text" | wc -l)
expect_eq "$limits_first" 1 "rounds: lines on what the limits let the rounds reach"
said=' round +([6-9]|1[01]) done, [^A]*At the pace and spread so far, the most rounds asked for \(--rounds 12\) would end the rounds first: after about 12 rounds the widest headline figure would be about \+-[0-9]+\.[0-9]%, where \+-2% needs about (1[3-9]|[2-9][0-9]|[0-9]{3,})\. Other programs using the processor are what widen the figures: closing them beats waiting\.'
[[ "$(cat "$work/rounds.text")" =~ $said ]] &&
    echo "ok: rounds: after a round with intervals, what the 12 rounds will reach" ||
    fail "rounds: the line on what the limits let the rounds reach: $(grep -B2 -A3 'At the pace' "$work/rounds.out")"
kinds=$(grep -cE "^(plain|help-english|help-slovak|preview|wireframe|unlit)($cell){5}$" "$work/rounds.out")
expect_eq "$kinds" 6 "rounds: the six kinds' rows with their ratio and +-%"
grep -qE "^  all($cell){5}$" "$work/rounds.out" &&
    echo "ok: rounds: the five ways' ratios over the edges, each with its +-%" ||
    fail "rounds: no row of the ways' ratios over the edges: $(grep -A14 "round by round against" "$work/rounds.out")"
for kind in plain help-english help-slovak preview wireframe unlit; do
    grep -qE "^kind_ratio,$kind,,,12,$number,$number,$number$" "$work/rounds.csv" ||
        fail "rounds: no kind_ratio row of $kind with its interval"
done
for way in subimage framebuffer blit readpixels pbo; do
    grep -qE "^way_fps_ratio,$way,,,12,$number,$number,$number$" "$work/rounds.csv" ||
        fail "rounds: no way_fps_ratio row of $way over the edges with its interval"
    expect_eq "$(grep -cE "^way_fps_ratio,$way,,[0-9]+,2,$number,,$" "$work/rounds.csv")" 12 \
        "rounds: the round rows of $way's ratio over the edges"
done
grep -qE "^again_ratio,reference-again,,,12,$number,$number,$number$" "$work/rounds.csv" &&
    echo "ok: rounds: again_ratio with its interval" || fail "rounds: no again_ratio row"
# The round drawn untimed to warm up is in no figure: 12 round rows at an edge, and the
# program's allocations counted over 12 rounds of 2 frames of its 6 kinds at each of the 10
# edges.
expect_text "rounds: the console says a round warms up first" "$work/rounds.text" \
    "after one such round drawn untimed to warm up"
expect_eq "$(grep -cE "^fps,program,256,[0-9]+,2,$number,,$" "$work/rounds.csv")" 12 \
    "rounds: the program's round rows at edge 256, without the warm-up"
expect_eq "$(grep -E '^new_per_frame,program,' "$work/rounds.csv" | cut -d, -f5)" 1440 \
    "rounds: the program's frames whose allocations are counted, without the warm-up"
# The run's own rows say what it made and why it ended.
expect_eq "$(grep -E '^run,(rounds|ended),' "$work/rounds.csv" | tr '\n' ' ')" \
    "run,rounds,,,1,12,, run,ended,,,,rounds,, " "rounds: the run's rows"
again="[Tt]he reference against itself: $number \\[$number-$number\\]"
grep -qE "(The run's check of itself, $again, the same, as it must be\\.|Warning: $again, different, where it must be the same\\. The machine's load was uneven during the run, and the verdicts are in doubt)" "$work/rounds.text" &&
    echo "ok: rounds: the reference against itself with its verdict" ||
    fail "rounds: no verdict on the reference against itself"
# The program against the reference: the plain frame over every edge, a figure fixed before the
# run, and the worst kind's figure with an interval that allows for the pick.
interval="$number \\[$number-$number\\]"
verdict="(faster|the same|slower|not judged)"
grep -qE "program / plain reference frame rate: $interval, $verdict \\(plain frame\\); where it does worst: $interval, $verdict \\((plain|help-english|help-slovak|preview|wireframe|unlit)\\); copy time: $interval, $verdict \\(the program's frame rate over the reference's and its copy time over the reference's: in each round the geometric mean of the texture edges' ratios, then the Hodges-Lehmann estimate over the rounds \\(the typical ratio\\) with its 95% interval; the worst kind's interval allows for its having been picked as the lowest of 6\\.\\) The plain frame over every edge answers whether the program is as fast as the reference" "$work/rounds.text" &&
    echo "ok: rounds: the program against the reference, plain and where it does worst" ||
    fail "rounds: the program against the reference: $(grep -A4 "program / plain" "$work/rounds.out")"
if grep -qF "All 11 headline figures within +-2%." "$work/rounds.text"; then
    echo "ok: rounds: every headline figure within +-2%"
    expect_no_text "rounds: no advice when all got there" "$work/rounds.text" "Close other programs"
else
    grep -qE "[0-9]+ of 11 headline figures within \\+-2%" "$work/rounds.text" &&
        echo "ok: rounds: the count of the 11 headline figures within +-2%" ||
        fail "rounds: no count of the 11 headline figures"
    # The --seconds where they would take 15 minutes or less, else that the machine is too busy.
    grep -qE "The most rounds asked for \\(--rounds 12\\) ended them first\\. From the spread so far, (frame_bench --seconds [0-9]+ would get every headline figure within \\+-2%\\. Close other programs while it runs: their load is what widens the figures\\.|\\+-2% would take more than 15 minutes: this computer is too busy for it\\. What widens the figures is other programs using the processor \\(builds, videos, busy browser pages\\): closing them beats waiting\\.)" "$work/rounds.text" &&
        echo "ok: rounds: what to do when not all got there" ||
        fail "rounds: no advice on what to do"
fi
expect_no_text "rounds: a run of 12 rounds is judged" "$work/rounds.text" "too few rounds to judge"
expect_text "rounds: the page says what the run aimed for and why it ended" "$work/rounds/run.html" \
    "It made 12 rounds in"

echo "a --quick run"
bench_run quick --quick
expect_eq "$(grep -o "too few rounds to judge; a default run gives intervals" "$work/quick.text" | wc -l)" 1 \
    "quick: says once that it is too short to judge"
expect_text "quick: the sentence" "$work/quick.text" \
    "This run had 1 round: too few rounds to judge; a default run gives intervals."
expect_no_text "quick: no tie claimed" "$work/quick.text" "tied"
expect_text "quick: the rows' cost without an interval, said once in words" "$work/quick.text" \
    "ms a frame (its plain frame against the same without them; too few rounds for an interval)."
expect_no_text "quick: no \"the same\" claimed" "$work/quick.text" "the same within this run's noise"
expect_no_text "quick: no advice on --seconds" "$work/quick.text" "Close other programs"
expect_text "quick: the page says it is a --quick run" "$work/quick/run.html" \
    '<p class="note" id="too-few">A --quick run: This run had 1 round: too few rounds to judge; a default run gives intervals.'
expect_no_text "quick: the page claims no tie" "$work/quick/run.html" "tied"
expect_no_text "rounds: the page of a judged run is no --quick run's" "$work/rounds/run.html" "A --quick run"

echo "a way whose GL error shows only at the end of a block at edge 512"
bench_run late --quick --test-break-way-late pbo
reason="GL_INVALID_ENUM after a block of pbo at edge 512"
expect_text "late: the console says pbo failed, and why" "$work/late.text" \
    "pbo failed on this card, so it was not timed: $reason"
for variant in pbo pbo-finish; do
    expect_eq "$(grep "^failed,$variant," "$work/late.csv")" "failed,$variant,,,,$reason,," \
        "late: the CSV's row for $variant"
    expect_eq "$(grep -cE "^[a-z_]+,$variant,[0-9]+," "$work/late.csv")" 0 "late: no figures of $variant"
    expect_text "late: the page lists $variant" "$work/late/run.html" "<li>$variant: $reason</li>"
done
fastest=$(grep -E "^(Over every texture edge|At the program.s default texture edge)" -A3 "$work/late.out" | tr '\n' ' ')
[[ -n "$fastest" && "$fastest" != *"pbo"* ]] && echo "ok: late: pbo not named fastest" ||
    fail "late: the closing sentences: $fastest"

finish
