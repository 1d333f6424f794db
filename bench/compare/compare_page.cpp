// The page of two runs compared, compare.html: self-contained, the headline answers first as a
// chart and a table, then the tallies, both machines, and every figure folded.
#include <algorithm>
#include <cmath>
#include <cstdio>

#include "bench/compare/compare.h"
#include "bench/figures/answers.h"
#include "bench/report/svg_plot.h"

namespace {

// The colour of a verdict, from the plots' palette: faster (or higher) green, slower (or lower)
// red, no change blue, none grey.
const char* VerdictColour(const ComparedFigure& f) {
    const std::string word = VerdictWord(f);
    if (word == "faster" || word == "higher") {
        return "#2ca02c";
    }
    if (word == "slower" || word == "lower") {
        return "#d62728";
    }
    return word == "~" ? "#1f77b4" : "#7f7f7f";
}

std::string Number(double value, const char* format) {
    char text[48];
    snprintf(text, sizeof text, format, value);
    return text;
}

// A figure's change as the chart draws it, right being better: a ratio of copy times, whose rise
// is a slow-down, as its inverse (A over B), so that its faster side is right as the frame
// rates' is.
struct DrawnChange {
    bool shown = false; // there is an interval to draw
    bool inverted = false;
    double low = 1.0, median = 1.0, high = 1.0;
};

DrawnChange Drawn(const ComparedFigure& f) {
    const Interval& c = f.change;
    DrawnChange d;
    d.inverted = RiseIsSlower(f.measure);
    // Normal numbers only, so that each end's inverse and logarithm are finite too.
    d.shown = c.sure && c.low > 0.0 && std::isnormal(c.low) && std::isnormal(c.median) &&
              std::isnormal(c.high) && c.low <= c.high;
    if (d.shown) {
        d.low = d.inverted ? 1.0 / c.high : c.low;
        d.median = d.inverted ? 1.0 / c.median : c.median;
        d.high = d.inverted ? 1.0 / c.low : c.high;
    }
    return d;
}

// Whether no two ticks' labels come closer than gap.
template <typename XOf> bool Roomy(const std::vector<double>& ticks, XOf x, double gap) {
    for (size_t i = 1; i < ticks.size(); ++i) {
        if (x(ticks[i]) - x(ticks[i - 1]) < gap) {
            return false;
        }
    }
    return true;
}

// Round values on a log axis from logLow to logHigh, 1 always among them, no two labels closer
// than gap: either 1 plus whole steps of 1, 2 or 5 times a power of ten, the finest step that
// leaves the room, or 1, 2 and 5 times the powers of ten, or where that crowds every power of
// ten, every second, ...; whichever leaves no stretch of the axis as wide unmarked.
template <typename XOf>
std::vector<double> AxisTicks(double logLow, double logHigh, XOf x, double gap) {
    const auto inside = [&](double value) {
        return value > 0.0 && std::log(value) >= logLow && std::log(value) <= logHigh;
    };
    const double low = std::exp(logLow), high = std::exp(logHigh);
    std::vector<double> steps;
    // About ten steps at first; each try the next of 1, 2, 5, 10, 20, ... times the power.
    const double power = std::pow(10.0, std::floor(std::log10((high - low) / 10.0)));
    const double factors[] = {1.0, 2.0, 5.0};
    for (int i = 0;; ++i) {
        const double step = power * std::pow(10.0, i / 3) * factors[i % 3];
        steps.clear();
        for (double k = std::ceil((low - 1.0) / step); k <= std::floor((high - 1.0) / step); ++k) {
            if (inside(1.0 + k * step)) {
                steps.push_back(1.0 + k * step);
            }
        }
        if (Roomy(steps, x, gap)) {
            break;
        }
    }
    std::vector<double> powers;
    for (int stage = 0;; ++stage) {
        const int decades = std::max(1, stage);
        const double span = std::log(10.0) * decades;
        powers.clear();
        for (int n = static_cast<int>(std::floor(logLow / span));
             n <= static_cast<int>(std::ceil(logHigh / span)); ++n) {
            for (const double factor : factors) {
                const double value = factor * std::pow(10.0, decades * n);
                if (inside(value) && (stage == 0 || factor == 1.0)) {
                    powers.push_back(value);
                }
            }
        }
        if (Roomy(powers, x, gap)) {
            break;
        }
    }
    // The set that leaves the shorter stretch of the axis unmarked.
    const auto widest = [&](const std::vector<double>& ticks) {
        double most = 0.0, last = x(low);
        for (const double t : ticks) {
            most = std::max(most, x(t) - last);
            last = x(t);
        }
        return std::max(most, x(high) - last);
    };
    return widest(powers) < widest(steps) ? powers : steps;
}

// Each headline figure's change with its interval as a whisker on a log axis around a line at
// 1, one row each, right being faster; a figure without an interval shows its label and says
// so.
std::string HeadlineChart(const std::vector<const ComparedFigure*>& shown) {
    constexpr double width = 900.0, labelWidth = 330.0, right = 30.0, rowHeight = 24.0, top = 10.0,
                     axisHeight = 40.0, tickGap = 50.0;
    // Every drawn interval whole, and never narrower than 0.95 to 1.05.
    double logLow = std::log(0.95), logHigh = std::log(1.05);
    for (const ComparedFigure* f : shown) {
        const DrawnChange d = Drawn(*f);
        if (d.shown) {
            logLow = std::min({logLow, std::log(d.low), std::log(d.median)});
            logHigh = std::max({logHigh, std::log(d.high), std::log(d.median)});
        }
    }
    // Room either side, so that no dot or whisker end sits on the frame.
    const double margin = std::max(0.01, 0.05 * (logHigh - logLow));
    logLow -= margin;
    logHigh += margin;
    const double plotRight = width - right;
    const auto x = [&](double value) {
        return labelWidth +
               (std::log(value) - logLow) / (logHigh - logLow) * (plotRight - labelWidth);
    };
    const double height = top + rowHeight * static_cast<double>(shown.size()) + axisHeight;
    std::string svg = "<svg id=\"headline-chart\" xmlns=\"http://www.w3.org/2000/svg\" width=\"" +
                      Number(width, "%.0f") + "\" height=\"" + Number(height, "%.0f") +
                      "\" viewBox=\"0 0 " + Number(width, "%.0f") + " " + Number(height, "%.0f") +
                      "\" role=\"img\" font-family=\"sans-serif\" font-size=\"13\">\n"
                      "<title>The headline figures' changes, B over A, with their 95% "
                      "intervals, right being faster: a copy time's change inverted</title>\n";
    const double axisY = top + rowHeight * static_cast<double>(shown.size());
    for (const double value : AxisTicks(logLow, logHigh, x, tickGap)) {
        svg += "<line x1=\"" + Number(x(value), "%.1f") + "\" y1=\"" + Number(top, "%.1f") +
               "\" x2=\"" + Number(x(value), "%.1f") + "\" y2=\"" + Number(axisY + 4.0, "%.1f") +
               "\" stroke=\"#e4e4e4\"/>\n<text class=\"tick\" x=\"" + Number(x(value), "%.1f") +
               "\" y=\"" + Number(axisY + 16.0, "%.1f") + "\" text-anchor=\"middle\">" +
               Number(value, "%g") + "</text>\n";
    }
    svg += "<line class=\"axis\" x1=\"" + Number(labelWidth, "%.1f") + "\" y1=\"" +
           Number(axisY, "%.1f") + "\" x2=\"" + Number(plotRight, "%.1f") + "\" y2=\"" +
           Number(axisY, "%.1f") + "\" stroke=\"#222\"/>\n";
    svg += "<line class=\"no-change\" x1=\"" + Number(x(1.0), "%.1f") + "\" y1=\"" +
           Number(top - 4.0, "%.1f") + "\" x2=\"" + Number(x(1.0), "%.1f") + "\" y2=\"" +
           Number(axisY, "%.1f") + "\" stroke=\"#222\" stroke-width=\"1.5\"/>\n";
    svg += "<text x=\"" + Number((labelWidth + plotRight) / 2.0, "%.1f") + "\" y=\"" +
           Number(axisY + 34.0, "%.1f") +
           "\" text-anchor=\"middle\">change, B over A, right is faster (a copy time's inverted; "
           "1: no change)</text>\n";
    for (size_t i = 0; i < shown.size(); ++i) {
        const ComparedFigure& f = *shown[i];
        const DrawnChange d = Drawn(f);
        const double y = top + rowHeight * (static_cast<double>(i) + 0.5);
        svg += "<text x=\"" + Number(labelWidth - 8.0, "%.1f") + "\" y=\"" +
               Number(y + 4.0, "%.1f") + "\" text-anchor=\"end\">" +
               EscapeMarkup(FigureLabel(f, false) + (d.shown && d.inverted ? ", inverted" : "")) +
               "</text>\n";
        if (!d.shown) {
            svg += "<text x=\"" + Number(labelWidth + 4.0, "%.1f") + "\" y=\"" +
                   Number(y + 4.0, "%.1f") +
                   "\" fill=\"#7f7f7f\">too few rounds for an interval</text>\n";
            continue;
        }
        std::string title =
            FigureLabel(f, true) + ": " + ChangeText(f.change) + ", " + VerdictWord(f);
        if (d.inverted) {
            title += "; copy time, inverted: right is faster, drawn at " +
                     Number(d.median, "%.3f") + " [" + Number(d.low, "%.3f") + "-" +
                     Number(d.high, "%.3f") + "]";
        }
        const std::string colour = VerdictColour(f);
        svg += "<g class=\"change\"><title>" + EscapeMarkup(title) + "</title><line x1=\"" +
               Number(x(d.low), "%.1f") + "\" y1=\"" + Number(y, "%.1f") + "\" x2=\"" +
               Number(x(d.high), "%.1f") + "\" y2=\"" + Number(y, "%.1f") + "\" stroke=\"" +
               colour + "\" stroke-width=\"2\"/><circle cx=\"" + Number(x(d.median), "%.1f") +
               "\" cy=\"" + Number(y, "%.1f") + "\" r=\"4\" fill=\"" + colour + "\"/></g>\n";
    }
    return svg + "</svg>\n";
}

std::string MachineValue(const RunFile& run, const std::string& key) {
    for (const auto& m : run.machine) {
        if (m.first == key) {
            return m.second;
        }
    }
    return "";
}

// The machines side by side, every row either file names.
std::string MachinesTable(const Comparison& c) {
    std::vector<std::string> keys;
    for (const RunFile* run : {&c.a, &c.b}) {
        for (const auto& m : run->machine) {
            if (std::find(keys.begin(), keys.end(), m.first) == keys.end()) {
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
    std::string html = "<h2>The two runs</h2>\n<table id=\"machines\">\n<tr><th></th><th>A</th>"
                       "<th>B</th></tr>\n";
    for (const std::string& key : keys) {
        std::string words = key;
        for (const auto& k : keyWords) {
            words = key == k.first ? k.second : words;
        }
        html += "<tr><th>" + EscapeMarkup(words) + "</th><td>" +
                EscapeMarkup(MachineValue(c.a, key)) + "</td><td>" +
                EscapeMarkup(MachineValue(c.b, key)) + "</td></tr>\n";
    }
    html += "<tr><th>rounds</th><td>" + std::to_string(c.a.rounds) + "</td><td>" +
            std::to_string(c.b.rounds) + "</td></tr>\n";
    return html + "</table>\n";
}

std::string VerdictCell(const std::string& word, const std::string& note = "") {
    const bool up = word == "faster" || word == "higher";
    const bool down = word == "slower" || word == "lower";
    return std::string("<td") +
           (up     ? " class=\"faster\""
            : down ? " class=\"slower\""
                   : "") +
           ">" + EscapeMarkup(word) +
           (note.empty() ? "" : "<br><small>" + EscapeMarkup(note) + "</small>") + "</td>";
}

std::string FigureRow(const Comparison& c, const ComparedFigure& f, bool every) {
    // The caveat in the row's last cell, the verdict it qualifies.
    const std::string note = LoadCaveat(c, f) ? std::string("(") + LoadCaveatText(f) + ")" : "";
    std::string row = "<tr><th>" + EscapeMarkup(FigureLabel(f, true)) +
                      "</th><td class=\"number\">" + EscapeMarkup(ValueText(f.before)) +
                      "</td><td class=\"number\">" + EscapeMarkup(ValueText(f.after)) +
                      "</td><td class=\"number\">" + EscapeMarkup(ChangeText(f.change)) + "</td>";
    if (every) {
        row += "<td class=\"number\">" +
               (f.verdict == Verdict::TooFew ? std::string("-") : Number(f.p, "%.3g")) + "</td>" +
               VerdictCell(VerdictWord(f)) + VerdictCell(ControlledWord(f), note);
    } else {
        row += VerdictCell(VerdictWord(f), note);
    }
    return row + "</tr>\n";
}

} // namespace

std::string ComparisonPage(const Comparison& c) {
    std::string html =
        "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\"/>\n"
        "<title>Two frame benchmark runs compared</title>\n<style>\n"
        "body { font-family: sans-serif; margin: 2em auto; max-width: 72em; padding: 0 1em; "
        "color: #222; }\n"
        "table { border-collapse: collapse; margin: 0.5em 0 1.5em; }\n"
        "th, td { border: 1px solid #bbb; padding: 0.2em 0.6em; vertical-align: top; }\n"
        "th { text-align: left; }\n"
        "td.number { text-align: right; font-variant-numeric: tabular-nums; white-space: nowrap; "
        "}\n"
        "td.faster { background: #dff3df; } td.slower { background: #f8dcdc; }\n"
        "svg { max-width: 100%; height: auto; }\n"
        "#every { font-size: 0.9em; }\n"
        "</style>\n</head>\n<body>\n<h1>Two frame benchmark runs compared</h1>\n";
    html += "<p>A is " + EscapeMarkup(c.a.path) + ", B is " + EscapeMarkup(c.b.path) + ".</p>\n";
    for (const std::string& sentence : OpeningSentences(c)) {
        html += "<p class=\"opening\">" + EscapeMarkup(sentence) + "</p>\n";
    }
    const std::vector<const ComparedFigure*> headline = HeadlineFigures(c);
    html += "<h2>The headline figures</h2>\n<p>The ratios within each run, which cancel a "
            "uniform slowdown: every kind of frame's program over the reference, every "
            "way of copying over glCopyTexImage2D, the reference drawn again against itself, "
            "and the copy time against the reference's, each over the texture edges. There are "
            "few of them, so each keeps its own 95% verdict: about 1 in 20 reads changed by "
            "chance. Faster, slower, higher or lower only where the interval of the change "
            "leaves out 1; &#8220;~&#8221; means no change beyond the two runs' noise, "
            "&#8220;?&#8221; too few rounds to tell, &#8220;&lt;clock&#8221; two times within the "
            "clock's resolution of each other or below it.</p>\n";
    if (!headline.empty()) {
        html += HeadlineChart(headline);
    }
    const std::string head = "<tr><th>figure</th><th>A, median [95% interval]</th><th>B, median "
                             "[95% interval]</th><th>change, B / A [95% interval]</th>";
    html += "<table id=\"headline\">\n" + head + "<th>verdict at 95%</th></tr>\n";
    for (const ComparedFigure* f : headline) {
        html += FigureRow(c, *f, false);
    }
    html += "</table>\n";
    if (HasHelpPanel(c)) {
        html += "<p id=\"help-panel\">" + EscapeMarkup(helpPanelWords) + "</p>\n";
    }
    html += "<h2>All the figures</h2>\n";
    for (const std::string& sentence : TallySentences(c)) {
        html += "<p class=\"tally\">" + EscapeMarkup(sentence) + "</p>\n";
    }
    html += MachinesTable(c);
    html += "<details>\n<summary>Every figure both runs hold, with the p-value of its change, its "
            "own verdict at 95% and its verdict controlled for false discoveries</summary>\n"
            "<table id=\"every\">\n" +
            head + "<th>p</th><th>at 95%</th><th>controlled</th></tr>\n";
    for (const ComparedFigure& f : c.figures) {
        html += FigureRow(c, f, true);
    }
    return html + "</table>\n</details>\n</body>\n</html>\n";
}
