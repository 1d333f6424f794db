// Plots as inline SVG text for the benchmark's report page: lines over the texture edges, and
// grouped bars. Every text put into the markup is escaped.
#pragma once

#include <string>
#include <utility>
#include <vector>

// Text as it must stand in HTML or SVG: &, <, >, " and ' written as references.
std::string EscapeMarkup(const std::string& text);

struct PlotSeries {
    std::string name;
    std::vector<std::pair<double, double>> points; // (x, y), x ascending
    // The 95% interval of each point, (low, high), drawn as a whisker; none where empty.
    std::vector<std::pair<double, double>> ranges;
};

// A line per series; the x axis in powers of two (the texture edges), the y axis from 0.
struct LinePlot {
    std::string id;
    std::string xTitle;
    std::string yTitle;
    std::vector<PlotSeries> series;
};
std::string LinePlotSvg(const LinePlot& plot);

// For each group (a kind of frame), a bar per series.
struct BarPlot {
    std::string id;
    std::string yTitle;
    std::vector<std::string> groups;
    std::vector<PlotSeries> series; // points (group index, value)
};
std::string BarPlotSvg(const BarPlot& plot);
