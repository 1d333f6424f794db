#!/usr/bin/env python3
"""Every quoted include runs downward through the folders' ranks; prints each one that runs
upward or sideways as file:line and the two folders, and fails on any.

Usage: include_layers_test.py SOURCE_DIR

The product: app -> scene -> resources -> common. Since each folder may include only its own
rank and those below, no two folders can include each other, directly or through a third.
Once the benchmark is split into rooms (bench/measure exists): frame_bench.cpp -> run and
compare -> report -> stop -> figures -> csv -> measure -> support, each room may include the
product's folders, and decode stands beside them on support alone; only frame_bench.* stands at
the top of bench/.
"""

import os
import re
import sys

# Folder -> the folders its files may include, itself among them.
PRODUCT = {
    "app": {"app", "scene", "resources", "common"},
    "scene": {"scene", "resources", "common"},
    "resources": {"resources", "common"},
    "common": {"common"},
}
PRODUCT_FOLDERS = set(PRODUCT)

# The benchmark's rooms in the order of a run, each over the ones it may include: the run's steps
# (run) and a comparison of two runs (compare) beside each other at the top; then what a run
# writes and shows (report), when the rounds stop (stop), the rounds' figures (figures), the CSV's
# rows (csv), what is drawn and timed (measure) and what they all share (support). decode stands
# beside them on support alone.
BENCH_ORDER = ["bench/report", "bench/stop", "bench/figures", "bench/csv", "bench/measure",
               "bench/support"]


def below(room):
    """The rooms of BENCH_ORDER from room down, with the product's folders."""
    return set(BENCH_ORDER[BENCH_ORDER.index(room):]) | PRODUCT_FOLDERS


BENCH_ROOMS = {room: below(room) for room in BENCH_ORDER}
BENCH_ROOMS.update({
    "bench": {"bench", "bench/run", "bench/compare"} | below("bench/report"),
    "bench/run": {"bench/run"} | below("bench/report"),
    "bench/compare": {"bench/compare"} | below("bench/report"),
    "bench/decode": {"bench/decode", "bench/support"} | PRODUCT_FOLDERS,
})

INCLUDE = re.compile(r'^\s*#\s*include\s*"([^"]+)"')
SOURCE_SUFFIXES = (".h", ".cpp", ".rc", ".rc2")


def folder_of(path, rules):
    """The deepest folder of rules that holds path (a path from the source folder), or None."""
    parts = path.split("/")[:-1]
    while parts:
        candidate = "/".join(parts)
        if candidate in rules:
            return candidate
        parts.pop()
    return None


def check(top, rules):
    """The offending includes of every file under the folders of rules, as printable lines."""
    offences = []
    for folder in sorted(rules):
        for directory, subfolders, files in os.walk(os.path.join(top, folder)):
            subfolders.sort()
            for name in sorted(files):
                if not name.endswith(SOURCE_SUFFIXES):
                    continue
                path = os.path.relpath(os.path.join(directory, name), top).replace(os.sep, "/")
                source = folder_of(path, rules)
                if source != folder:
                    continue  # a deeper room of its own, walked on its own
                with open(os.path.join(top, path), encoding="latin-1") as text:
                    for number, line in enumerate(text, 1):
                        match = INCLUDE.match(line)
                        if match is None:
                            continue
                        target = folder_of(match.group(1), rules)
                        if target is None or target in rules[source]:
                            continue
                        offences.append(
                            f"{path}:{number}: {source}/ includes {match.group(1)} from {target}/,"
                            f" which {source}/ may not include")
    return offences


def main():
    top = sys.argv[1]
    rules = dict(PRODUCT)
    if os.path.isdir(os.path.join(top, "bench", "measure")):
        rules.update(BENCH_ROOMS)
    missing = [folder for folder in PRODUCT if not os.path.isdir(os.path.join(top, folder))]
    offences = check(top, rules)
    if "bench" in rules:
        # Only the run itself stands at the top of bench/; every other source lives in a room.
        for name in sorted(os.listdir(os.path.join(top, "bench"))):
            if name.endswith((".h", ".cpp")) and not name.startswith("frame_bench."):
                offences.append(f"bench/{name}: in no room of bench/")
    for folder in missing:
        print(f"{folder}/: folder missing")
    for offence in offences:
        print(offence)
    checked = ", ".join(sorted(rules))
    if missing or offences:
        print(f"FAIL: {len(offences)} includes run upward or sideways (folders: {checked})")
        return 1
    print(f"ok: every include runs downward (folders: {checked})")
    return 0


if __name__ == "__main__":
    sys.exit(main())
