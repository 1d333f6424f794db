#!/usr/bin/env bash
# Runs every benchmark: the native BMP readers, then the frame benchmark under Wine on a private
# display. Writes CSV files and SVG plots under build/bench/ (the plots also to docs/), prints the
# tables, the comparisons of short runs under llvmpipe and softpipe (A/B) and of two under
# llvmpipe (A/A), and ends with the program / plain reference frame-rate ratio of the worst kind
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

# The benchmark's one 800 x 600 window and its frame fit a 1024 x 768 screen.
session_start 1024x768
load_before=$(uptime | sed 's/.*load average: //')
started=$(date +%s)
wine build/windows/frame_bench.exe --csv $out/frame_bench.csv >$out/frame_bench.txt \
    2>$out/frame_bench.err </dev/null || { cat $out/frame_bench.txt $out/frame_bench.err; exit 1; }
took=$(($(date +%s) - started))
load_after=$(uptime | sed 's/.*load average: //')
# Two runs compared: a short run under llvmpipe against one under Mesa's much slower softpipe
# (A/B, which must call softpipe slower), and against a second short llvmpipe run of the same
# build (A/A, where most figures should show no change). Each run in a folder of its own, so that
# its page and the comparison's stay beside its CSV.
short_run() {
    mkdir -p "$out/$1"
    wine build/windows/frame_bench.exe --rounds 8 --frames 3 --csv "$out/$1/frame_bench.csv" \
        >"$out/$1/frame_bench.txt" 2>"$out/$1/frame_bench.err" </dev/null ||
        { cat "$out/$1/frame_bench.txt" "$out/$1/frame_bench.err"; exit 1; }
}
# The two llvmpipe runs back to back, so that the machine's load changes as little as it can
# between them.
short_run llvmpipe-1
short_run llvmpipe-2
GALLIUM_DRIVER=softpipe short_run softpipe
wine build/windows/frame_bench.exe --compare $out/llvmpipe-1/frame_bench.csv \
    $out/softpipe/frame_bench.csv >$out/compare_softpipe.txt </dev/null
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
echo "llvmpipe (A) against softpipe (B), short runs; $out/softpipe/compare.html:"
tr -d '\r' <$out/compare_softpipe.txt | sed -n '/figures in both runs/,/(?)\./p'
slower=$(tr -d '\r' <$out/compare_softpipe.txt | grep -E "$kinds" | grep -c ' slower$' || true)
every=$(tr -d '\r' <$out/compare_softpipe.txt | grep -cE "$kinds" || true)
echo "softpipe called slower on $slower of the $every frame rates of the kinds"
echo "llvmpipe against llvmpipe, the same build (A/A); $out/llvmpipe-2/compare.html:"
tr -d '\r' <$out/compare_llvmpipe.txt | sed -n '/figures in both runs/,/(?)\./p'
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
