// Writes the report's plots as SVG text.
#include "bench/report/svg_plot.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {

// The drawing: the plot area inside margins for the tick labels, the titles and the legend.
constexpr double width = 760, height = 400;
// In SVG y grows downwards, so bottom, 344, is the larger number and top, 16, the smaller. The 220
// units kept free on the right hold the legend.
constexpr double left = 70, top = 16, right = width - 220, bottom = height - 56;

// Ten colours told apart in print too; later series repeat them dashed.
const char* const colours[] = {"#1f77b4", "#d62728", "#2ca02c", "#ff7f0e", "#9467bd",
                               "#8c564b", "#e377c2", "#7f7f7f", "#bcbd22", "#17becf"};
constexpr size_t colourCount = sizeof colours / sizeof colours[0];

// The default format drops trailing zeros, which suits tick labels; coordinates of the data are
// written with one decimal to keep the markup short.
std::string Number(double value, const char* format = "%.6g") {
    char text[32];
    snprintf(text, sizeof text, format, value);
    return text;
}

// A step of 1, 2 or 5 times a power of ten that divides 0..top into about five parts.
double NiceStep(double top) {
    // The top must be above zero for the logarithm, which MaxY sees to. For 70 the rough step is
    // 14 and the power 10; 10 is too small, so the step is 20.
    const double rough = top / 5.0;
    const double power = std::pow(10.0, std::floor(std::log10(rough)));
    for (const double factor : {1.0, 2.0, 5.0}) {
        if (factor * power >= rough) {
            return factor * power;
        }
    }
    // Reached when the rough step lies above five times the power: 7 gives 10.
    return 10.0 * power;
}

// The ends of the intervals count too, so that whiskers stay inside the plot area. Without a
// positive value it returns 1, which keeps NiceStep's logarithm and the division in Frame::Y
// defined.
double MaxY(const std::vector<PlotSeries>& series) {
    double most = 0.0;
    for (const PlotSeries& s : series) {
        for (const auto& p : s.points) {
            most = std::max(most, p.second);
        }
        for (const auto& r : s.ranges) {
            most = std::max(most, r.second);
        }
    }
    return most > 0.0 ? most : 1.0;
}

// Only the text itself is escaped. The class, the anchor and extra go in as they are, so they must
// be valid markup already, and extra must begin with a space.
std::string Text(double x, double y, const std::string& cls, const std::string& anchor,
                 const std::string& text, const std::string& extra = "") {
    return "<text class=\"" + cls + "\" x=\"" + Number(x) + "\" y=\"" + Number(y) +
           "\" text-anchor=\"" + anchor + "\"" + extra + ">" + EscapeMarkup(text) + "</text>\n";
}

std::string Line(double x1, double y1, double x2, double y2, const std::string& cls) {
    return "<line class=\"" + cls + "\" x1=\"" + Number(x1) + "\" y1=\"" + Number(y1) + "\" x2=\"" +
           Number(x2) + "\" y2=\"" + Number(y2) + "\"/>\n";
}

// The stroke of series i: its colour, and a dash where the colours repeat.
std::string Stroke(size_t i) {
    // Series 10 takes the colour of series 0 with a dash. From series 20 on, the dashed strokes
    // repeat as well.
    std::string stroke = std::string("stroke=\"") + colours[i % colourCount] + "\"";
    if (i >= colourCount) {
        stroke += " stroke-dasharray=\"6 3\"";
    }
    return stroke;
}

// Maps values to heights in the drawing: 0 lies on bottom and yTop on top. With yTop at 80, the
// value 40 lands at 344 - 0.5 * 328 = 180. OpenPlot sets yTop, so Y must not be called before it.
struct Frame {
    double yTop; // the value at the top of the plot area
    double Y(double value) const { return bottom - value / yTop * (bottom - top); }
};

// The series' whiskers, each a vertical line from low to high at x(point index) with short caps.
template <typename XOf>
std::string Whiskers(const PlotSeries& s, const std::string& stroke, const Frame& frame, XOf xOf) {
    // Ranges are matched to points by index, so a series with no ranges, or with a different
    // number of them, gets no whiskers.
    if (s.ranges.size() != s.points.size()) {
        return "";
    }
    std::string svg = "<g class=\"whiskers\" data-variant=\"" + EscapeMarkup(s.name) +
                      "\" fill=\"none\" stroke-width=\"1.5\" " + stroke + ">\n";
    for (size_t p = 0; p < s.points.size(); ++p) {
        const double x = xOf(p);
        const double low = frame.Y(s.ranges[p].first);
        const double high = frame.Y(s.ranges[p].second);
        // Draws the lower cap 6 units wide, moves back to its middle, runs up to the high end and
        // draws the upper cap there.
        svg += "<path d=\"M" + Number(x - 3, "%.1f") + " " + Number(low, "%.1f") + "h6M" +
               Number(x, "%.1f") + " " + Number(low, "%.1f") + "V" + Number(high, "%.1f") + "M" +
               Number(x - 3, "%.1f") + " " + Number(high, "%.1f") + "h6\"/>\n";
    }
    return svg + "</g>\n";
}

// The opening tag, both axes with the y ticks and the titles; the x ticks come from the caller.
std::string OpenPlot(const std::string& id, const std::string& xTitle, const std::string& yTitle,
                     const std::vector<std::pair<double, std::string>>& xTicks, Frame* frame,
                     double yMost) {
    const double step = NiceStep(yMost);
    // Rounded up to a whole number of steps so that the topmost grid line is the top of the plot
    // area: a largest value of 70 with step 20 gives 80.
    frame->yTop = std::ceil(yMost / step) * step;
    // The svg element stays open on return; the caller adds the data and the legend and closes it.
    std::string svg = "<svg xmlns=\"http://www.w3.org/2000/svg\" id=\"" + EscapeMarkup(id) +
                      "\" class=\"plot\" width=\"" + Number(width) + "\" height=\"" +
                      Number(height) + "\" viewBox=\"0 0 " + Number(width) + " " + Number(height) +
                      "\">\n";
    svg += "<rect class=\"background\" x=\"0\" y=\"0\" width=\"" + Number(width) + "\" height=\"" +
           Number(height) + "\"/>\n";
    svg += "<g class=\"y-axis\">\n" + Line(left, top, left, bottom, "axis");
    // Half a step of slack keeps the top tick even if the repeated additions end slightly above
    // yTop.
    for (double v = 0.0; v <= frame->yTop + step / 2; v += step) {
        const double y = frame->Y(v);
        svg += Line(left, y, right, y, "grid") + Line(left - 5, y, left, y, "tick") +
               Text(left - 8, y + 4, "tick-label", "end", Number(v));
    }
    const std::string yMiddle = Number((top + bottom) / 2);
    // The rotation is about the very point where the text is anchored, so the title turns in place
    // beside the axis.
    svg += Text(16, (top + bottom) / 2, "axis-title", "middle", yTitle,
                " transform=\"rotate(-90 16 " + yMiddle + ")\"");
    svg += "</g>\n<g class=\"x-axis\">\n" + Line(left, bottom, right, bottom, "axis");
    for (const auto& tick : xTicks) {
        svg += Line(tick.first, bottom, tick.first, bottom + 5, "tick") +
               Text(tick.first, bottom + 18, "tick-label", "middle", tick.second);
    }
    svg += Text((left + right) / 2, height - 12, "axis-title", "middle", xTitle) + "</g>\n";
    return svg;
}

// The legend right of the plot area: a sample of each series' stroke and its name.
std::string Legend(const std::vector<PlotSeries>& series) {
    std::string svg = "<g class=\"legend\">\n";
    for (size_t i = 0; i < series.size(); ++i) {
        // Rows are 17 units apart. The row index is also the stroke index, so the series must come
        // in the same order as in the plot for the colours to match.
        const double y = top + 8 + 17.0 * static_cast<double>(i);
        svg += "<line x1=\"" + Number(right + 14) + "\" y1=\"" + Number(y) + "\" x2=\"" +
               Number(right + 38) + "\" y2=\"" + Number(y) + "\" stroke-width=\"3\" " + Stroke(i) +
               "/>\n" + Text(right + 44, y + 4, "legend-label", "start", series[i].name);
    }
    return svg + "</g>\n";
}

} // namespace

std::string EscapeMarkup(const std::string& text) {
    std::string escaped;
    for (const char c : text) {
        // Each character is replaced once in a single pass, so the ampersand of a reference just
        // written is not escaped again. Bytes outside the five cases, those of UTF-8 text
        // included, pass unchanged.
        switch (c) {
        case '&':
            escaped += "&amp;";
            break;
        case '<':
            escaped += "&lt;";
            break;
        case '>':
            escaped += "&gt;";
            break;
        case '"':
            escaped += "&quot;";
            break;
        case '\'':
            escaped += "&#39;";
            break;
        default:
            escaped += c;
        }
    }
    return escaped;
}

std::string LinePlotSvg(const LinePlot& plot) {
    // The x axis in steps of doubling: log2 of the edge.
    double xLow = 1e9, xHigh = -1e9;
    // Edges must be above zero, since their logarithm is taken here and in X.
    for (const PlotSeries& s : plot.series) {
        for (const auto& p : s.points) {
            xLow = std::min(xLow, std::log2(p.first));
            xHigh = std::max(xHigh, std::log2(p.first));
        }
    }
    // With no points the bounds are still crossed; 0 to 1 then gives an empty plot with ticks at 1
    // and 2.
    if (xLow > xHigh) {
        xLow = 0.0;
        xHigh = 1.0;
    }
    // A single edge has no extent, and dividing by 1 instead of 0 puts it at the left end of the
    // axis.
    const double span = xHigh > xLow ? xHigh - xLow : 1.0;
    const auto X = [&](double edge) {
        // Ten units stay free at both ends. For edges 64 to 1024 the logarithms run from 6 to 10,
        // so 256 lands at 80 + 2 / 4 * 450 = 305.
        return left + 10 + (std::log2(edge) - xLow) / span * (right - left - 20);
    };
    std::vector<std::pair<double, std::string>> ticks;
    // One tick per doubling, starting from the smallest edge; the added half keeps the last one
    // despite rounding.
    for (double e = xLow; e <= xHigh + 0.5; e += 1.0) {
        ticks.push_back({X(std::exp2(e)), Number(std::exp2(e))});
    }
    Frame frame;
    // Has to run before the loop below, which uses the scale that it stores in frame.
    std::string svg = OpenPlot(plot.id, plot.xTitle, plot.yTitle, ticks, &frame, MaxY(plot.series));
    svg += "<g class=\"data\">\n";
    for (size_t i = 0; i < plot.series.size(); ++i) {
        const PlotSeries& s = plot.series[i];
        std::string points;
        for (const auto& p : s.points) {
            // The line joins the points in their stored order, which is why they must be ascending
            // in x.
            points += Number(X(p.first), "%.1f") + "," + Number(frame.Y(p.second), "%.1f") + " ";
        }
        svg += "<polyline class=\"series\" data-variant=\"" + EscapeMarkup(s.name) +
               "\" fill=\"none\" stroke-width=\"2\" " + Stroke(i) + " points=\"" + points +
               "\"><title>" + EscapeMarkup(s.name) + "</title></polyline>\n";
        // Side by side a little, so that the series' whiskers at one edge do not hide each other.
        const double shift =
            3.0 * (static_cast<double>(i) - 0.5 * static_cast<double>(plot.series.size() - 1));
        // Only the whiskers are shifted, not the line: three series get -3, 0 and 3 units.
        svg +=
            Whiskers(s, Stroke(i), frame, [&](size_t p) { return X(s.points[p].first) + shift; });
    }
    return svg + "</g>\n" + Legend(plot.series) + "</svg>\n";
}

std::string BarPlotSvg(const BarPlot& plot) {
    // Each group gets an equal share of the plot's width: four groups have 117.5 units each. The
    // minimum of 1, here and for the bars, avoids a division by zero when there are none.
    const double slot =
        (right - left) / static_cast<double>(std::max<size_t>(1, plot.groups.size()));
    // The bars share 80% of the slot, which leaves a tenth free on either side, so the tick at the
    // slot's middle is also the middle of its bars.
    const double bar = slot * 0.8 / static_cast<double>(std::max<size_t>(1, plot.series.size()));
    std::vector<std::pair<double, std::string>> ticks;
    for (size_t g = 0; g < plot.groups.size(); ++g) {
        ticks.push_back({left + slot * (static_cast<double>(g) + 0.5), plot.groups[g]});
    }
    Frame frame;
    std::string svg =
        OpenPlot(plot.id, "kind of frame", plot.yTitle, ticks, &frame, MaxY(plot.series));
    svg += "<g class=\"data\">\n";
    for (size_t i = 0; i < plot.series.size(); ++i) {
        const PlotSeries& s = plot.series[i];
        svg += "<g class=\"series\" data-variant=\"" + EscapeMarkup(s.name) + "\" fill=\"" +
               colours[i % colourCount] + "\">\n";
        for (const auto& p : s.points) {
            // Here a point's x is its group's index. With four groups and two series, the second
            // bar of group 1 starts at 70 + 117.5 * 1.1 + 47 = 246.25.
            const double x = left + slot * (p.first + 0.1) + bar * static_cast<double>(i);
            const double y = frame.Y(p.second);
            // A rect is placed by its upper left corner, so it starts at the value's height and
            // reaches down to the axis.
            svg += "<rect x=\"" + Number(x, "%.1f") + "\" y=\"" + Number(y, "%.1f") +
                   "\" width=\"" + Number(bar, "%.1f") + "\" height=\"" +
                   Number(bottom - y, "%.1f") + "\"><title>" + EscapeMarkup(s.name) + ": " +
                   Number(p.second, "%.1f") + "</title></rect>\n";
        }
        svg += "</g>\n";
        // Dark, to stand out against the bar's own colour.
        svg += Whiskers(s, "stroke=\"#222\"", frame, [&](size_t p) {
            // The same position as the bar's left side plus half a bar, which centres the whisker
            // on it.
            return left + slot * (s.points[p].first + 0.1) + bar * (static_cast<double>(i) + 0.5);
        });
    }
    return svg + "</g>\n" + Legend(plot.series) + "</svg>\n";
}
