// The report page's tables of the figures, the machine and the variants' names.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "bench/csv/bench_csv.h"
#include "bench/figures/answers.h"
#include "bench/figures/round_figures.h"
#include "bench/measure/display_wait.h"
#include "bench/report/html_page.h"
#include "bench/report/output_files.h"
#include "bench/report/svg_plot.h"
#include "bench/stop/stop_rule.h"
#include "bench/support/machine_description.h"
#include "bench/support/software_renderer.h"

using html_page::Cell;
using html_page::IsKindMeasure;
using html_page::Report;

namespace {

// A table of rows by columns, folded under its caption; at(row, column) finds the figure or null.
template <typename At>
std::string Table(const std::string& caption, const std::string& corner,
                  const std::vector<std::string>& rowNames, const std::vector<std::string>& columns,
                  const std::vector<std::string>& columnWords, const Report& report, At at) {
    // The row names serve both as heading cells and as the keys given to at. The columns are keys
    // and columnWords the headings shown for them, so these two lists must run in the same order
    // and have the same length. When at gives null, Cell writes an empty cell and the row keeps
    // its width. A details element starts closed, so just the caption shows until it is clicked.
    std::string html = "<details>\n<summary>" + EscapeMarkup(caption) + "</summary>\n<table>\n" +
                       "<tr><th>" + EscapeMarkup(corner) + "</th>";
    for (const std::string& c : columnWords) {
        html += "<th>" + EscapeMarkup(c) + "</th>";
    }
    html += "</tr>\n";
    for (const std::string& r : rowNames) {
        html += "<tr><th>" + EscapeMarkup(r) + "</th>";
        for (const std::string& c : columns) {
            html += Cell(report, at(r, c));
        }
        html += "</tr>\n";
    }
    return html + "</table>\n</details>\n";
}

// What each measure of the CSV is, for the tables' captions and headers.
struct MeasureWords {
    const char* measure;
    const char* words;
};

// The kind_ entries are short because they head the columns of one table, while the words of a
// per-edge measure open a caption. The key copy_ratio_all is asked for by OtherTables in place of
// copy_ratio. Entries that OtherTables uses must differ in their words, as it finds the measure
// back from them.
const MeasureWords measureWords[] = {
    {"fps", "Frames per second: higher is faster"},
    {"frame_ms", "Milliseconds a frame takes: lower is faster"},
    {"copy_ms", "Milliseconds the copy into the texture takes, as each variant times it: lower "
                "is faster"},
    {"gpu_copy_ms", "Milliseconds the copy takes on the graphics card's own clock (timer "
                    "queries): lower is faster"},
    {"fps_ratio", "The program's frame rate over the reference's, for each kind of frame: above 1 "
                  "the program is faster"},
    {"way_fps_ratio", "Each way's frame rate over glCopyTexImage2D's drawn beside it: above 1 the "
                      "way is faster"},
    {"copy_ratio", "The program's copy time over the reference's: near 1 both time the same work"},
    {"kind_program_fps", "program, frames per second"},
    {"kind_reference_fps", "reference, frames per second"},
    {"kind_ratio", "program over reference"},
    {"kind_worst_edge_ratio", "program over reference at its worst edge (the lowest of the edges' "
                              "ratios, its interval allowing for that pick)"},
    {"kind_of_plain", "program over its own plain frame"},
    {"swap_interval", "Swap interval each context read back (0: no wait for the display)"},
    {"refresh_hz", "The display's refresh rate in Hz (0: the system does not say)"},
    {"waits_for_display", "Whether the frames wait for the display"},
    {"startup_ms", "Milliseconds from the start of the process to its first frame shown"},
    {"rebuild_ms", "Milliseconds to rebuild the window and its scene, as F1 does, to the first "
                   "frame shown"},
    {"rows_ms", "Milliseconds the three rows of figures cost the reference a frame"},
    {"copy_ratio_all", "The program's copy time over the reference's, over the edges"},
    {"new_per_frame", "Heap allocations (operator new) per frame"},
    {"malloc_per_frame", "Heap allocations (malloc, calloc, realloc) per frame"},
};

// A measure without an entry comes back as its own name, so a new one still gets a caption before
// words are added for it.
std::string WordsFor(const std::string& measure) {
    for (const MeasureWords& m : measureWords) {
        if (measure == m.measure) {
            return m.words;
        }
    }
    return measure;
}

// The rows shown as lists, warnings or tables of their own rather than in the tables by measure.
bool IsListed(const BenchRow& row) {
    // The way_fps_ratio rows are held back only at edge 0; at a real edge they still get their
    // table from EdgeTables, which does not ask this function. Of the rest, run goes to
    // MachineTable, display_cap to the notes at the page's top, and skipped and failed to the
    // lists in OtherTables.
    return row.measure == "skipped" || row.measure == "failed" || row.measure == "display_cap" ||
           row.measure == "run" || row.measure == "again_ratio" ||
           (row.measure == "way_fps_ratio" && row.edge == 0);
}

// The items of a list of the rows of one measure, "variant: text".
std::string Items(const std::vector<BenchRow>& rows, const std::string& measure) {
    // Stays empty when no row matches, which OtherTables uses to leave out the list and the
    // sentence before it.
    std::string items;
    for (const BenchRow& r : rows) {
        if (r.measure == measure) {
            items +=
                "<li>" + EscapeMarkup(r.variant) + ": " + EscapeMarkup(r.valueText) + "</li>\n";
        }
    }
    return items;
}

// The per-edge measures: a table each, a row per variant, a column per edge.
std::string EdgeTables(const Report& report) {
    const std::vector<BenchRow>& rows = report.rows;
    std::string html;
    // Edge 0 marks a row that belongs to no single edge, so it is kept out here and left to the
    // kind table or the other tables. A measure with both sorts of row, as copy_ratio can have,
    // therefore appears in two places, each with its own part of the rows.
    for (const std::string& measure : Distinct(
             rows, [](const BenchRow& r) { return r.measure; },
             [](const BenchRow& r) { return r.edge > 0; })) {
        // Captures measure by reference, which holds because it is used within the same turn of
        // the loop. Rows and columns are both picked with it, so a variant or an edge that lacks
        // this measure adds no empty line.
        const auto ofMeasure = [&](const BenchRow& r) {
            return r.measure == measure && r.edge > 0;
        };
        // Table works with strings as keys, so the edge is turned into text here and back into a
        // number in the lookup: 256 becomes "256" and strtol gives 256 again.
        const std::vector<std::string> edges = Distinct(
            rows, [](const BenchRow& r) { return std::to_string(r.edge); }, ofMeasure);
        html +=
            Table(WordsFor(measure) + ", by texture edge (" +
                      (IsPairedRatio(measure) ? "the Hodges-Lehmann estimate over the rounds, "
                                                "the typical ratio"
                                              : "median over the rounds") +
                      ", \xC2\xB1 half its 95% interval)",
                  "variant, by texture edge",
                  Distinct(
                      rows, [](const BenchRow& r) { return r.variant; }, ofMeasure),
                  edges, edges, report, [&](const std::string& variant, const std::string& edge) {
                      return report.Find(measure, variant,
                                         static_cast<int>(strtol(edge.c_str(), nullptr, 10)));
                  });
    }
    return html;
}

// The kinds of frame: a row per kind, a column per kind_* measure, and each kind's verdict.
std::string KindTable(const Report& report) {
    const std::vector<BenchRow>& rows = report.rows;
    std::string html;
    const std::vector<std::string> kindMeasures = Distinct(
        rows, [](const BenchRow& r) { return r.measure; },
        [](const BenchRow& r) { return IsKindMeasure(r.measure); });
    if (!kindMeasures.empty()) {
        // Filled in the order of kindMeasures, one heading for each, as Table pairs the two by
        // position.
        std::vector<std::string> words;
        for (const std::string& m : kindMeasures) {
            words.push_back(WordsFor(m));
        }
        html += Table("Every kind of frame over every texture edge: in each round the geometric "
                      "mean of the edges' figures, then the median over the rounds, or for a "
                      "ratio the Hodges-Lehmann estimate; a ratio is the program's frame rate over "
                      "the "
                      "reference's, above 1 when the program is faster",
                      "kind of frame", report.kinds, kindMeasures, words, report,
                      [&](const std::string& kind, const std::string& measure) {
                          // Table passes the row first and the column second, here the kind and
                          // the measure, while Find wants the measure first. The kind is the
                          // variant of these rows, and edge 0 their figure over the edges.
                          return report.Find(measure, kind, 0);
                      });
        std::string verdicts;
        for (const std::string& kind : report.kinds) {
            // The verdict is taken from the interval in report.figures, not from the CSV row. A
            // kind without that figure is passed over.
            const Figure* ratio = FindFigure(report.figures, "kind_ratio", kind, 0);
            if (ratio != nullptr) {
                verdicts += (verdicts.empty() ? "" : "; ") + kind + " " +
                            VerdictWords(ratio->interval, ratio->measure);
            }
        }
        if (!verdicts.empty()) {
            html += "<p id=\"kind-verdicts\">The program over the reference, each kind's verdict "
                    "at 95% on its own: " +
                    EscapeMarkup(verdicts) + ". " + EscapeMarkup(helpPanelWords) + "</p>\n";
        }
    }
    return html;
}

// The variants that did not run, each with its reason, then the rest: a row per measure, a
// column per variant.
std::string OtherTables(const Report& report) {
    const std::vector<BenchRow>& rows = report.rows;
    std::string html;
    const std::string failed = Items(rows, "failed");
    if (!failed.empty()) {
        html += "<p>Failed on this card, so not timed and never named fastest:</p>\n"
                "<ul id=\"failed\">\n" +
                failed + "</ul>\n";
    }
    const std::string skipped = Items(rows, "skipped");
    if (!skipped.empty()) {
        html += "<p>Not measured, for want of what they need:</p>\n<ul id=\"skipped\">\n" +
                skipped + "</ul>\n";
    }
    // The rest: a row per measure, a column per variant.
    const auto other = [](const BenchRow& r) {
        return r.edge == 0 && !IsKindMeasure(r.measure) && !IsListed(r) && r.measure != "variant" &&
               r.measure != "way";
    };
    const std::vector<std::string> measures = Distinct(
        rows, [](const BenchRow& r) { return r.measure; }, other);
    if (!measures.empty()) {
        // Runs in step with measures: named[i] heads the row of measures[i]. These rows are at
        // edge 0, so copy_ratio takes the words for the figure over the edges.
        std::vector<std::string> named;
        for (const std::string& m : measures) {
            named.push_back(m == "copy_ratio" ? WordsFor("copy_ratio_all") : WordsFor(m));
        }
        const std::vector<std::string> variants = Distinct(
            rows, [](const BenchRow& r) { return r.variant; }, other);
        html +=
            Table("The display wait, start-up, rebuild, the statistics rows and heap allocations",
                  "measure", named, variants, variants, report,
                  [&](const std::string& words, const std::string& variant) {
                      // Table hands back the words in the row's heading, not the measure, so their
                      // place in named leads to the measure. The words come from named itself, so
                      // the search finds them and i stays within measures. If two measures had the
                      // same words, both rows would show the figures of the first.
                      const size_t i = static_cast<size_t>(
                          std::find(named.begin(), named.end(), words) - named.begin());
                      return report.Find(measures[i], variant, 0);
                  });
    }
    return html;
}

} // namespace

namespace html_page {

// A figure's cell: its value as the CSV writes it, and its interval's half width beside it (of
// shown where given, such as a pick's wider interval), none beside a value that reads 0.
std::string Cell(const Report& report, const BenchRow* row, const Figure* shown) {
    // Lets callers pass on the result of Find unchecked: a combination that was not measured keeps
    // its place in the row as an empty cell.
    if (row == nullptr) {
        return "<td></td>";
    }
    if (!row->numeric) {
        return "<td>" + EscapeMarkup(row->valueText) + "</td>";
    }
    // A figure given by the caller goes before the lookup: its interval may differ from the stored
    // one, while the printed value still comes from the row. The lookup itself may find nothing,
    // and the number then stands alone.
    const Figure* f = shown != nullptr
                          ? shown
                          : FindFigure(report.figures, row->measure, row->variant, row->edge);
    std::string spread;
    if (f != nullptr && f->interval.sure && !PrintsAsZero(row->valueText)) {
        spread = " <small>" + EscapeMarkup(NoiseText(f->interval, "\xC2\xB1")) + "</small>";
    }
    return "<td class=\"number\">" + EscapeMarkup(row->valueText) + spread + "</td>";
}

std::string Tables(const Report& report) {
    return EdgeTables(report) + KindTable(report) + OtherTables(report);
}

// Writes two tables from two sources: the first from m, save for the display wait, which is a row
// of the CSV, and the second from the run rows read back from the CSV.
std::string MachineTable(const MachineDescription& m, const Report& report) {
    const std::string screen =
        std::to_string(m.screenWidth) + " x " + std::to_string(m.screenHeight);
    const BenchRow* wait = report.Find("waits_for_display", "display", 0);
    const std::pair<const char*, std::string> lines[] = {
        {"GL renderer", m.renderer},
        {"GL vendor", m.vendor},
        {"GL version", m.version},
        {"Windows", m.windows},
        {"screen", screen},
        {"waits for the display", wait != nullptr ? wait->valueText : "not recorded"},
        {"run started", m.date}};
    std::string html = "<table id=\"machine\">\n";
    for (const auto& line : lines) {
        html += "<tr><th>" + EscapeMarkup(line.first) + "</th><td>" + EscapeMarkup(line.second) +
                "</td></tr>\n";
    }
    html += "</table>\n";
    // The run's own rows as the CSV has them.
    const std::pair<const char*, const char*> run[] = {
        {"rounds", "rounds made"},
        {"seconds", "seconds the rounds took"},
        {"budget_seconds", "time budget in seconds (--seconds)"},
        {"fewest_rounds", "fewest rounds before the intervals may end it"},
        {"most_rounds", "most rounds (--rounds)"},
        {"ended", "why the rounds ended (sure: every headline figure within \xC2\xB1"
                  "2%)"},
        {"quick", "a --quick run"}};
    std::string runRows;
    // The first of each pair is the variant column of a run row, the second the words shown. A row
    // that the CSV lacks is passed over, and the order of the table is that of this list, not of
    // the CSV.
    for (const auto& r : run) {
        const BenchRow* row = report.Find("run", r.first, 0);
        if (row != nullptr) {
            // The key is made a std::string because two char pointers would be compared by
            // address, not by content. The value of this row is shown as a word: 1 gives "yes" and
            // 0 gives "no".
            const bool yesNo = std::string(r.first) == "quick";
            runRows += "<tr><th>" + EscapeMarkup(r.second) + "</th><td>" +
                       EscapeMarkup(yesNo ? (row->value != 0.0 ? "yes" : "no") : row->valueText) +
                       "</td></tr>\n";
        }
    }
    if (!runRows.empty()) {
        html += "<table id=\"run-table\">\n" + runRows + "</table>\n";
    }
    return html;
}

// Lists the names in the order of the CSV's variant rows. The heading and the column titles are
// written even when there are no names.
std::string NamesTable(const Report& report) {
    std::string html = "<h2>What the names mean</h2>\n<table id=\"names\">\n<tr><th>name</th>"
                       "<th>what it draws</th></tr>\n";
    for (const auto& name : report.names) {
        html += "<tr><th>" + EscapeMarkup(name.first) + "</th><td>" + EscapeMarkup(name.second) +
                "</td></tr>\n";
    }
    return html + "</table>\n";
}

} // namespace html_page
