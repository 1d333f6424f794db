#!/usr/bin/env bash
# Builds the bench preset and runs the benchmarks; prints median MB/s and the ratios.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
cd "$top"
"$top/scripts/setup.sh"
cmake --preset bench >build-bench.log 2>&1 || { cat build-bench.log; exit 1; }
rm -f build-bench.log
cmake --build --preset bench
# Repetitions interleave nothing, so take medians of several runs of each.
./build/bench/bmp_bench --benchmark_repetitions=7 --benchmark_report_aggregates_only=true \
    --benchmark_out=build/bench/bmp_bench.json --benchmark_out_format=json
/usr/bin/python3 - build/bench/bmp_bench.json <<'PY'
import json, sys
runs = json.load(open(sys.argv[1]))["benchmarks"]
median = {r["run_name"].split("/")[0]: r["bytes_per_second"] / 1e6 for r in runs if r.get("aggregate_name") == "median"}
bare, ours, stb = median["BareRead"], median["OurReader"], median["StbImage"]
print()
print("8192 x 4096 24-bit BMP, median of 7 runs")
print(f"{'reader':<12}{'MB/s':>10}")
for name, value in (("bare fread", bare), ("ours", ours), ("stb_image", stb)):
    print(f"{name:<12}{value:>10.0f}")
print(f"ours / stb_image: {ours / stb:.2f} (goal >= 3)")
print(f"ours / bare read: {ours / bare:.2f} (goal >= 0.80)")
PY
