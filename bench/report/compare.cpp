/*
 * Sets two benchmark runs side by side and says for each shared figure whether it changed beyond
 * the noise. CompareRuns must come first: it reads both CSV files, pairs their figures by measure,
 * variant and edge, and fills the Comparison with the change of B over A and a verdict.
 * ComparisonText and ComparisonPage then only read that Comparison, the first for a short console
 * table of headline figures, the second for an HTML page with every figure. Both take their words
 * from VerdictWord, which also feeds the tally, so the counts and the rows agree.
 */
#include "bench/report/compare.h"

#include <cstdio>

#include "bench/report/answers.h"
#include "bench/report/svg_plot.h"

namespace {

// The length is tested first because the subtraction is unsigned and would wrap around for a text
// shorter than the ending.
bool EndsWith(const std::string& text, const std::string& end) {
    return text.size() >= end.size() &&
           text.compare(text.size() - end.size(), end.size(), end) == 0;
}

// Whether a rise is a speed-up (+1), a slow-down (-1), or neither (0: a ratio).
int SpeedSense(const std::string& measure) {
    // The plain "fps" has no underscore and needs a test of its own. "kind_program_fps" gives 1
    // and "copy_ms" gives -1, while "fps_ratio" ends in neither and gives 0. A new measure gets
    // its sense from its ending alone.
    if (measure == "fps" || EndsWith(measure, "_fps")) {
        return 1;
    }
    return EndsWith(measure, "_ms") ? -1 : 0;
}

// The figures the console shows: every kind over the edges, and at the default edge the program,
// the reference and each way of copying.
bool Headline(const ComparedFigure& f) {
    // The same edge stands in bench_tables.cpp as index 8 and in the page's text below, so a new
    // default has to be set in all three.
    constexpr int defaultEdge = 256;
    if (f.edge == 0) {
        return f.measure == "kind_program_fps" || f.measure == "kind_reference_fps" ||
               f.measure == "kind_ratio" || f.measure == "copy_ratio";
    }
    return f.edge == defaultEdge &&
           (f.measure == "way_fps_ratio" || ((f.measure == "fps" || f.measure == "copy_ms") &&
                                             (f.variant == "program" || f.variant == "reference")));
}

// What a measure is called in each output; the key has to match the CSV's measure column letter
// for letter.
struct MeasureName {
    const char* measure;
    const char* shortName; // for the console
    const char* words;     // for the page
};
// A measure without an entry, such as gpu_copy_ms, is still compared, and Label then shows it
// under its raw name.
const MeasureName measureNames[] = {
    {"fps", "fps", "frames per second"},
    {"copy_ms", "copy ms", "copy time, ms"},
    {"fps_ratio", "prog/ref fps", "frame rate over the reference's"},
    {"way_fps_ratio", "fps/ref", "frame rate over glCopyTexImage2D's"},
    {"copy_ratio", "prog/ref copy", "copy time over the reference's"},
    {"kind_program_fps", "program fps", "program's frames per second, over the edges"},
    {"kind_reference_fps", "reference fps", "reference's frames per second, over the edges"},
    {"kind_ratio", "prog/ref fps", "program's frame rate over the reference's, over the edges"},
    {"kind_of_plain", "of plain", "program's frame rate over its plain frame's, over the edges"},
    {"rows_ms", "rows ms", "statistics rows' cost, ms"},
};

// The result points into the static table, so it stays valid and nobody frees it; null means that
// the measure has no entry.
const MeasureName* NameOf(const std::string& measure) {
    for (const MeasureName& m : measureNames) {
        if (measure == m.measure) {
            return &m;
        }
    }
    return nullptr;
}

// "plain program fps", "reference fps @256": the figure in a few words.
std::string Label(const ComparedFigure& f, bool inWords) {
    // Edge 0 means over all edges and adds nothing: "plain program fps" has no edge, while the
    // reference's rate at 256 becomes "reference fps @256", or "reference frames per second, edge
    // 256" in words.
    const MeasureName* name = NameOf(f.measure);
    std::string label = f.variant + " " +
                        (name == nullptr ? f.measure
                         : inWords       ? name->words
                                         : name->shortName);
    if (f.edge > 0) {
        label += (inWords ? ", edge " : " @") + std::to_string(f.edge);
    }
    return label;
}

std::string Fixed(double value) {
    char text[32];
    // Fewer decimals for larger values keep the text within the console's 7 characters: 512.34
    // gives "512.3", 2.1 gives "2.100" and 0.0123 gives "0.0123".
    snprintf(text, sizeof text, value >= 100.0 ? "%.1f" : value >= 1.0 ? "%.3f" : "%.4f", value);
    return text;
}

// Decimals that keep about four significant digits.
int DecimalsFor(double value) {
    // For instance 512.3, 16.67, 2.100 and 0.5000. The page picks this from the median, and the
    // ends of the interval are then written with the same number of decimals.
    return value >= 100.0 ? 1 : value >= 10.0 ? 2 : value >= 1.0 ? 3 : 4;
}

// The median and its interval, or the median alone where there is none (the verdict then says
// "?"), kept short so that the table's columns fit beside each other.
std::string Figures(const Interval& interval, int decimals) {
    // Where the interval is not sure, its low and high are left out, so that no range is shown
    // that the rounds do not support.
    if (interval.sure) {
        return WithInterval(interval, decimals);
    }
    char text[32];
    snprintf(text, sizeof text, "%.*f", decimals, interval.median);
    return text;
}

// Each compared figure adds to exactly one of these. Higher and lower are for measures without a
// sense of speed, the ratios.
struct Tally {
    int faster = 0, slower = 0, same = 0, tooFew = 0, higher = 0, lower = 0;
};

Tally Count(const Comparison& c) {
    Tally t;
    for (const ComparedFigure& f : c.figures) {
        // Held as a std::string so that == compares the letters; on the bare pointers it would
        // compare addresses. Each comparison then adds 1 or 0.
        const std::string word = VerdictWord(f);
        t.faster += word == "faster";
        t.slower += word == "slower";
        t.higher += word == "higher";
        t.lower += word == "lower";
        t.same += word == "~";
        t.tooFew += word == "?";
    }
    return t;
}

// The counts add up to the number of figures at the start, since VerdictWord has no other words
// than those Count knows.
std::string TallyText(const Comparison& c) {
    const Tally t = Count(c);
    return std::to_string(c.figures.size()) + " figures in both runs: " + std::to_string(t.faster) +
           " faster in B, " + std::to_string(t.slower) + " slower, " +
           std::to_string(t.higher + t.lower) + " ratios higher or lower, " +
           std::to_string(t.same) + " no change beyond the noise (~), " + std::to_string(t.tooFew) +
           " with too few rounds to tell (?).";
}

// A key that the run lacks gives an empty text, so a row that only the other file has still gets a
// cell, an empty one.
std::string MachineValue(const RunFile& run, const std::string& key) {
    for (const auto& m : run.machine) {
        if (m.first == key) {
            return m.second;
        }
    }
    return "";
}

// The text in lines of at most 79 columns, broken at spaces.
std::string Wrapped(const std::string& text) {
    constexpr size_t columns = 79;
    std::string out;
    std::string line;
    size_t start = 0;
    // With <=, an empty text still passes once and comes back as a single line end. A word longer
    // than the columns stays whole on a line of its own.
    while (start <= text.size()) {
        size_t end = text.find(' ', start);
        end = end == std::string::npos ? text.size() : end;
        const std::string word = text.substr(start, end - start);
        if (!line.empty() && line.size() + 1 + word.size() > columns) {
            out += line + "\n";
            line = word;
        } else {
            line += (line.empty() ? "" : " ") + word;
        }
        start = end + 1;
    }
    return out + line + "\n";
}

} // namespace

// Turns the direction of a change into a judgement by the measure's sense: a higher fps is
// "faster", a higher copy_ms "slower", and a higher kind_ratio just "higher". ComparisonPage uses
// the words "faster" and "slower" as CSS classes as well, so renaming one here means renaming it
// there and in Count.
const char* VerdictWord(const ComparedFigure& f) {
    const int sense = SpeedSense(f.measure);
    switch (f.verdict) {
    case Verdict::Higher:
        return sense > 0 ? "faster" : sense < 0 ? "slower" : "higher";
    case Verdict::Lower:
        return sense > 0 ? "slower" : sense < 0 ? "faster" : "lower";
    case Verdict::Same:
        return "~";
    case Verdict::TooFew:
        break;
    }
    return "?";
}

// Appends to the comparison without clearing it, so it has to be empty on entry. After a false
// return it may be partly filled, for instance with A's path and machine when B could not be read,
// and only *why is of use.
bool CompareRuns(const std::string& pathA, const std::string& pathB, Comparison* comparison,
                 std::string* why) {
    // Index 0 is A and index 1 is B in all three arrays, so one loop reads both files and stops at
    // the first that fails.
    std::vector<BenchRow> rows[2];
    RunFile* runs[2] = {&comparison->a, &comparison->b};
    const std::string paths[2] = {pathA, pathB};
    for (int i = 0; i < 2; ++i) {
        std::string reason;
        if (!ReadBenchCsv(paths[i], &rows[i], &reason)) {
            *why = paths[i] + ": " + reason;
            return false;
        }
        runs[i]->path = paths[i];
        for (const BenchRow& row : rows[i]) {
            // In a machine row the variant column holds the key, such as "renderer", and the value
            // column its text.
            if (row.measure == "machine") {
                runs[i]->machine.push_back({row.variant, row.valueText});
            }
        }
    }
    const std::vector<Figure> before = FiguresOfRows(rows[0]);
    const std::vector<Figure> after = FiguresOfRows(rows[1]);
    // A's order decides the order of the output, and a figure that only one of the runs holds is
    // left out.
    for (const Figure& a : before) {
        const Figure* b = FindFigure(after, a.measure, a.variant, a.edge);
        // A figure without rows for its rounds has only its median, which gives no spread to judge
        // a change by. The null test has to stand before b is used.
        if (!a.roundRows || b == nullptr || !b->roundRows) {
            continue;
        }
        ComparedFigure f;
        f.measure = a.measure;
        f.variant = a.variant;
        f.edge = a.edge;
        f.before = a.interval;
        f.after = b->interval;
        // Works on the rounds and not on the two medians: 3 rounds in each run give 9 ratios of B
        // to A. The order of the arguments sets the direction, so swapping them would turn every
        // verdict round.
        f.change = ChangeBetweenRuns(a.rounds, b->rounds);
        f.verdict = Judge(f.change);
        comparison->figures.push_back(f);
    }
    // Two readable files can still have nothing in common; that counts as a failure, so no empty
    // table is presented as a result.
    if (comparison->figures.empty()) {
        *why = pathA + " and " + pathB + " share no figure measured in rounds";
        return false;
    }
    return true;
}

std::string ComparisonText(const Comparison& c) {
    std::string text;
    for (const RunFile* run : {&c.a, &c.b}) {
        text += std::string(run == &c.a ? "A: " : "B: ") + run->path + "\n   " +
                MachineValue(*run, "renderer") + ", " + MachineValue(*run, "date") + "\n";
    }
    text += Wrapped(TallyText(c));
    text += Wrapped("The change is B over A: the median of every ratio of a round of B to a round "
                    "of A, with its 95% interval; a verdict only where that interval excludes 1. "
                    "+-% is half a figure's own interval in percent of it.");
    char line[160];
    // The widths come to 71 with the spaces between them, and the longest verdict adds 6, so a row
    // takes 77 of the console's 80 columns. The rows below repeat this format and must change with
    // it.
    snprintf(line, sizeof line, "%-26s %12s %12s %17s %s\n", "figure", "A   +-%", "B   +-%",
             "change, B / A", "");
    text += line;
    for (const ComparedFigure& f : c.figures) {
        if (!Headline(f)) {
            continue;
        }
        // Cut to the width of its column, since printf pads a short label but does not shorten a
        // long one.
        const std::string label = Label(f, false).substr(0, 26);
        // Makes a cell of 7 + 1 + 4 = 12 characters, the width of columns A and B. The spread
        // starts as "?" and is replaced only where the interval is sure.
        const auto withSpread = [](const Interval& i) {
            char cell[32];
            char spread[8] = "?";
            if (i.sure) {
                snprintf(spread, sizeof spread, "%.0f", NoisePercent(i));
            }
            snprintf(cell, sizeof cell, "%7s %4s", Fixed(i.median).c_str(), spread);
            return std::string(cell);
        };
        const std::string before = withSpread(f.before);
        const std::string after = withSpread(f.after);
        char change[64];
        if (f.change.sure) {
            // Fills the 17 characters of its column exactly for values below 10, as in "1.023
            // [0.99-1.05]".
            snprintf(change, sizeof change, "%.3f [%.2f-%.2f]", f.change.median, f.change.low,
                     f.change.high);
        } else {
            snprintf(change, sizeof change, "%.3f", f.change.median);
        }
        snprintf(line, sizeof line, "%-26s %12s %12s %17s %s\n", label.c_str(), before.c_str(),
                 after.c_str(), change, VerdictWord(f));
        text += line;
    }
    return text;
}

std::string ComparisonPage(const Comparison& c) {
    // The styles stand inside the page and it has no script, so it can be kept or passed on as a
    // single file.
    std::string html =
        "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\"/>\n"
        "<title>Two frame benchmark runs compared</title>\n<style>\n"
        "body { font-family: sans-serif; margin: 2em auto; max-width: 60em; color: #222; }\n"
        "table { border-collapse: collapse; margin: 0.5em 0 1.5em; }\n"
        "th, td { border: 1px solid #bbb; padding: 0.2em 0.6em; vertical-align: top; }\n"
        "th { text-align: left; }\n"
        "td.number { text-align: right; font-variant-numeric: tabular-nums; white-space: nowrap; "
        "}\n"
        "td.faster { background: #dff3df; } td.slower { background: #f8dcdc; }\n"
        "</style>\n</head>\n<body>\n<h1>Two frame benchmark runs compared</h1>\n";
    // Paths, machine texts and labels come from outside this code and may hold < or &, so each
    // goes through EscapeMarkup before it is joined to the markup.
    html += "<p>A is " + EscapeMarkup(c.a.path) + ", B is " + EscapeMarkup(c.b.path) +
            ". The change is B over A: the median of every ratio of a round of B to a round of "
            "A, with its 95% interval. Faster or slower only where that interval excludes 1; "
            "&#8220;~&#8221; means no change beyond the two runs' noise, &#8220;?&#8221; too few "
            "rounds to tell.</p>\n";
    html += "<p id=\"tally\">" + EscapeMarkup(TallyText(c)) + "</p>\n";
    // The machines side by side, every row either file names.
    std::vector<std::string> keys;
    // Collects the keys of both runs without duplicates: A's in their order, then those that only
    // B has.
    for (const RunFile* run : {&c.a, &c.b}) {
        for (const auto& m : run->machine) {
            bool seen = false;
            for (const std::string& k : keys) {
                seen = seen || k == m.first;
            }
            if (!seen) {
                keys.push_back(m.first);
            }
        }
    }
    const std::pair<const char*, const char*> keyWords[] = {
        {"renderer", "GL renderer"},
        {"vendor", "GL vendor (the driver)"},
        {"version", "GL version (the driver's)"},
        {"windows", "Windows"},
        {"screen", "screen"},
        {"date", "run started"}};
    html += "<h2>The two runs</h2>\n<table id=\"machines\">\n<tr><th></th><th>A</th><th>B</th>"
            "</tr>\n";
    for (const std::string& key : keys) {
        std::string words = key;
        for (const auto& k : keyWords) {
            // Keeps the raw key where no entry matches, so a machine row of an unknown name still
            // gets a heading.
            words = key == k.first ? k.second : words;
        }
        html += "<tr><th>" + EscapeMarkup(words) + "</th><td>" +
                EscapeMarkup(MachineValue(c.a, key)) + "</td><td>" +
                EscapeMarkup(MachineValue(c.b, key)) + "</td></tr>\n";
    }
    html += "</table>\n";
    // Builds both tables of the page. The id must differ between the two calls, as an id may occur
    // only once in a document.
    const auto table = [&](const char* id, bool headlineOnly) {
        std::string t = std::string("<table id=\"") + id +
                        "\">\n<tr><th>figure</th><th>A, median [95% interval]</th><th>B, median "
                        "[95% interval]</th><th>change, B / A</th><th>verdict</th></tr>\n";
        for (const ComparedFigure& f : c.figures) {
            if (headlineOnly && !Headline(f)) {
                continue;
            }
            const std::string word = VerdictWord(f);
            // Only "faster" and "slower" give the last cell a class and so a colour; ratios, "~"
            // and "?" leave it empty. The change has 3 decimals throughout, while A and B each
            // take theirs from their own median.
            t += "<tr><th>" + EscapeMarkup(Label(f, true)) + "</th><td class=\"number\">" +
                 EscapeMarkup(Figures(f.before, DecimalsFor(f.before.median))) +
                 "</td><td class=\"number\">" +
                 EscapeMarkup(Figures(f.after, DecimalsFor(f.after.median))) +
                 "</td><td class=\"number\">" + EscapeMarkup(Figures(f.change, 3)) +
                 "</td><td class=\"" +
                 (word == "faster"   ? "faster"
                  : word == "slower" ? "slower"
                                     : "") +
                 "\">" + EscapeMarkup(word) + "</td></tr>\n";
        }
        return t + "</table>\n";
    };
    html += "<h2>The headline figures</h2>\n<p>Every kind of frame over the texture edges, and at "
            "the program's default edge of 256 the program, the reference and each way of "
            "copying.</p>\n" +
            table("headline", true);
    // The full table repeats the headline figures and starts folded, since a details element
    // without the open attribute shows only its summary.
    html += "<details>\n<summary>Every figure both runs hold</summary>\n" + table("every", false) +
            "</details>\n</body>\n</html>\n";
    return html;
}
