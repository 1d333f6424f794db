# Checks frame_bench.html against the CSV it was written from, then as a browser shows it.
#   frame_bench_page.py markup PAGE CSV      the page parses as XML; no script or file from
#                                            elsewhere; every plot with both axes, a series for
#                                            each of its variants in the CSV and at most 8; every
#                                            name explained; the fastest way named; every figure
#                                            in the tables, under captions in words; the machine
#   frame_bench_page.py boxes DOM            prints "id x y w h" per plot and "page W H" from the
#                                            DOM that chromium dumped of the measuring copy, every
#                                            table unfolded; no wider than the 1280 px window
#   frame_bench_page.py shot PNG BOXES       the screenshot is not blank, and inside every plot's
#                                            box are the plot's pixels
# Prints one line per failure and exits 1 on any.
import csv
import json
import re
import sys
import xml.etree.ElementTree as ET

SVG = "{http://www.w3.org/2000/svg}"
PLOTS = ["plot-ways", "plot-copy-alone", "plot-gpu-copy", "plot-program", "plot-kinds"]
failures = []


def check(condition, what):
    if not condition:
        failures.append(what)


def markup(page_path, csv_path):
    text = open(page_path, encoding="utf-8").read()
    try:
        root = ET.fromstring(text.split("\n", 1)[1])  # after the <!DOCTYPE html> line
    except ET.ParseError as error:
        failures.append(f"the page does not parse: {error}")
        return
    check(text.startswith("<!DOCTYPE html>\n"), "the page does not start with <!DOCTYPE html>")
    every = list(root.iter())
    check(not any(e.tag.endswith("script") for e in every), "the page holds a script")
    for e in every:
        for name, value in e.attrib.items():
            check(name not in ("src", "href") and "url(" not in value,
                  f"the page refers elsewhere: <{e.tag} {name}={value!r}>")
    check("url(" not in text and "@import" not in text, "the page's style refers elsewhere")

    rows = list(csv.reader(open(csv_path, newline="", encoding="utf-8")))[2:]
    kinds = sorted({r[1] for r in rows if r[0].startswith("kind_")})
    ways = [r[1] for r in rows if r[0] == "way"]
    alone = {"finish" if w == "reference" else w + "-finish" for w in ways}
    variants = lambda measure: {r[1] for r in rows if r[0] == measure and r[2]}
    wanted = {
        "plot-ways": variants("fps") & set(ways),
        "plot-copy-alone": variants("copy_ms") & alone,
        "plot-gpu-copy": variants("gpu_copy_ms") & set(ways),
        "plot-program": {"program", "reference"},
        "plot-kinds": {"program", "reference"},
    }
    check(len(ways) == 6 and len(wanted["plot-ways"]) >= 4, f"the CSV names too few ways: {ways}")
    for plot, names in wanted.items():
        check(len(names) <= 8, f"{plot} would draw {len(names)} lines")
    named = {tr.find("th").text for t in root.iter("table") if t.get("id") == "names"
             for tr in t.iter("tr")}
    check(variants("fps") <= named, f"names not explained: {sorted(variants('fps') - named)}")
    check(any(e.get("id") == "fastest-way" and "fastest" in "".join(e.itertext())
              for e in every), "the answers do not name the fastest way")
    check(len(variants("fps")) >= 7 and kinds, f"the CSV has too few variants: {variants('fps')}")
    svgs = {e.get("id"): e for e in root.iter(SVG + "svg")}
    for plot in PLOTS:
        svg = svgs.get(plot)
        if svg is None:
            failures.append(f"no plot {plot}")
            continue
        for axis in ("x-axis", "y-axis"):
            group = [g for g in svg.iter(SVG + "g") if g.get("class") == axis]
            lines = [l for g in group for l in g.iter(SVG + "line") if l.get("class") == "axis"]
            labels = [t.text for g in group for t in g.iter(SVG + "text")
                      if t.get("class") == "tick-label"]
            titles = [t.text for g in group for t in g.iter(SVG + "text")
                      if t.get("class") == "axis-title"]
            check(len(lines) == 1 and len(labels) >= 2 and len(titles) == 1,
                  f"{plot}: {axis} has {len(lines)} line(s), labels {labels}, titles {titles}")
        shown = {e.get("data-variant") for e in svg.iter() if e.get("class") == "series"}
        check(shown == wanted[plot], f"{plot} shows {sorted(shown)}, the CSV has "
                                     f"{sorted(wanted[plot])}")
        if plot == "plot-ways":
            labels = [t.text for g in svg.iter(SVG + "g") if g.get("class") == "x-axis"
                      for t in g.iter(SVG + "text") if t.get("class") == "tick-label"]
            edges = sorted({int(r[2]) for r in rows if r[0] == "fps"})
            check(labels == [str(e) for e in edges], f"{plot}: x ticks {labels}, edges {edges}")
        for series in svg.iter(SVG + "polyline"):
            points = series.get("points").split()
            check(len(points) >= 2, f"{plot}: series {series.get('data-variant')} has {points}")
    tables = [t for t in root.iter("table") if t.get("id") != "machine"]
    cells = {c.text for t in tables for c in t.iter("td")}
    values = {r[5] for r in rows
              if not r[3] and r[0] not in ("skipped", "failed", "display_cap", "machine",
                                           "variant", "way", "format", "end")}
    check(values <= cells, f"figures of the CSV missing from the tables: {sorted(values - cells)[:5]}")
    headers = " ".join(h.text or "" for t in tables for h in t.iter("th"))
    headers += " ".join(s.text or "" for s in root.iter("summary"))
    raw = [m for m in {r[0] for r in rows} if "_" in m and m in headers]
    check(not raw, f"raw CSV names in the tables' captions or headers: {raw}")
    table = next((t for t in root.iter("table") if t.get("id") == "machine"), None)
    machine = {tr.find("th").text: tr.find("td").text for tr in table.iter("tr")} if table else {}
    for name in ("GL renderer", "GL vendor", "GL version", "Windows", "screen", "run started"):
        check(machine.get(name), f"the machine table lacks {name}: {machine}")
    print("\n".join(f"{k}={v}" for k, v in machine.items()))


def boxes(dom_path):
    dom = open(dom_path, encoding="utf-8").read()
    found = re.search(r'<pre id="boxes">(.*?)</pre>', dom, re.S)
    if not found:
        failures.append("the browser's DOM has no measured boxes")
        return
    measured = json.loads(found.group(1))
    for plot in PLOTS:
        for part in (plot, plot + "/data"):
            box = measured.get(part)
            check(box is not None and box[2] > 0 and box[3] > 0,
                  f"the browser laid out no {part}: {box}")
            if box:
                print(part, *[round(v) for v in box])
    print("page", *[round(v) for v in measured["page"]])
    check(measured["page"][0] <= 1280,
          f"the page, every table unfolded, is {measured['page'][0]} px wide at 1280 px")


def shot(png_path, boxes_path):
    from PIL import Image

    image = Image.open(png_path).convert("RGB")
    check(len(image.getcolors(1 << 24)) > 1, "the screenshot is blank")
    boxes = {}
    for line in open(boxes_path):
        name, *numbers = line.split()
        boxes[name] = list(map(int, numbers))
    for plot in PLOTS:
        x, y, w, h = boxes[plot]
        colours = image.crop((x, y, x + w, y + h)).getcolors(1 << 24)
        inked = sum(n for n, c in colours if c != (255, 255, 255))
        # The first series' colour, #1f77b4, where the data are drawn (not in the legend): a
        # line or bars, as the browser laid them out.
        x, y, w, h = boxes[plot + "/data"]
        colours = image.crop((x, y, x + w, y + h)).getcolors(1 << 24)
        first = sum(n for n, c in colours
                    if abs(c[0] - 0x1F) + abs(c[1] - 0x77) + abs(c[2] - 0xB4) < 30)
        check(inked > boxes[plot][2] * boxes[plot][3] // 50 and first > 100,
              f"{plot}: the screenshot has {inked} inked pixels in the plot's box, {first} of "
              f"the first series where the data are drawn")
        print(f"{plot}: {inked} inked pixels, {first} of the first series among the data")

{"markup": markup, "boxes": boxes, "shot": shot}[sys.argv[1]](*sys.argv[2:])
for failure in failures:
    print("FAIL:", failure)
sys.exit(1 if failures else 0)
