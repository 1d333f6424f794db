/*
 * Turns the frame, copy and GPU times of a benchmark run into figures, each a value per round with
 * their median and interval, then turns figures into report rows and rows back into figures.
 * Samples are first cut into blocks, and a block's median is the value of one round. Ratios are
 * formed within a round, and figures over the edges take the median edge of each round before any
 * interval is computed. Edge 0 marks a figure over the edges, and round 0 marks a figure's summary
 * row.
 */
#include "bench/report/round_figures.h"

#include <algorithm>
#include <map>
#include <tuple>

namespace {

// Gives 0 for an empty list, as the default Interval holds.
double Median(std::vector<double> values) {
    return MedianInterval(std::move(values)).median;
}

// Per round, the median over the edges of perEdge(edgeIndex, round); rounds that every edge has.
template <typename PerEdge>
std::vector<double> OverEdges(size_t edges, size_t rounds, PerEdge perEdge) {
    std::vector<double> result;
    for (size_t r = 0; r < rounds; ++r) {
        std::vector<double> values;
        for (size_t e = 0; e < edges; ++e) {
            values.push_back(perEdge(e, r));
        }
        // The edges are reduced inside the round, so the result still has one value per round for
        // MedianInterval to rank. Ratios of 0.5, 0.8 and 0.9 at three edges leave 0.8 for that
        // round.
        result.push_back(Median(values));
    }
    return result;
}

std::vector<double> Reciprocal(const std::vector<double>& ms) {
    std::vector<double> fps;
    for (const double m : ms) {
        // 4 ms becomes 250 fps. A time of 0 becomes 0 fps instead of an infinity, and keeps its
        // place so that round numbers still match.
        fps.push_back(m > 0.0 ? 1000.0 / m : 0.0);
    }
    return fps;
}

std::vector<double> RoundRatios(const std::vector<double>& a, const std::vector<double>& b) {
    std::vector<double> ratios;
    for (size_t i = 0; i < std::min(a.size(), b.size()); ++i) {
        // A zero divisor yields 0 and is not dropped as PairedRatio does, because the callers
        // index these ratios by round.
        ratios.push_back(b[i] != 0.0 ? a[i] / b[i] : 0.0);
    }
    return ratios;
}

// The round figures of every variant at every edge.
struct Rounds {
    // An empty innermost list means that the variant has no samples at that edge.
    std::vector<std::vector<std::vector<double>>> fps;    // [variant][edge][round]
    std::vector<std::vector<std::vector<double>>> copyMs; // [variant][edge][round]
    size_t edges = 0;
    size_t rounds = 0; // the fewest any measured variant has

    // Each variant must hold a frameMs and a copyMs list for every edge, even if the list is
    // empty.
    Rounds(const RoundInput& input) : edges(input.edges.size()) {
        bool first = true;
        for (const RoundInput::Variant& v : input.variants) {
            fps.emplace_back();
            copyMs.emplace_back();
            for (size_t e = 0; e < edges; ++e) {
                fps.back().push_back(Reciprocal(BlockMedians(v.frameMs[e], input.blockFrames)));
                copyMs.back().push_back(BlockMedians(v.copyMs[e], input.blockFrames));
                // Empty lists are passed over, or one unmeasured variant would bring the common
                // number of rounds down to 0.
                if (!fps.back().back().empty()) {
                    rounds = first ? fps.back().back().size()
                                   : std::min(rounds, fps.back().back().size());
                    first = false;
                }
            }
        }
    }
    // Looks at the first edge alone, which stands for all of them. The index must be a valid one,
    // so noRows is tested for being negative before it comes here.
    bool Measured(int v) const { return edges > 0 && !fps[static_cast<size_t>(v)][0].empty(); }
    double Fps(int v, size_t e, size_t r) const { return fps[static_cast<size_t>(v)][e][r]; }
};

} // namespace

// Ten samples in blocks of 4 give three medians, the last from the two samples left over. No
// samples give no medians, which is what marks a variant as unmeasured.
std::vector<double> BlockMedians(const std::vector<double>& samples, size_t blockFrames) {
    std::vector<double> medians;
    // A block size of 0 is taken as 1, since the loop would otherwise never advance.
    const size_t size = std::max<size_t>(blockFrames, 1);
    for (size_t start = 0; start < samples.size(); start += size) {
        const size_t end = std::min(samples.size(), start + size);
        medians.push_back(Median(std::vector<double>(samples.begin() + static_cast<long>(start),
                                                     samples.begin() + static_cast<long>(end))));
    }
    return medians;
}

Figure MakeFigure(const std::string& measure, const std::string& variant, int edge,
                  std::vector<double> rounds, int decimals) {
    Figure f;
    f.measure = measure;
    f.variant = variant;
    f.edge = edge;
    // Takes its copy of the rounds before the next line moves them away.
    f.interval = MedianInterval(rounds);
    f.rounds = std::move(rounds);
    f.decimals = decimals;
    return f;
}

// The order of the sections matters: the per-edge fps_ratio figures must be in the list before the
// search for the worst edge looks them up.
std::vector<Figure> RoundFigures(const RoundInput& input) {
    const Rounds r(input);
    std::vector<Figure> figures;
    const auto add = [&](Figure f) { figures.push_back(std::move(f)); };
    for (size_t v = 0; v < input.variants.size(); ++v) {
        const RoundInput::Variant& variant = input.variants[v];
        for (size_t e = 0; e < r.edges; ++e) {
            if (r.fps[v][e].empty()) {
                continue;
            }
            // Has its own median, not the reciprocal of the fps one: rounds of 4 and 5 ms have the
            // median 4.5 ms, while their 250 and 200 fps have the median 225, not 222.2.
            Figure frameMs = MakeFigure("frame_ms", variant.name, input.edges[e],
                                        BlockMedians(variant.frameMs[e], input.blockFrames), 4);
            frameMs.roundRows = false; // the fps rows' reciprocals
            add(frameMs);
            add(MakeFigure("fps", variant.name, input.edges[e], r.fps[v][e], 2));
            if (variant.copies) {
                add(MakeFigure("copy_ms", variant.name, input.edges[e], r.copyMs[v][e], 4));
            }
            // Unlike the frame and copy times, gpuMs may have fewer edges than the input.
            if (e < variant.gpuMs.size() && !variant.gpuMs[e].empty()) {
                add(MakeFigure("gpu_copy_ms", variant.name, input.edges[e],
                               BlockMedians(variant.gpuMs[e], input.blockFrames), 4));
            }
        }
    }
    const auto edge = [&](size_t e) { return input.edges[e]; };
    for (const RoundInput::Kind& kind : input.kinds) {
        if (!r.Measured(kind.program) || !r.Measured(kind.reference)) {
            continue;
        }
        const std::string& name = input.variants[static_cast<size_t>(kind.program)].name;
        for (size_t e = 0; e < r.edges; ++e) {
            add(MakeFigure("fps_ratio", name, edge(e),
                           RoundRatios(r.fps[static_cast<size_t>(kind.program)][e],
                                       r.fps[static_cast<size_t>(kind.reference)][e]),
                           4));
        }
    }
    // Copy times are compared for the first kind alone. They are times and not rates, so a ratio
    // below 1 means that the program copies faster than its reference.
    if (!input.kinds.empty() && r.Measured(input.kinds[0].program)) {
        const size_t p = static_cast<size_t>(input.kinds[0].program);
        const size_t q = static_cast<size_t>(input.kinds[0].reference);
        std::vector<std::vector<double>> ratios;
        for (size_t e = 0; e < r.edges; ++e) {
            ratios.push_back(RoundRatios(r.copyMs[p][e], r.copyMs[q][e]));
            add(MakeFigure("copy_ratio", input.variants[p].name, edge(e), ratios.back(), 4));
        }
        // The number of rounds was counted from the frame times, so the copy times need at least
        // as many at every edge.
        add(MakeFigure(
            "copy_ratio", input.variants[p].name, 0,
            OverEdges(r.edges, r.rounds, [&](size_t e, size_t i) { return ratios[e][i]; }), 4));
    }
    // The first way is the divisor for all the others and gets no figure of its own.
    if (!input.ways.empty() && r.Measured(input.ways[0])) {
        const size_t own = static_cast<size_t>(input.ways[0]);
        for (size_t w = 1; w < input.ways.size(); ++w) {
            const size_t way = static_cast<size_t>(input.ways[w]);
            if (!r.Measured(input.ways[w])) {
                continue;
            }
            for (size_t e = 0; e < r.edges; ++e) {
                add(MakeFigure("way_fps_ratio", input.variants[way].name, edge(e),
                               RoundRatios(r.fps[way][e], r.fps[own][e]), 4));
            }
        }
    }
    // Over the edges, a figure per round.
    for (const RoundInput::Kind& kind : input.kinds) {
        if (!r.Measured(kind.program) || !r.Measured(kind.reference)) {
            continue;
        }
        const int p = kind.program;
        const int q = kind.reference;
        // The first kind's program is the base of kind_of_plain, so that kind itself comes out as
        // 1 wherever its fps is not 0.
        const int plain = input.kinds[0].program;
        const auto over = [&](auto perEdge) { return OverEdges(r.edges, r.rounds, perEdge); };
        add(MakeFigure("kind_program_fps", kind.name, 0,
                       over([&](size_t e, size_t i) { return r.Fps(p, e, i); }), 2));
        add(MakeFigure("kind_reference_fps", kind.name, 0,
                       over([&](size_t e, size_t i) { return r.Fps(q, e, i); }), 2));
        // The median of the edges' ratios, not the ratio of the two medians above. With the
        // program at 100, 300 and 200 fps and the reference at 50, 200 and 400, the ratios 2, 1.5
        // and 0.5 give 1.5, while both medians are 200.
        add(MakeFigure("kind_ratio", kind.name, 0,
                       over([&](size_t e, size_t i) { return r.Fps(p, e, i) / r.Fps(q, e, i); }),
                       4));
        add(MakeFigure(
            "kind_of_plain", kind.name, 0,
            over([&](size_t e, size_t i) { return r.Fps(p, e, i) / r.Fps(plain, e, i); }), 4));
        // The ratio at the edge where its median is lowest, with that edge's rounds.
        const std::string& name = input.variants[static_cast<size_t>(p)].name;
        // Points into figures, so nothing may be added to the list until MakeFigure has copied the
        // rounds. Measured ensures at least one edge, and on a tie the earlier edge stays.
        const Figure* worst = nullptr;
        for (size_t e = 0; e < r.edges; ++e) {
            const Figure* f = FindFigure(figures, "fps_ratio", name, edge(e));
            if (worst == nullptr || f->interval.median < worst->interval.median) {
                worst = f;
            }
        }
        Figure w = MakeFigure("kind_worst_edge_ratio", kind.name, 0, worst->rounds, 4);
        w.roundRows = false; // the rounds of that edge's fps_ratio
        add(w);
    }
    if (input.noRows >= 0 && r.Measured(input.noRows) && !input.kinds.empty()) {
        const size_t q = static_cast<size_t>(input.kinds[0].reference);
        const size_t n = static_cast<size_t>(input.noRows);
        // The reference's frame time less that of the noRows variant, from fps back to
        // milliseconds: 200 fps against 250 fps is 5 - 4 = 1 ms. Noise can make a round negative.
        add(MakeFigure("rows_ms", input.variants[q].name, 0,
                       OverEdges(r.edges, r.rounds,
                                 [&](size_t e, size_t i) {
                                     return 1000.0 / r.fps[q][e][i] - 1000.0 / r.fps[n][e][i];
                                 }),
                       4));
    }
    return figures;
}

// The summary rows all come first, with the number of rounds as their count. The round rows
// follow, numbered from 1 because 0 means a summary, with blockFrames as their count.
std::vector<BenchRow> FigureRows(const std::vector<Figure>& figures, size_t blockFrames) {
    std::vector<BenchRow> rows;
    for (const Figure& f : figures) {
        BenchRow row = NumberRow(f.measure, f.variant, f.edge, 0, f.rounds.size(),
                                 f.interval.median, f.decimals);
        // low and high are filled in either way; without enough rounds they are the smallest and
        // largest round, and this flag tells the two cases apart.
        row.hasInterval = f.interval.sure;
        row.low = f.interval.low;
        row.high = f.interval.high;
        rows.push_back(row);
    }
    for (const Figure& f : figures) {
        if (!f.roundRows) {
            continue;
        }
        for (size_t i = 0; i < f.rounds.size(); ++i) {
            rows.push_back(NumberRow(f.measure, f.variant, f.edge, static_cast<int>(i + 1),
                                     blockFrames, f.rounds[i], f.decimals));
        }
    }
    return rows;
}

// Goes over the rows twice, so a round row may stand before its summary row.
std::vector<Figure> FiguresOfRows(const std::vector<BenchRow>& rows) {
    std::vector<Figure> figures;
    for (const BenchRow& row : rows) {
        if (row.round != 0 || !row.numeric) {
            continue;
        }
        Figure f;
        f.measure = row.measure;
        f.variant = row.variant;
        f.edge = row.edge;
        f.interval.median = row.value;
        f.interval.sure = row.hasInterval;
        // With no interval stored, both ends fall on the value itself.
        f.interval.low = row.hasInterval ? row.low : row.value;
        f.interval.high = row.hasInterval ? row.high : row.value;
        f.roundRows = false;
        figures.push_back(f);
    }
    // The round rows, each added to its figure's rounds in the order they come.
    std::map<std::tuple<std::string, std::string, int>, size_t> index;
    for (size_t i = 0; i < figures.size(); ++i) {
        // For a repeated key emplace keeps the first figure, the same one that FindFigure returns.
        index.emplace(std::make_tuple(figures[i].measure, figures[i].variant, figures[i].edge), i);
    }
    for (const BenchRow& row : rows) {
        if (row.round == 0 || !row.numeric) {
            continue;
        }
        const auto found = index.find(std::make_tuple(row.measure, row.variant, row.edge));
        // Round rows without a summary row are left out.
        if (found != index.end()) {
            figures[found->second].rounds.push_back(row.value);
            figures[found->second].roundRows = true;
        }
    }
    for (Figure& f : figures) {
        if (f.roundRows) {
            // Recomputed from the rounds, which also sets the sample count. Figures written
            // without round rows, such as frame_ms and kind_worst_edge_ratio, keep the interval of
            // their summary row.
            f.interval = MedianInterval(f.rounds);
        }
    }
    return figures;
}

// Returns the first match or null. The pointer holds only until the vector grows or goes away.
const Figure* FindFigure(const std::vector<Figure>& figures, const std::string& measure,
                         const std::string& variant, int edge) {
    for (const Figure& f : figures) {
        if (f.measure == measure && f.variant == variant && f.edge == edge) {
            return &f;
        }
    }
    return nullptr;
}
