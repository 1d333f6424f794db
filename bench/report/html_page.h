// The report page's parts that its files share: the run as the page reads it from the CSV, and
// the tables of its figures (html_tables.cpp).
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "bench/csv/bench_csv.h"
#include "bench/figures/answers.h"
#include "bench/figures/round_figures.h"
#include "bench/report/svg_plot.h"
#include "bench/stop/stop_rule.h"
#include "bench/support/machine_description.h"

namespace html_page {

struct Report {
    std::vector<BenchRow> rows;     // the median rows
    std::vector<Figure> figures;    // every figure, with its rounds where the CSV has them
    std::vector<std::string> kinds; // the variant column of the kind_* rows
    std::vector<std::pair<std::string, std::string>> names; // every variant and what it draws
    std::vector<WayWords> ways;                             // the ways of copying, in order
    std::vector<std::pair<std::string, std::string>> machine;
    RunRecord run;

    std::string Machine(const std::string& key) const {
        for (const auto& m : machine) {
            if (m.first == key) {
                return m.second;
            }
        }
        return "";
    }

    // A series over the edges of the measure for each of the variants that has it, each point
    // with its interval.
    std::vector<PlotSeries> SeriesOf(const std::string& measure,
                                     const std::vector<std::string>& variants) const {
        std::vector<PlotSeries> series;
        for (const std::string& variant : variants) {
            PlotSeries s;
            s.name = variant;
            for (const Figure& f : figures) {
                if (f.measure == measure && f.variant == variant && f.edge > 0) {
                    s.points.push_back({static_cast<double>(f.edge), f.interval.median});
                    s.ranges.push_back({f.interval.low, f.interval.high});
                }
            }
            if (!s.points.empty()) {
                series.push_back(s);
            }
        }
        return series;
    }

    const BenchRow* Find(const std::string& measure, const std::string& variant, int edge) const {
        for (const BenchRow& r : rows) {
            if (r.measure == measure && r.variant == variant && r.edge == edge) {
                return &r;
            }
        }
        return nullptr;
    }
};

// Whether the measure is one of a kind of frame over the edges (kind_...).
bool IsKindMeasure(const std::string& measure);

// A figure's cell: its value as the CSV writes it, and its interval's half width beside it (of
// shown where given, such as a pick's wider interval), none beside a value that reads 0.
std::string Cell(const Report& report, const BenchRow* row, const Figure* shown = nullptr);
// The tables of every figure: by edge, the kinds over the edges, and the rest.
std::string Tables(const Report& report);
// The machine the run measured, and how the run went.
std::string MachineTable(const MachineDescription& machine, const Report& report);
// What each variant's name draws.
std::string NamesTable(const Report& report);

} // namespace html_page
