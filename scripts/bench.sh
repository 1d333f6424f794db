#!/usr/bin/env bash
# Runs every benchmark: the native BMP readers, then the frame benchmark under Wine on a private
# display. Writes CSV files and SVG plots under build/bench/ (the plots also to docs/), prints the
# tables, the comparisons of short runs under llvmpipe and softpipe in turn (A1 B1 A2 B2: the A/B,
# and the A/A of A1 against A2 on their ratios, against the range of a true null), and ends with the program / plain reference frame-rate ratio of the worst kind
# of frame and the copy-time ratio, then the fastest way of copying at the default edge.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
cd "$top"
"$top/scripts/setup.sh"
source "$top/scripts/wine_env.sh"
source "$top/scripts/session.sh"
trap session_stop EXIT

cmake --preset bench >build-bench.log 2>&1 || { cat build-bench.log; exit 1; }
rm -f build-bench.log
cmake --build --preset bench
cmake --preset windows >/dev/null
cmake --build --preset windows --target frame_bench
out=build/bench

# Google Benchmark repeats each reader in turn, so take medians of several runs of each.
./build/bench/bmp_bench --benchmark_repetitions=7 --benchmark_report_aggregates_only=true \
    --benchmark_out=$out/bmp_bench.json --benchmark_out_format=json >$out/bmp_bench.txt
/usr/bin/python3 - $out/bmp_bench.json $out/bmp_bench.csv <<'PY'
import json, sys
runs = json.load(open(sys.argv[1]))["benchmarks"]
median = {}
for r in runs:
    if r.get("aggregate_name") == "median":
        reader, picture = r["run_name"].split("/")[:2]
        median[(reader, picture)] = r["bytes_per_second"] / 1e6
pictures = ["24-bit", "32-bit", "8-bit", "rle8"]
readers = [("BareRead", "bare fread"), ("OurReader", "ours"), ("StbImage", "stb_image")]
with open(sys.argv[2], "w") as csv:
    csv.write("picture," + ",".join(name for _, name in readers) + "\n")
    for p in pictures:
        csv.write(p + "," + ",".join(f"{median[(r, p)]:.0f}" if (r, p) in median else ""
                                     for r, _ in readers) + "\n")
print("BMP decode of an 8192 x 4096 picture, MB/s of file, median of 7 runs")
print(f"{'picture':<8}" + "".join(f"{name:>12}" for _, name in readers) +
      f"{'ours/bare':>11}{'ours/stb':>10}")
for p in pictures:
    row = [median.get((r, p)) for r, _ in readers]
    cells = "".join(f"{v:>12.0f}" if v else f"{'-':>12}" for v in row)
    stb = f"{row[1] / row[2]:>10.2f}" if row[2] else f"{'-':>10}"
    print(f"{p:<8}{cells}{row[1] / row[0]:>11.2f}{stb}")
PY

# A run never writes over an earlier run's files but takes the next free names, so the files of
# the last make bench go first: the lines below read the names given.
rm -rf $out/llvmpipe-1 $out/llvmpipe-2 $out/softpipe-1 $out/softpipe-2
rm -f $out/frame_bench*.csv $out/frame_bench*.html
# The benchmark's one 800 x 600 window and its frame fit a 1024 x 768 screen.
session_start 1024x768
load_before=$(uptime | sed 's/.*load average: //')
started=$(date +%s)
wine build/windows/frame_bench.exe --csv $out/frame_bench.csv >$out/frame_bench.txt \
    2>$out/frame_bench.err </dev/null || { cat $out/frame_bench.txt $out/frame_bench.err; exit 1; }
took=$(($(date +%s) - started))
load_after=$(uptime | sed 's/.*load average: //')
# Two runs compared, on short runs, each in a folder of its own so that its page and the
# comparison's stay beside its CSV: llvmpipe (A1, A2) and Mesa's much slower softpipe (B1, B2) in
# turn. A1 against B1 must call softpipe slower; A1 against A2, the same build with a softpipe run
# between them, is the A/A, judged on the ratios within each run, in which the machine's load
# cancels. A softpipe round takes about a minute here, so the time budget leaves room for all 8.
short_run() {
    mkdir -p "$out/$1"
    wine build/windows/frame_bench.exe --rounds 8 --frames 3 --seconds 1200 \
        --csv "$out/$1/frame_bench.csv" \
        >"$out/$1/frame_bench.txt" 2>"$out/$1/frame_bench.err" </dev/null ||
        { cat "$out/$1/frame_bench.txt" "$out/$1/frame_bench.err"; exit 1; }
}
short_run llvmpipe-1
GALLIUM_DRIVER=softpipe short_run softpipe-1
short_run llvmpipe-2
GALLIUM_DRIVER=softpipe short_run softpipe-2
wine build/windows/frame_bench.exe --compare $out/llvmpipe-1/frame_bench.csv \
    $out/softpipe-1/frame_bench.csv >$out/compare_softpipe.txt </dev/null
wine build/windows/frame_bench.exe --compare $out/llvmpipe-2/frame_bench.csv \
    $out/softpipe-2/frame_bench.csv >$out/compare_softpipe_again.txt </dev/null
wine build/windows/frame_bench.exe --compare $out/llvmpipe-1/frame_bench.csv \
    $out/llvmpipe-2/frame_bench.csv >$out/compare_llvmpipe.txt </dev/null
session_stop

gnuplot -e "dir='$out'" bench/report/plot.gp
# docs/benchmark.md shows the plots of the last run.
for plot in frames kinds copy_time copy_ways decode; do
    cp $out/$plot.svg docs/bench_$plot.svg
done
echo
# The frame benchmark's tables without its closing lines, which end this run.
closing='^program / plain reference frame rate'
tr -d '\r' <$out/frame_bench.txt | sed "\|$closing|,\$d"
echo "plots: $out/frames.svg $out/kinds.svg $out/copy_time.svg $out/copy_ways.svg"
echo "       $out/decode.svg (copied to docs/)"
echo "the frame benchmark's own report page: $out/frame_bench.html"
echo
# The kinds' frame rates of the A/B comparison, each of which must read slower under softpipe.
kinds='^(plain|help-english|help-slovak|preview|wireframe|unlit) (program|reference) fps '
# A comparison's tallies and what opens it, without the tables.
sentences() { tr -d '\r' <"$1" | sed -n '/^figure /,$d; p'; tr -d '\r' <"$1" | sed -n '/figures in both runs/,$p'; }
echo "llvmpipe (A1) against softpipe (B1), short runs; $out/softpipe-1/compare.html:"
sentences $out/compare_softpipe.txt
slower=$(tr -d '\r' <$out/compare_softpipe.txt | grep -E "$kinds" | grep -c ' slower$' || true)
every=$(tr -d '\r' <$out/compare_softpipe.txt | grep -cE "$kinds" || true)
echo "softpipe called slower on $slower of the $every frame rates of the kinds"
slower_again=$(tr -d '\r' <$out/compare_softpipe_again.txt | grep -E "$kinds" | grep -c ' slower$' || true)
echo "and in A2 against B2 ($out/softpipe-2/compare.html) on $slower_again of them"
echo
# The A/A within each run: the reference drawn again beside itself, over the edges.
for name in llvmpipe-1 softpipe-1 llvmpipe-2 softpipe-2; do
    again=$(tr -d '\r' <"$out/$name/frame_bench.csv" | awk -F, '$1 == "again_ratio" && $2 == "reference-again" && $3 == "" && $4 == "" { print $6 " [" $7 "-" $8 "]" }')
    echo "$name: the reference drawn again over the reference, over the edges: ${again:-not in its CSV}"
done
# The A/A across runs, on the ratios only, against the range a true null gives for as many ratios
# at 8 rounds, each run with offsets of its own as real runs have: 90.6% to 99.3% no change in 95
# pairs of 100, from the simulation in tests/host/compare_test.cpp
# (CompareFigures.NullRangeOfTheRatiosAtMakeBenchsEightRounds).
echo "llvmpipe (A1) against llvmpipe (A2), the same build with a softpipe run between; $out/llvmpipe-2/compare.html:"
sentences $out/compare_llvmpipe.txt
ratios=$(tr -d '\r' <$out/compare_llvmpipe.txt | tr '\n' ' ' |
    sed -n 's/.*Of the \([0-9]*\) ratios within each run, each at 95% on its own: \([0-9]*\) no change.*/\1 \2/p')
read -r ratio_count ratio_same <<<"${ratios:-0 0}"
share=$(awk -v s="$ratio_same" -v n="$ratio_count" 'BEGIN { if (n > 0) printf "%.1f", 100 * s / n; else print "?" }')
inside=$(awk -v p="$share" 'BEGIN { print (p != "?" && p >= 90.6 && p <= 99.3) ? "inside" : "outside" }')
echo "A/A on the ratios: $ratio_same of $ratio_count no change ($share%), $inside the range of a true null, 90.6% to 99.3%"
echo
tr -d '\r' <$out/frame_bench.txt | sed -n "\|$closing|,\$p"
# The default run as its user meets it: the rounds it made, its time to the end and how many
# headline figures reached +-2%, with the machine's load around it.
text=$(tr -d '\r' <$out/frame_bench.txt | tr '\n' ' ')
rounds=$(grep -oE 'round +[0-9]+ done' <<<"$text" | tail -n1 | grep -oE '[0-9]+')
within=$(grep -oE '(All [0-9]+|[0-9]+ of [0-9]+) headline figures within' <<<"$text" |
    sed -E 's/^All ([0-9]+)/\1 of \1/; s/ headline.*//')
ended=$(grep -oE 'The rounds end: [^.]*\.' <<<"$text")
echo "frame_bench's default run: ${rounds:-?} rounds, $((took / 60)):$(printf %02d $((took % 60))) to" \
    "its end, ${within:-?} headline figures within +-2%; ${ended:-no line on why the rounds ended}"
echo "  load average (1, 5, 15 minutes) before it: $load_before; after it: $load_after"
[ "$slower" = "$every" ] && [ "$every" -gt 0 ] || { echo "bench: softpipe not slower on every kind"; exit 1; }
