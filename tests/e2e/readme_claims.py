#!/usr/bin/env python3
# The claims about frame_bench.exe that README.txt and frame_bench.txt make and that can be read
# from it, held against what the exe prints: every option either names and its range and
# default, in --help's usage, and every option of the usage named in one of them; the time
# budget, in both; the counts of rebuild and start-up runs, whose runs they are, and the count of
# headline figures, in a full run's console; the files a full run and a --quick run write, in
# their last lines. A line "ok: ..." for each claim that holds, "FAIL: ..." for each that does
# not; the exit code is 1 when any fails.
#   readme_claims.py README.txt.in frame_bench.txt.in HELP_OUT QUICK_OUT FULL_OUT
import re
import sys

readme_path, bench_text_path, help_path, quick_path, full_path = sys.argv[1:6]


def read(path):
    with open(path, encoding="utf-8-sig", errors="replace") as f:
        return f.read().replace("\r", "")


def joined(text):
    return re.sub(r"\s+", " ", text)


readme = read(readme_path)
readme = joined(readme[:readme.index("\nLicences\n")])
bench_text = joined(read(bench_text_path))
texts = {"README.txt": readme, "frame_bench.txt": bench_text}
usage = read(help_path)
quick = joined(read(quick_path))
full = joined(read(full_path))
failed = []


# The first match of pattern in README.txt or else in frame_bench.txt, each searched apart.
def find(pattern):
    for text in texts.values():
        found = re.search(pattern, text)
        if found:
            return found
    return None


def claim(holds, what, seen):
    if holds:
        print(f"ok: {what}")
    else:
        print(f"FAIL: {what}: {seen}")
        failed.append(what)


# Options: each way round.
named = {name: set(re.findall(r"(?<![\w-])--[a-z]+", text)) for name, text in texts.items()}
listed = set(re.findall(r"^ +(--[a-z]+)", usage, re.M))
for name, options in named.items():
    claim(options and options <= listed, f"every option {name} names is in --help",
          sorted(options - listed))
either = set.union(*named.values())
claim(listed and listed <= either,
      "every option of --help is named in README.txt or frame_bench.txt", sorted(listed - either))
# Ranges and defaults: README.txt's "(100; 1 to 1000)" against --help's "1 to 1000 (100)".
for option in ("--rounds", "--frames"):
    said = find(option + r" N\" [^()]*\((\d+); (\d+) to (\d+)\)")
    given = re.search(r"^ +" + option + r" N .* (\d+) to (\d+) \((\d+)\)", usage, re.M)
    claim(said and given and said.group(1, 2, 3) == given.group(3, 1, 2),
          f"{option}'s default and range", (said and said.group(0), given and given.group(0)))
said = find(r"--seconds N\" sets that budget in seconds \((\d+) to (\d+)\)")
given = re.search(r"^ +--seconds N .* (\d+) to (\d+) seconds \((\d+)\)", usage, re.M)
claim(said and given and said.group(1, 2) == given.group(1, 2), "--seconds's range",
      (said and said.group(0), given and given.group(0)))
for name, text in texts.items():
    claim(given and "five and a half minutes" in text and given.group(3) == "330",
          f"--seconds's default, five and a half minutes, in {name}", given and given.group(0))

# The rebuild and start-up runs: their counts, and half of each the program's.
said = find(r"times (\d+) rebuild runs \(.*?\) and (\d+) start-up runs \(.*?\), each (\d+) "
            r"of the program and (\d+) of the reference")
seen = re.search(r"Then (\d+) rebuild runs and (\d+) start-up runs, half of the program and "
                 r"half of the reference", full)
claim(said and seen and said.group(1, 2) == seen.group(1, 2),
      "the counts of rebuild and start-up runs", (said and said.group(0), seen and seen.group(0)))
claim(said and seen and said.group(3) == said.group(4) and
      2 * int(said.group(3)) == int(seen.group(1)) == int(seen.group(2)),
      "half of each the program's and half the reference's", said and said.group(0))
title = find(r"\"frame_bench: rebuild runs, \d+ of (\d+)\"")
claim(title and seen and title.group(1) == seen.group(1), "the rebuild runs' title's count",
      title and title.group(0))
# The headline figures' count.
said = find(r"until the (\d+) figures that answer its questions")
seen = re.search(r"(\d+) of (\d+) headline figures within", full)
claim(said and seen and said.group(1) == seen.group(2), "the count of headline figures",
      (said and said.group(0), seen and seen.group(0)))

# The files each run writes, as README.txt names them and the last lines give them.
said = find(r"writes files, (\S+) and (\S+), or (\S+) and (\S+) for a quick run")
claim(said is not None, "README.txt or frame_bench.txt names the files of a run and of a quick run",
      None)
if said:
    full_csv, full_html, quick_csv, quick_html = (n.rstrip(",") for n in said.groups())
    for out, csv, page, which in ((full, full_csv, full_html, "a full run"),
                                  (quick, quick_csv, quick_html, "a --quick run")):
        last = re.search(r"figures written to \S*?([^\\ ]+) The report .*?\\([^\\ ]+\.html)", out)
        claim(last and last.groups() == (csv, page), f"the files {which} writes, {csv} and {page}",
              last and last.group(0))
    claim(f"A run writes {full_csv} and {full_html} beside frame_bench.exe ({quick_csv} and "
          f"{quick_html} for --quick)" in joined(usage), "--help names the same files",
          usage[-400:])

sys.exit(1 if failed else 0)
