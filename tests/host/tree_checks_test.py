#!/usr/bin/env python3
"""The checks that read the tree, run on small fixture trees whose answer is known: a tree that
keeps the rules passes, and each tree that breaks one fails with the offence named.

Usage: tree_checks_test.py TESTS_HOST_DIR
"""

import os
import subprocess
import sys
import tempfile

here = sys.argv[1]
failures = []

# A tree whose includes all run downward, with the benchmark's rooms.
LAYERED = {
    "app/win_main.cpp": '#include "scene/scene.h"\n#include "common/platform.h"\n',
    "scene/scene.h": '#include "resources/bmp_file.h"\n',
    "resources/bmp_file.h": '#include "common/platform.h"\n',
    "common/platform.h": "#pragma once\n",
    "bench/frame_bench.cpp":
        '#include "bench/run/run_rounds.h"\n#include "bench/compare/compare.h"\n',
    "bench/run/run_rounds.h": '#include "bench/report/run_progress.h"\n',
    "bench/compare/compare.h":
        '#include "bench/report/svg_plot.h"\n#include "bench/figures/answers.h"\n',
    "bench/report/run_progress.h": '#include "bench/stop/stop_rule.h"\n',
    "bench/report/svg_plot.h": "#pragma once\n",
    "bench/stop/stop_rule.h": '#include "bench/figures/answers.h"\n',
    "bench/figures/answers.h":
        '#include "bench/csv/bench_csv.h"\n#include "bench/measure/results.h"\n',
    "bench/csv/bench_csv.h": "#pragma once\n",
    "bench/measure/results.h": '#include "bench/support/console.h"\n#include "scene/scene.h"\n',
    "bench/support/console.h": '#include "common/platform.h"\n',
    "bench/decode/bmp_bench.cpp": '#include "bench/support/console.h"\n',
}

# (what the tree breaks, the files changed, a text the check must print)
LAYER_CASES = [
    ("common/ including app/", {"common/platform.h": '#include "app/settings.h"\n'},
     "common/platform.h:1: common/ includes app/settings.h from app/"),
    ("scene/ including app/", {"scene/scene.h": '\n#include "app/main_loop.h"\n'},
     "scene/scene.h:2: scene/ includes app/main_loop.h from app/"),
    # Each room of the benchmark including one above it, or its neighbour beside it.
    ("bench/measure/ including bench/figures/",
     {"bench/measure/results.h": '#include "bench/figures/answers.h"\n'},
     "bench/measure/results.h:1: bench/measure/ includes bench/figures/answers.h from"
     " bench/figures/"),
    ("bench/csv/ including bench/figures/",
     {"bench/csv/bench_csv.h": '#include "bench/figures/answers.h"\n'},
     "bench/csv/bench_csv.h:1: bench/csv/ includes bench/figures/answers.h from bench/figures/"),
    ("bench/figures/ including bench/stop/",
     {"bench/figures/answers.h": '#include "bench/stop/stop_rule.h"\n'},
     "bench/figures/answers.h:1: bench/figures/ includes bench/stop/stop_rule.h from bench/stop/"),
    ("bench/stop/ including bench/report/",
     {"bench/stop/stop_rule.h": '#include "bench/report/svg_plot.h"\n'},
     "bench/stop/stop_rule.h:1: bench/stop/ includes bench/report/svg_plot.h from bench/report/"),
    ("bench/report/ including bench/compare/",
     {"bench/report/svg_plot.h": '#include "bench/compare/compare.h"\n'},
     "bench/report/svg_plot.h:1: bench/report/ includes bench/compare/compare.h from"
     " bench/compare/"),
    ("bench/report/ including bench/run/",
     {"bench/report/run_progress.h": '#include "bench/run/run_rounds.h"\n'},
     "bench/report/run_progress.h:1: bench/report/ includes bench/run/run_rounds.h from"
     " bench/run/"),
    ("bench/run/ including bench/compare/ beside it",
     {"bench/run/run_rounds.h": '#include "bench/compare/compare.h"\n'},
     "bench/run/run_rounds.h:1: bench/run/ includes bench/compare/compare.h from bench/compare/"),
    ("bench/compare/ including bench/run/ beside it",
     {"bench/compare/compare.h": '#include "bench/run/run_rounds.h"\n'},
     "bench/compare/compare.h:1: bench/compare/ includes bench/run/run_rounds.h from bench/run/"),
    ("bench/decode/ including bench/measure/",
     {"bench/decode/bmp_bench.cpp": '#include "bench/measure/results.h"\n'},
     "bench/decode/bmp_bench.cpp:1: bench/decode/ includes bench/measure/results.h"),
    ("a benchmark source in no room", {"bench/helper.cpp": "\n"}, "bench/helper.cpp: in no room"),
]

# A README that links to its one page, a heading of it, and a web address.
LINKED = {
    "README.md": "# Top\n\nSee [the page](docs/page.md#how-to-read-it) and "
                 "[the site](https://vellicor.example.org).\n",
    "docs/page.md": "# Page\n\n## How to read it\n\nBack to [the top](../README.md).\n",
    "data/README.md": "# Data\n",
    "build/windows/ctest.log": "a build folder, as make test leaves it\n",
}

LINK_CASES = [
    ("a link into build/, which exists",
     {"docs/page.md": "# Page\n\n## How to read it\n\nThe [log](../build/windows/ctest.log).\n"},
     "docs/page.md:5: ../build/windows/ctest.log: outside the repository's own files"),
    ("a link to a file that does not exist",
     {"README.md": "# Top\n\n[The page](docs/page.md) and [gone](docs/gone.md).\n"},
     "README.md:3: docs/gone.md: no file docs/gone.md"),
    ("a link to a heading that does not exist",
     {"README.md": "# Top\n\n[The page](docs/page.md#nowhere).\n"},
     "README.md:3: docs/page.md#nowhere: no heading #nowhere in docs/page.md"),
    ("a page no one links to", {"README.md": "# Top\n"}, "README.md does not link to docs/page.md"),
]


def make_tree(folder, files):
    for path, text in files.items():
        os.makedirs(os.path.join(folder, os.path.dirname(path)), exist_ok=True)
        with open(os.path.join(folder, path), "w", encoding="utf-8") as out:
            out.write(text)


def run_check(script, base, changes):
    """The exit code and output of the check script on the tree base with the changes made."""
    with tempfile.TemporaryDirectory() as folder:
        make_tree(folder, {**base, **changes})
        done = subprocess.run([sys.executable, os.path.join(here, script), folder],
                              capture_output=True, text=True)
        return done.returncode, done.stdout + done.stderr


def expect(script, base, what, changes, text):
    code, output = run_check(script, base, changes)
    if text is None:
        ok = code == 0
    else:
        ok = code != 0 and text in output
    print(f"{'ok' if ok else 'FAIL'}: {script}: {what}")
    if not ok:
        wanted = "to pass" if text is None else f"to fail naming '{text}'"
        failures.append(f"{script} on {what}: expected it {wanted}; exit {code}:\n{output}")


expect("include_layers_test.py", LAYERED, "a tree whose includes all run downward", {}, None)
for what, changes, text in LAYER_CASES:
    expect("include_layers_test.py", LAYERED, what, changes, text)
expect("doc_links_test.py", LINKED, "pages whose links all resolve", {}, None)
for what, changes, text in LINK_CASES:
    expect("doc_links_test.py", LINKED, what, changes, text)

for failure in failures:
    print("FAIL:", failure)
print(f"{len(failures)} failed" if failures else "every fixture tree gets its known answer")
sys.exit(1 if failures else 0)
