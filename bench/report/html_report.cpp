// Writes the frame benchmark's report page.
#include "bench/report/html_report.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "bench/support/software_renderer.h"
#include "bench/measure/display_wait.h"
#include "bench/figures/answers.h"
#include "bench/csv/bench_csv.h"
#include "bench/report/output_files.h"
#include "bench/figures/round_figures.h"
#include "bench/stop/stop_rule.h"
#include "bench/report/svg_plot.h"
#include "bench/report/html_page.h"

using html_page::Cell;
using html_page::IsKindMeasure;
using html_page::MachineTable;
using html_page::NamesTable;
using html_page::Report;
using html_page::Tables;

namespace html_page {

// The comparison stops at the string's own length, so a measure shorter than the prefix, such as
// "fps", compares unequal instead of throwing, while "kind_ratio" passes. The kind table, its
// columns and report.kinds all rest on this prefix.
bool IsKindMeasure(const std::string& measure) {
    return measure.compare(0, 5, "kind_") == 0;
}

} // namespace html_page

namespace {

// PageTop puts this text unescaped into the page's style element. Its selectors rest on names
// written elsewhere: td.number comes from Cell, #names from NamesTable, #answers from Answers and
// .note from PageTop, so a renamed class or id has to change in both places.
const char style[] =
    "body { font-family: sans-serif; margin: 2em auto; max-width: 60em; color: #222; "
    "background: #fff; }\n"
    "table { border-collapse: collapse; margin: 0.5em 0 1.5em; }\n"
    "th, td { border: 1px solid #bbb; padding: 0.2em 0.6em; }\n"
    "th { text-align: left; }\n"
    "table { font-size: 0.9em; }\n"
    "summary { font-weight: bold; cursor: pointer; margin: 0.5em 0; }\n"
    "#answers li { margin: 0.4em 0; }\n"
    "#names th { white-space: nowrap; }\n"
    "caption { text-align: left; font-weight: bold; padding: 0.3em 0; }\n"
    "td.number { text-align: right; font-variant-numeric: tabular-nums; }\n"
    ".note { background: #fff4d6; border-left: 4px solid #e0a000; padding: 0.5em 1em; }\n"
    "svg.plot { display: block; margin: 0.5em 0 1.5em; }\n"
    "svg .background { fill: #fff; }\n"
    "svg .axis, svg .tick { stroke: #222; stroke-width: 1; }\n"
    "svg .grid { stroke: #ddd; stroke-width: 1; }\n"
    "svg text { font-family: sans-serif; font-size: 12px; fill: #222; }\n"
    "svg .axis-title { font-size: 13px; }\n";

// The answer on how the program compares with the reference, as the console gives it.
std::string ProgramAnswer(const Report& report) {
    const std::string answer = ProgramAgainstReference(report.figures);
    if (answer.empty()) {
        return "";
    }
    return "The program against the reference: " + answer + ". " + whichFigureAnswers;
}

// What the run aimed for, the rounds it made and why they ended.
std::string RunWords(const RunRecord& run) {
    // snprintf stops at the size of the buffer, so a long text would be cut rather than run past
    // the end. The sentence is left open after "and", and each return below closes it.
    char text[512];
    snprintf(text, sizeof text,
             "The run aimed for every headline figure within \xC2\xB1%.0f%% on two rounds in a "
             "row, after %d rounds at least, within %d rounds and %.0f seconds. It made %d %s in "
             "%.0f seconds, and ",
             surePercent, run.fewestRounds, run.mostRounds, run.budgetSeconds, run.rounds,
             run.rounds == 1 ? "round" : "rounds", run.seconds);
    std::string words = text;
    if (run.ended == "sure") {
        return words + "ended there, sure: every headline figure was within \xC2\xB1" +
               std::to_string(static_cast<int>(surePercent)) + "% on two rounds in a row.";
    }
    if (run.ended == "budget") {
        return words + "ended because another round would have gone past the time budget.";
    }
    if (run.ended == "rounds") {
        return words + "ended at the most rounds asked for.";
    }
    // Reached for an empty or unknown value of ended too, so the sentence begun above is closed
    // whatever the CSV holds.
    return words + "its end was not recorded.";
}

// Keeps trailing zeros, so both ends of an interval show the same number of decimals: 1.02 becomes
// "1.0200" and 0.98768 becomes "0.9877".
std::string Fixed4(double value) {
    char text[32];
    snprintf(text, sizeof text, "%.4f", value);
    return text;
}

// One row of the headline table: the figure, its estimate, interval and verdict, and whether it
// is within the stop rule's +-2% ("-" for a figure the rule does not weigh).
std::string HeadlineRow(const Report& report, const std::string& what, const Figure& f,
                        const std::string& within) {
    // The again_ratio row sets the reference against itself, where faster or slower would say
    // nothing, so a verdict other than Same or TooFew becomes "different". Other measures, and an
    // again_ratio judged Same or TooFew, keep the words of VerdictWords.
    const std::string verdict = f.measure == "again_ratio" && Judge(f.interval) != Verdict::Same &&
                                        Judge(f.interval) != Verdict::TooFew
                                    ? std::string("different")
                                    : VerdictWords(f.interval, f.measure);
    // The estimate is the text of the CSV row at edge 0, while the half width beside it and the
    // interval column come from f. Passing &f matters for the worst kind, whose interval allows
    // for the pick. A missing row makes Cell return an empty cell, so the columns stay in line.
    // The within text goes in unescaped, which holds while callers pass fixed words.
    return "<tr><th>" + EscapeMarkup(what) + "</th>" +
           Cell(report, report.Find(f.measure, f.variant, 0), &f) + "<td>" +
           (f.interval.sure ? EscapeMarkup(Fixed4(f.interval.low) + "-" + Fixed4(f.interval.high))
                            : std::string("too few rounds")) +
           "</td><td>" + EscapeMarkup(verdict) + "</td><td>" + within + "</td></tr>\n";
}

// The eleven headline figures and the run's check of itself, one row each with its verdict, then
// the rest of the answer on the program against the reference as the answers give it: the kind
// where it does worst, its interval allowing for the pick, and the copy time.
std::string HeadlineTable(const Report& report) {
    std::string rows;
    for (const Figure& f : report.figures) {
        if (!IsHeadline(f) && f.measure != "again_ratio") {
            continue;
        }
        // The last branch takes each headline figure whose measure is not kind_ratio and words it
        // as a way against glCopyTexImage2D; a new headline measure needs a branch of its own
        // here. HeadlineRow escapes the text, so it stays plain.
        const std::string what =
            f.measure == "kind_ratio"    ? "the program over the reference, " + f.variant
            : f.measure == "again_ratio" ? "the reference against itself (the run's check)"
                                         : f.variant + " over glCopyTexImage2D";
        rows += HeadlineRow(report, what, f, WithinSure(f) ? "yes" : "no");
    }
    // This comes before the two closing rows, so a run with neither headline figures nor the check
    // shows no table at all, even when it has a copy ratio.
    if (rows.empty()) {
        return "";
    }
    Figure worst;
    if (WorstKind(report.figures, &worst)) {
        rows += HeadlineRow(report,
                            "the program over the reference where it does worst, " + worst.variant +
                                " (its interval allowing for the pick)",
                            worst, "-");
    }
    // Edge 0 asks for the figure over the texture edges together; copy ratios at a single edge
    // belong to the folded tables.
    const Figure* copy = FindFigure(report.figures, "copy_ratio", "program", 0);
    if (copy != nullptr) {
        rows += HeadlineRow(report, "the program's copy time over the reference's", *copy, "-");
    }
    // The literal is split between the plus-minus sign and the 2 because a hex escape takes in all
    // the hex digits that follow it: joined, the 2 would be read as part of the escape.
    return "<table id=\"headline-figures\">\n<caption>The headline figures, each over the "
           "texture edges, the run's check of itself, and the rest of the answer on the program "
           "against the reference</caption>\n<tr><th>figure</th>"
           "<th>estimate</th><th>95% interval</th><th>verdict</th><th>within \xC2\xB1"
           "2%</th></tr>\n" +
           rows + "</table>\n";
}

// Builds the list in a fixed order and leaves out the items whose sentence is empty or whose row
// is absent; the renderer, headline and run items are written in each case. Driver strings and CSV
// text can hold markup characters, so they go through EscapeMarkup while the tags around them do
// not.
std::string Answers(const Report& report, const MachineDescription& machine) {
    constexpr int defaultEdge = 256;
    std::string html = "<section id=\"answers\">\n<h2>The answers</h2>\n<ul>\n";
    html += "<li>Drawn by <b>" + EscapeMarkup(machine.renderer) + "</b> (" +
            EscapeMarkup(machine.vendor) + ", OpenGL " + EscapeMarkup(machine.version) + ").";
    const std::string note = SoftwareNote(machine.renderer, machine.vendor);
    if (!note.empty()) {
        html += " " + EscapeMarkup(note);
    }
    html += "</li>\n";
    // Without this row the item is dropped, where MachineTable writes "not recorded" instead.
    const BenchRow* wait = report.Find("waits_for_display", "display", 0);
    if (wait != nullptr) {
        html += "<li id=\"display-wait\">Waits for the display: " + EscapeMarkup(wait->valueText) +
                "</li>\n";
    }
    const std::string program = ProgramAnswer(report);
    if (!program.empty()) {
        html += "<li id=\"program-answer\">" + EscapeMarkup(program) + "</li>\n";
    }
    if (!report.ways.empty()) {
        html +=
            "<li id=\"fastest-way\">" +
            EscapeMarkup(FastestPooledSentence(report.figures, report.ways, "\xC2\xB1")) + " " +
            EscapeMarkup(FastestWaySentence(report.figures, report.ways, defaultEdge, "\xC2\xB1")) +
            "</li>\n";
    }
    for (const std::string& sentence : EdgeDependenceSentences(report.figures)) {
        html += "<li class=\"edge-dependence\">" + EscapeMarkup(sentence) + "</li>\n";
    }
    const std::string again = AgainSentence(report.figures);
    if (!again.empty()) {
        html += "<li id=\"again\">" + EscapeMarkup(again) + "</li>\n";
    }
    // The item is left open here so that the advice on the budget, when there is some, joins the
    // same item; the closing tag comes with the start of the run item below.
    html += "<li id=\"headline\">" + EscapeMarkup(HeadlineSentence(report.figures));
    const std::string advice = BudgetAdvice(report.figures, report.run);
    if (!advice.empty()) {
        html += " " + EscapeMarkup(advice);
    }
    html += "</li>\n<li id=\"run\">" + EscapeMarkup(RunWords(report.run)) + "</li>\n";
    // This explanation is fixed text and does not follow the figures, so a change to how
    // intervals, ratios or means over the edges are computed has to be carried over by hand.
    html += "</ul>\n<p>How to read them: a round is one block of frames of each variant in "
            "turn. A frame rate or a time is the median over the rounds, and [low-high] its 95% "
            "interval, taken from the rounds' own order (the same data always give the same "
            "interval). A ratio is formed in each round from two blocks drawn one after the "
            "other, and given as the Hodges-Lehmann estimate of those ratios (the typical ratio: "
            "the median of every pairwise mean of their logarithms) with its signed-rank 95% "
            "interval (one drawn from the ranks of the ratios' distances from 1). A "
            "difference is called faster or slower only where the interval of the ratio leaves "
            "out 1; otherwise it is the same within this run's noise, and \xC2\xB1 says how wide "
            "that noise is. A figure over every texture edge takes, in each round, the geometric "
            "mean of the edges' figures (the mean of their logarithms).</p>\n</section>\n";
    return html;
}

// The variants named by the way rows, each with the suffix, in their order.
std::vector<std::string> WayVariants(const Report& report, bool alone) {
    // With alone set, the names turn into those of the variants that time the copy between
    // glFinish calls: "framebuffer" becomes "framebuffer-finish", but "reference" becomes plain
    // "finish". A name that has no figures does no harm, since SeriesOf drops a series without
    // points.
    std::vector<std::string> variants;
    for (const WayWords& way : report.ways) {
        variants.push_back(alone ? (way.variant == "reference" ? "finish" : way.variant + "-finish")
                                 : way.variant);
    }
    return variants;
}

// A chart under the question it answers, with the words that say how to read it.
std::string Chart(const std::string& question, const std::string& words, const std::string& svg) {
    // The svg text goes in as markup, so any text inside it must already be escaped; question and
    // words are plain text and are escaped here.
    return "<h2>" + EscapeMarkup(question) + "</h2>\n<p>" + EscapeMarkup(words) + "</p>\n" + svg;
}

// The page's head, its title, and the notes that come before the answers.
std::string PageTop(const Report& report, const MachineDescription& machine) {
    // Opens the html and body elements that Page closes at its end. The charset has to be stated
    // because the page holds the plus-minus sign as the two UTF-8 bytes C2 B1, which a single-byte
    // encoding would show as two characters.
    std::string html = "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\"/>\n"
                       "<title>Vellicor frame benchmark, " +
                       EscapeMarkup(machine.date) + "</title>\n<style>\n" + style +
                       "</style>\n</head>\n<body>\n<h1>Vellicor frame benchmark</h1>\n";
    html += "<p>Run started " + EscapeMarkup(machine.date) +
            " (local time). The program is vellicor.exe's own drawing code; the reference does "
            "the same drawing written out plainly, as a yardstick.</p>\n";
    for (const BenchRow& r : report.rows) {
        if (r.measure == "display_cap") {
            html += "<p class=\"note\" id=\"display-cap\">" +
                    EscapeMarkup(CapWarning(r.variant, static_cast<int>(r.value))) + "</p>\n";
        }
    }
    const std::string tooFew = TooFewSentence(report.run);
    // A quick run is tested first, so it gets its own note and not the plain one as well; the two
    // share the id too-few.
    if (report.run.quick) {
        html += "<p class=\"note\" id=\"too-few\">A --quick run: " + EscapeMarkup(tooFew) +
                " The page shows that everything runs, but its figures mean nothing.</p>\n";
    } else if (!tooFew.empty()) {
        html += "<p class=\"note\" id=\"too-few\">" + EscapeMarkup(tooFew) + "</p>\n";
    }
    if (AgainDiffers(report.figures)) {
        html += "<p class=\"note\" id=\"again-differs\">" +
                EscapeMarkup(AgainSentence(report.figures)) + "</p>\n";
    }
    return html;
}

// The charts of the ways of copying: frame rates, the copy alone, and the copy on the card.
std::string WayCharts(const Report& report) {
    std::string html;
    html += Chart("Which way of copying is fastest?",
                  "Frames per second of the reference's plain frame with each way of bringing the "
                  "picture into the texture, at each edge of the copied square in pixels; each "
                  "point with its 95% interval. Higher is faster.",
                  LinePlotSvg({"plot-ways", "texture edge (pixels)", "frames per second",
                               report.SeriesOf("fps", WayVariants(report, false))}));
    html += Chart("What does the copy alone cost?",
                  "Milliseconds of each way's copy with glFinish before and after it: the copy "
                  "alone. Lower is faster. The framebuffer way (framebuffer-finish, along the "
                  "bottom) copies nothing: it draws the globe straight into the texture, and its "
                  "time is only the switch back to the window.",
                  LinePlotSvg({"plot-copy-alone", "texture edge (pixels)", "copy alone (ms)",
                               report.SeriesOf("copy_ms", WayVariants(report, true))}));
    // Taken out before the chart because an empty list has a meaning: SeriesOf leaves out variants
    // without points, so nothing here means that no way has a gpu_copy_ms figure at an edge.
    const std::vector<PlotSeries> onCard =
        report.SeriesOf("gpu_copy_ms", WayVariants(report, false));
    if (!onCard.empty()) {
        html += Chart("What does the copy cost the card?",
                      "Milliseconds each way's copy takes on the graphics card's own clock (timer "
                      "queries): the copy's own work, without the waiting the processor's clock "
                      "sees; each point with its 95% interval. Lower is faster.",
                      LinePlotSvg({"plot-gpu-copy", "texture edge (pixels)",
                                   "copy time on the card (ms)", onCard}));
    } else {
        // The skipped row for this measure carries gpu_copy_ms in its variant column and the
        // reason in its text, so the lookup passes the measure's name as a variant.
        const BenchRow* skipped = report.Find("skipped", "gpu_copy_ms", 0);
        html += "<h2>What does the copy cost the card?</h2>\n<p id=\"gpu-copy-skipped\">Not "
                "measured: " +
                EscapeMarkup(skipped != nullptr ? skipped->valueText : "no figures") + ".</p>\n";
    }
    return html;
}

// The charts of the program against the reference: the plain frame, and every kind.
std::string ProgramCharts(const Report& report) {
    std::string html;
    std::string programWords = "Frames per second of the program and of the reference, plain "
                               "frame, with their 95% intervals. Higher is faster.";
    // Edge 256 is written out again in the sentence below, so the two have to change together.
    const Figure* empty = FindFigure(report.figures, "fps", "empty", 256);
    if (empty != nullptr) {
        programWords += " The empty frame, which only clears and swaps, reached " +
                        WithInterval(empty->interval, 0) +
                        " frames a second at edge 256: the most any frame can reach here, left "
                        "out of the chart so that it does not set the axis.";
    }
    html += Chart("Does the program keep up with the reference?", programWords,
                  LinePlotSvg({"plot-program", "texture edge (pixels)", "frames per second",
                               report.SeriesOf("fps", {"program", "reference"})}));
    BarPlot kinds{"plot-kinds", "frames per second", report.kinds, {}};
    for (const char* side : {"program", "reference"}) {
        PlotSeries s;
        s.name = side;
        // A kind without a figure is passed over, but k still counts it, so the later bars keep to
        // their own labels: with the second of three kinds missing, the points are at 0 and 2.
        for (size_t k = 0; k < report.kinds.size(); ++k) {
            const Figure* f = FindFigure(report.figures, std::string("kind_") + side + "_fps",
                                         report.kinds[k], 0);
            if (f != nullptr) {
                s.points.push_back({static_cast<double>(k), f->interval.median});
                s.ranges.push_back({f->interval.low, f->interval.high});
            }
        }
        // Pushed even when it has no points, unlike in SeriesOf, so the plot gets the program and
        // then the reference in each case.
        kinds.series.push_back(s);
    }
    html += Chart("Every kind of frame",
                  "Frames per second of each kind a user can ask for (a key held or switched), "
                  "drawn by the program and by the reference: in each round the geometric mean of "
                  "the texture edges' figures, then the median over the rounds, with its 95% "
                  "interval as a whisker. Higher is faster. " +
                      std::string(helpPanelWords),
                  BarPlotSvg(kinds));
    return html;
}

// PageTop has to come first and the footer last, as they open and close the document. The parts
// between are whole sections that read the same Report and do not change it, so their order is
// only the reading order.
std::string Page(const Report& report, const std::string& csvNamed,
                 const MachineDescription& machine) {
    std::string html = PageTop(report, machine);
    html += Answers(report, machine);
    html += HeadlineTable(report);
    html += NamesTable(report);
    html += WayCharts(report);
    html += ProgramCharts(report);
    html += "<h2>The machine</h2>\n" + MachineTable(machine, report);
    html += "<h2>The tables</h2>\n<p>Every figure of the CSV, each table folded: click its "
            "caption.</p>\n" +
            Tables(report);
    html += "<p>Written by frame_bench.exe from the figures in " + EscapeMarkup(csvNamed) +
            ", beside this page.</p>\n</body>\n</html>\n";
    return html;
}

} // namespace

std::string ReportPagePath(const std::string& csvPath) {
    return WithExtension(csvPath, ".html");
}

// Reads the CSV back, sorts its rows into a Report and has Page turn that into markup. The
// caller's string is assigned only at the end, so a failed read leaves it as it was.
bool ReportPageHtml(const std::string& csvPath, const std::string& csvNamed,
                    const MachineDescription& machine, std::string* html) {
    Report report;
    std::vector<BenchRow> rows;
    std::string why;
    if (!ReadBenchCsv(csvPath, &rows, &why)) {
        fprintf(stderr, "frame_bench: cannot read %s back for the report page: %s\n",
                csvPath.c_str(), why.c_str());
        return false;
    }
    // The machine, variant and way rows go to lists of their own, whatever their round, and so
    // stay out of report.rows. Of the others only round 0 is kept; the rows of single rounds are
    // passed over here but remain in rows for the calls below.
    for (const BenchRow& row : rows) {
        if (row.measure == "machine") {
            report.machine.push_back({row.variant, row.valueText});
        } else if (row.measure == "variant") {
            report.names.push_back({row.variant, row.valueText});
        } else if (row.measure == "way") {
            report.ways.push_back({row.variant, row.valueText});
        } else if (row.round == 0) {
            report.rows.push_back(row);
        }
    }
    // Both calls get the full list rather than report.rows, as the figures take in the rows of the
    // single rounds as well.
    report.figures = FiguresOfRows(rows);
    report.run = RunOfRows(rows);
    // Has to follow the loop, since it reads report.rows. One kind can appear under several kind_
    // measures, so the variants are reduced to one entry each for the table's rows and the bars.
    report.kinds = Distinct(
        report.rows, [](const BenchRow& r) { return r.variant; },
        [](const BenchRow& r) { return IsKindMeasure(r.measure); });
    *html = Page(report, csvNamed, machine);
    return true;
}
