// Writes the frame benchmark's report page.
#include "bench/html_report.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "bench/bench_csv.h"
#include "bench/software_renderer.h"
#include "bench/svg_plot.h"

namespace {

// Pasted whole into the page's style element by Page. The selectors td.number and .note match
// class names written by Cell and Page, so a class renamed in one place loses its look without any
// error.
const char style[] =
    "body { font-family: sans-serif; margin: 2em auto; max-width: 60em; color: #222; "
    "background: #fff; }\n"
    "table { border-collapse: collapse; margin: 0.5em 0 1.5em; }\n"
    "th, td { border: 1px solid #bbb; padding: 0.2em 0.6em; }\n"
    "th { text-align: left; white-space: nowrap; }\n"
    "caption { text-align: left; font-weight: bold; padding: 0.3em 0; }\n"
    "td.number { text-align: right; font-variant-numeric: tabular-nums; }\n"
    ".note { background: #fff4d6; border-left: 4px solid #e0a000; padding: 0.5em 1em; }\n"
    "svg.plot { display: block; margin: 0.5em 0 1.5em; }\n"
    "svg .background { fill: #fff; }\n"
    "svg .axis, svg .tick { stroke: #222; stroke-width: 1; }\n"
    "svg .grid { stroke: #ddd; stroke-width: 1; }\n"
    "svg text { font-family: sans-serif; font-size: 12px; fill: #222; }\n"
    "svg .axis-title { font-size: 13px; }\n";

// What each measure of the CSV is, for the tables' captions; the name itself for any other.
struct MeasureWords {
    const char* measure;
    const char* words;
};
// Looked up by exact name, so the order of the entries does not matter. The words are plain text:
// Table escapes them when it writes the caption or heading.
const MeasureWords measureWords[] = {
    {"fps", "Frames per second (from the median frame time): higher is faster"},
    {"frame_ms", "Milliseconds a frame takes (median): lower is faster"},
    {"copy_ms", "Milliseconds the copy into the texture takes (median), as each variant times "
                "it: lower is faster"},
    {"startup_ms", "Milliseconds from the start of the process to its first frame shown"},
    {"rebuild_ms", "Milliseconds to rebuild the window and its scene, as F1 does, to the first "
                   "frame shown"},
    {"rows_ms", "Milliseconds the three rows of figures cost the reference a frame"},
    {"new_per_frame", "Heap allocations (operator new) per frame"},
    {"malloc_per_frame", "Heap allocations (malloc, calloc, realloc) per frame"},
};

// For fps the result ends in "higher is faster (fps)". Keeping the name in brackets lets a reader
// match a table to the CSV, and keeps the headings of two measures apart, which Tables needs when
// it turns a heading back into a measure.
std::string WordsFor(const std::string& measure) {
    for (const MeasureWords& m : measureWords) {
        if (measure == m.measure) {
            return std::string(m.words) + " (" + measure + ")";
        }
    }
    return measure;
}

// Tests the prefix only. A name shorter than five characters, even an empty one, compares unequal
// and does not throw, because position 0 is valid in any string.
bool IsKindMeasure(const std::string& measure) {
    return measure.compare(0, 5, "kind_") == 0;
}

// What the page is drawn from. ReportPage fills rows first and then derives kinds from them; after
// that both stay unchanged, which matters because Find returns pointers into rows.
struct Report {
    std::vector<BenchRow> rows;
    std::vector<std::string> kinds; // the variant column of the kind_* rows

    // Whether a variant draws one of the kinds other than the plain frame ("program-K").
    bool IsKindVariant(const std::string& variant) const {
        // Compares whole names, so plain "program" and "reference" are not kind variants, and
        // neither is a variant whose ending is not listed in kinds.
        for (const std::string& kind : kinds) {
            if (variant == "program-" + kind || variant == "reference-" + kind) {
                return true;
            }
        }
        return false;
    }

    // The variants of a per-edge measure that pass keep, each a series over the edges.
    template <typename Keep>
    std::vector<PlotSeries> SeriesOf(const std::string& measure, Keep keep) const {
        std::vector<PlotSeries> series;
        // A variant with rows for the measure but no numeric one still becomes a series, with its
        // name and no points.
        for (const std::string& variant : Distinct(
                 rows, [](const BenchRow& r) { return r.variant; },
                 [&](const BenchRow& r) { return r.measure == measure && r.edge > 0; })) {
            if (!keep(variant)) {
                continue;
            }
            PlotSeries s;
            s.name = variant;
            for (const BenchRow& r : rows) {
                // Rows whose value is text are left out of the plot, as they have no height to
                // draw; the tables still show their text.
                if (r.measure == measure && r.variant == variant && r.edge > 0 && r.numeric) {
                    s.points.push_back({static_cast<double>(r.edge), r.value});
                }
            }
            // The rows may stand in any order in the CSV; sorting makes the line run from the
            // smallest edge to the largest.
            std::sort(s.points.begin(), s.points.end());
            series.push_back(s);
        }
        return series;
    }

    // Edge 0 stands for a figure that belongs to no single edge, so the kind_* measures and the
    // start-up figures are looked up with 0. If several rows match, the first one wins; if none
    // does, the result is null, which Cell accepts.
    const BenchRow* Find(const std::string& measure, const std::string& variant, int edge) const {
        for (const BenchRow& r : rows) {
            if (r.measure == measure && r.variant == variant && r.edge == edge) {
                return &r;
            }
        }
        return nullptr;
    }
};

// A missing figure still yields an empty cell, or the cells after it would slip one column to the
// left. The text of the CSV is shown rather than the parsed number, so the digits stay as they
// were written there.
std::string Cell(const BenchRow* row) {
    if (row == nullptr) {
        return "<td></td>";
    }
    return std::string(row->numeric ? "<td class=\"number\">" : "<td>") +
           EscapeMarkup(row->valueText) + "</td>";
}

// A table of rows by columns; at(row, column) finds the figure or null.
template <typename At>
std::string Table(const std::string& caption, const std::string& corner,
                  const std::vector<std::string>& rowNames, const std::vector<std::string>& columns,
                  At at) {
    // Caption, corner and names are escaped here and the figures in Cell, so callers pass plain
    // text; escaping it beforehand would show the entities on the page. The names are also the
    // keys handed to at, so a caller that changes them for display must be able to map them back.
    std::string html = "<table>\n<caption>" + EscapeMarkup(caption) + "</caption>\n<tr><th>" +
                       EscapeMarkup(corner) + "</th>";
    for (const std::string& c : columns) {
        html += "<th>" + EscapeMarkup(c) + "</th>";
    }
    html += "</tr>\n";
    for (const std::string& r : rowNames) {
        html += "<tr><th>" + EscapeMarkup(r) + "</th>";
        for (const std::string& c : columns) {
            html += Cell(at(r, c));
        }
        html += "</tr>\n";
    }
    return html + "</table>\n";
}

// Sorts the rows into four groups by their edge, the kind_ prefix and the name "skipped", and
// writes them in that order. Except for the per-edge tables, which are made one for each measure
// found, a group without rows leaves no heading or empty table behind.
std::string Tables(const Report& report) {
    const std::vector<BenchRow>& rows = report.rows;
    std::string html;
    // Per-edge measures: a row per variant, a column per edge.
    for (const std::string& measure : Distinct(
             rows, [](const BenchRow& r) { return r.measure; },
             [](const BenchRow& r) { return r.edge > 0; })) {
        // Picks both the row names and the columns, so a variant or an edge appears only if this
        // measure has a row for it. A variant measured at some of the edges gets empty cells at
        // the others.
        const auto ofMeasure = [&](const BenchRow& r) {
            return r.measure == measure && r.edge > 0;
        };
        html +=
            Table(WordsFor(measure) + ", by texture edge", "variant",
                  Distinct(
                      rows, [](const BenchRow& r) { return r.variant; }, ofMeasure),
                  Distinct(
                      rows, [](const BenchRow& r) { return std::to_string(r.edge); }, ofMeasure),
                  [&](const std::string& variant, const std::string& edge) {
                      // Table deals in strings, so the edge comes back as its column heading;
                      // "256" was made by to_string and parses back to exactly 256.
                      return report.Find(measure, variant,
                                         static_cast<int>(strtol(edge.c_str(), nullptr, 10)));
                  });
    }
    // The kinds of frame: a row per kind, a column per kind_* measure.
    const std::vector<std::string> kindMeasures = Distinct(
        rows, [](const BenchRow& r) { return r.measure; },
        [](const BenchRow& r) { return IsKindMeasure(r.measure); });
    if (!kindMeasures.empty()) {
        html += Table("Every kind of frame, medians over the texture edges; a ratio is the "
                      "program's frame rate over the reference's, above 1 when the program is "
                      "faster",
                      "kind", report.kinds, kindMeasures,
                      [&](const std::string& kind, const std::string& measure) {
                          // The kind_* rows keep the kind in their variant column, which is why it
                          // is passed as the variant here.
                          return report.Find(measure, kind, 0);
                      });
    }
    // The variants that did not run, each with its reason.
    std::string skipped;
    for (const BenchRow& r : rows) {
        // Such a row carries no figure: its variant column names what was left out and its value
        // column holds the reason.
        if (r.measure == "skipped") {
            skipped +=
                "<li>" + EscapeMarkup(r.variant) + ": " + EscapeMarkup(r.valueText) + "</li>\n";
        }
    }
    if (!skipped.empty()) {
        html += "<p>Not measured, for want of what they need:</p>\n<ul id=\"skipped\">\n" +
                skipped + "</ul>\n";
    }
    // The rest: a row per measure, a column per variant.
    const auto other = [](const BenchRow& r) {
        // Takes what the groups above did not: without the last two tests the kind figures and the
        // reasons for skipping would turn up a second time here.
        return r.edge == 0 && !IsKindMeasure(r.measure) && r.measure != "skipped";
    };
    const std::vector<std::string> measures = Distinct(
        rows, [](const BenchRow& r) { return r.measure; }, other);
    if (!measures.empty()) {
        // Runs parallel to measures: named[i] is the heading of measures[i], and the lookup below
        // depends on both having the same order.
        std::vector<std::string> named;
        for (const std::string& m : measures) {
            named.push_back(WordsFor(m));
        }
        html +=
            Table("Start-up, rebuild, the statistics rows and heap allocations", "measure", named,
                  Distinct(
                      rows, [](const BenchRow& r) { return r.variant; }, other),
                  [&](const std::string& words, const std::string& variant) {
                      // Finds the measure again from its heading. If the words stand second in
                      // named, i is 1 and measures[1] is the name to look up. The search cannot
                      // fail, since Table passes only the names it was given.
                      const size_t i = static_cast<size_t>(
                          std::find(named.begin(), named.end(), words) - named.begin());
                      return report.Find(measures[i], variant, 0);
                  });
    }
    return html;
}

std::string MachineTable(const MachineDescription& m) {
    const std::string screen =
        std::to_string(m.screenWidth) + " x " + std::to_string(m.screenHeight);
    // Each value is copied as plain text and escaped in the loop, because the driver's strings may
    // hold characters that mean something in markup.
    const std::pair<const char*, std::string> lines[] = {
        {"GL renderer", m.renderer}, {"GL vendor", m.vendor}, {"GL version", m.version},
        {"Windows", m.windows},      {"screen", screen},      {"run started", m.date}};
    std::string html = "<table id=\"machine\">\n";
    for (const auto& line : lines) {
        html += "<tr><th>" + EscapeMarkup(line.first) + "</th><td>" + EscapeMarkup(line.second) +
                "</td></tr>\n";
    }
    return html + "</table>\n";
}

// The median of the samples column of the fps rows: how many frames each figure rests on.
long SamplesPerFigure(const std::vector<BenchRow>& rows) {
    // Takes the element in the middle of the sorted order, the upper one of the two when the count
    // is even: 10, 20, 30 and 40 give index 2, so 30. Text that is no number counts as 0. Without
    // fps rows the result is 0, which Page treats like any other count below 30.
    std::vector<long> samples;
    for (const BenchRow& r : rows) {
        if (r.measure == "fps") {
            samples.push_back(strtol(r.samples.c_str(), nullptr, 10));
        }
    }
    if (samples.empty()) {
        return 0;
    }
    // Only the middle element has to reach its sorted place, so a full sort is not needed; the
    // others are left in no particular order.
    std::nth_element(samples.begin(), samples.begin() + samples.size() / 2, samples.end());
    return samples[samples.size() / 2];
}

// Builds the whole page in memory and writes nothing to disk. The literals are markup already,
// while the date, the renderer note and the table texts come from outside and pass through
// EscapeMarkup first.
std::string Page(const Report& report, const MachineDescription& machine) {
    std::string html = "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\"/>\n"
                       "<title>Vellicor frame benchmark, " +
                       EscapeMarkup(machine.date) + "</title>\n<style>\n" + style +
                       "</style>\n</head>\n<body>\n<h1>Vellicor frame benchmark</h1>\n";
    html += "<p>Run started " + EscapeMarkup(machine.date) +
            " (local time). The program is vellicor.exe's own drawing code; the reference does "
            "the same drawing written out plainly, as a yardstick. The console's first lines say "
            "what every variant draws.</p>\n";
    const long samples = SamplesPerFigure(report.rows);
    // The count is a median, so a few variants with few frames do not bring the warning up on
    // their own. 29 frames show it, 30 do not.
    if (samples < 30) {
        html += "<p class=\"note\">Each figure rests on only " + std::to_string(samples) +
                " frames (a --quick run): the page shows that everything runs, but its figures "
                "mean nothing.</p>\n";
    }
    html += "<h2>The machine</h2>\n" + MachineTable(machine);
    const std::string note = SoftwareNote(machine.renderer, machine.vendor);
    if (!note.empty()) {
        html += "<p class=\"note\">" + EscapeMarkup(note) + "</p>\n";
    }
    // The fps rows hold the plain variants and the kind variants together. This keeps the kinds
    // out of the first two plots, which compare the variants on the plain frame.
    const auto notKind = [&](const std::string& v) { return !report.IsKindVariant(v); };
    // Lets plain program and reference in beside their kinds, so each kind can be read against the
    // plain frame in the same plot.
    const auto kindOrPlain = [&](const std::string& v) {
        return report.IsKindVariant(v) || v == "program" || v == "reference";
    };
    html += "<h2>Frames per second against texture edge</h2>\n<p>The program, the reference and "
            "the reference's other variants with no key held, at each edge of the copied square "
            "in pixels. Higher is faster.</p>\n";
    html += LinePlotSvg({"plot-fps", "texture edge (pixels)", "frames per second",
                         report.SeriesOf("fps", notKind)});
    html += "<h2>Copy time against texture edge</h2>\n<p>Milliseconds the copy of the square "
            "into the texture takes, as each variant times it. Lower is faster.</p>\n";
    html += LinePlotSvg({"plot-copy", "texture edge (pixels)", "copy time (ms)",
                         report.SeriesOf("copy_ms", notKind)});
    html += "<h2>Every kind of frame against texture edge</h2>\n<p>The program and the "
            "reference drawing each kind of frame a user can ask for (a key held or "
            "switched). Higher is faster.</p>\n";
    html += LinePlotSvg({"plot-kinds-edge", "texture edge (pixels)", "frames per second",
                         report.SeriesOf("fps", kindOrPlain)});
    // The third member names the groups of bars; a point's x is an index into that list, not a
    // measured value.
    BarPlot kinds{"plot-kinds", "frames per second", report.kinds, {}};
    for (const std::string& measure : Distinct(
             report.rows, [](const BenchRow& r) { return r.measure; },
             [](const BenchRow& r) {
                 // Keeps the frame rates and drops other kind_* measures, such as the ratios,
                 // which would not fit the same axis. The length is tested before the subtraction,
                 // which would wrap round for a shorter name.
                 return IsKindMeasure(r.measure) && r.measure.size() > 4 &&
                        r.measure.compare(r.measure.size() - 4, 4, "_fps") == 0;
             })) {
        PlotSeries s;
        // The 9 is the five characters of the prefix plus the four of the ending: 16 characters
        // less 9 leave the 7 of the name.
        s.name = measure.substr(5, measure.size() - 9); // kind_program_fps: "program"
        for (size_t k = 0; k < report.kinds.size(); ++k) {
            const BenchRow* row = report.Find(measure, report.kinds[k], 0);
            // A kind without a figure is passed over, but k still counts it, so the bars after it
            // stay with their own kind.
            if (row != nullptr && row->numeric) {
                s.points.push_back({static_cast<double>(k), row->value});
            }
        }
        kinds.series.push_back(s);
    }
    html += "<h2>Every kind of frame</h2>\n<p>Frames per second of each kind, the median over "
            "the texture edges. Higher is faster.</p>\n" +
            BarPlotSvg(kinds);
    html += "<h2>The tables</h2>\n" + Tables(report);
    html += "<p>Written by frame_bench.exe from frame_bench.csv, in the same folder.</p>\n"
            "</body>\n</html>\n";
    return html;
}

} // namespace

// Looks for either kind of slash and keeps it: for "out/run.csv" it stands at 3, so the first four
// characters, "out/", are kept. With no slash at all npos + 1 wraps to 0, the folder is empty and
// the page goes to the current directory.
std::string ReportPagePath(const std::string& csvPath) {
    return csvPath.substr(0, csvPath.find_last_of("\\/") + 1) + "frame_bench.html";
}

// Reads the CSV, keeps the rows the page needs, builds the page and only then opens the output, so
// a CSV that cannot be read leaves an earlier page untouched. Both failures are reported on stderr
// and return false.
bool ReportPage(const std::string& csvPath, const MachineDescription& machine) {
    Report report;
    std::vector<BenchRow> rows;
    std::string why;
    if (!ReadBenchCsv(csvPath, &rows, &why)) {
        fprintf(stderr, "frame_bench: cannot read %s back for the report page: %s\n",
                csvPath.c_str(), why.c_str());
        return false;
    }
    for (const BenchRow& row : rows) {
        // Find matches by measure, variant and edge but does not look at the round, so rows of
        // other rounds must not get in or it could return one of them. The machine's details come
        // from the parameter instead.
        if (row.round == 0 && row.measure != "machine") {
            report.rows.push_back(row);
        }
    }
    // Must follow the filtering and precede Page, where IsKindVariant, the kinds table and the bar
    // plot all rely on this list.
    report.kinds = Distinct(
        report.rows, [](const BenchRow& r) { return r.variant; },
        [](const BenchRow& r) { return IsKindMeasure(r.measure); });
    const std::string path = ReportPagePath(csvPath);
    const std::string html = Page(report, machine);
    // Binary mode writes the line ends as they stand in the string; text mode on Windows would
    // turn each into two characters.
    FILE* out = fopen(path.c_str(), "wb");
    const bool written = out != nullptr && fwrite(html.data(), 1, html.size(), out) == html.size();
    // The order matters: fclose runs before written is looked at, so the file is closed even after
    // a short write. Its result counts too, since buffered bytes may fail to reach the disk only
    // then.
    if (out == nullptr || fclose(out) != 0 || !written) {
        fprintf(stderr, "frame_bench: cannot write %s\n", path.c_str());
        return false;
    }
    printf("The report with plots and tables, to open in a browser (double-click it):\n");
    printf("  %s\n", path.c_str());
    return true;
}
