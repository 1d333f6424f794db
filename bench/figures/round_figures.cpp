/*
 * Turns the frame times of a benchmark run, stored block after block, into figures with intervals,
 * and those figures into CSV rows and back. RoundFigures first reduces the samples to one value
 * per block in Rounds, then runs its steps in turn, each appending to one shared list. Ratios and
 * differences are formed within a round, matched by round number, and only then pooled over the
 * edges, so a slow drift that hits both blocks of a round alike cancels before the spread is
 * taken. The measure's name decides which kind of interval a figure gets, both when it is made and
 * when it is read back, so the names are part of the logic.
 */
#include "bench/figures/round_figures.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <tuple>

namespace {

// A figure's value in each round it has, with the round's number from 0.
struct PerRound {
    std::vector<double> values;
    // Parallel to values: rounds[i] is the round of values[i]. Paired walks these numbers in step
    // and needs them ascending.
    std::vector<int> rounds;
};

// Per round, a figure over every edge from the per-edge figures, over the rounds every edge has.
template <typename Pool> PerRound OverEdges(const std::vector<PerRound>& perEdge, Pool pool) {
    PerRound result;
    if (perEdge.empty()) {
        return result;
    }
    // The edges are matched by position, not by number, so entry i must be the same round at each
    // edge. That holds for lists numbered from one variant's rounds, where a shorter edge is a
    // prefix of a longer one. With 10, 10 and 8 values, 8 rounds are pooled.
    size_t rounds = perEdge[0].values.size();
    for (const PerRound& edge : perEdge) {
        rounds = std::min(rounds, edge.values.size());
    }
    for (size_t i = 0; i < rounds; ++i) {
        std::vector<double> values;
        for (const PerRound& edge : perEdge) {
            values.push_back(edge.values[i]);
        }
        result.values.push_back(pool(values));
        result.rounds.push_back(perEdge[0].rounds[i]);
    }
    return result;
}

// The geometric mean of the edges' figures, the mean of their logarithms: where the edges' true
// ratios differ (readpixels gains at small edges and loses at 512), a median over them moves
// with their noise and estimates nothing fixed, while this keeps its target. A value of 0 or
// below (a block with nothing to divide by) is left out of its round.
double GeometricMean(const std::vector<double>& values) {
    double logs = 0.0;
    int count = 0;
    for (const double v : values) {
        if (v > 0.0) {
            logs += std::log(v);
            ++count;
        }
    }
    // Ratios of 2 and 0.5 give exp((0.693 - 0.693) / 2) = 1, where the plain mean would give 1.25.
    // With no positive value the round stays in the list as 0, which RatioInterval later leaves
    // out.
    return count > 0 ? std::exp(logs / count) : 0.0;
}

PerRound Pooled(const std::vector<PerRound>& perEdge) {
    return OverEdges(perEdge, GeometricMean);
}

// combine(a, b) in each round both have.
template <typename Combine> PerRound Paired(const PerRound& a, const PerRound& b, Combine combine) {
    PerRound result;
    // One pass over both lists: j only moves forward, past the rounds of b that a has already gone
    // by. With a at rounds 0, 1, 2, 3 and b at 1, 3, the result holds rounds 1 and 3; a round that
    // only one side has is dropped.
    size_t j = 0;
    for (size_t i = 0; i < a.values.size(); ++i) {
        while (j < b.values.size() && b.rounds[j] < a.rounds[i]) {
            ++j;
        }
        if (j < b.values.size() && b.rounds[j] == a.rounds[i]) {
            result.values.push_back(combine(a.values[i], b.values[j]));
            result.rounds.push_back(a.rounds[i]);
        }
    }
    return result;
}

PerRound Ratios(const PerRound& a, const PerRound& b) {
    // A zero denominator gives 0 rather than infinity. The 0 keeps its round's place in the list,
    // and GeometricMean and RatioInterval both skip it, so it never moves a ratio's estimate.
    return Paired(a, b, [](double x, double y) { return y != 0.0 ? x / y : 0.0; });
}

std::vector<double> Blocks(const RoundInput& input, const std::vector<double>& samples) {
    return BlockFigures(samples, input.blockFrames, input.blockFigure, input.usedFrames);
}

// The round figures of every variant at every edge.
struct Rounds {
    std::vector<std::vector<PerRound>> fps;    // [variant][edge]
    std::vector<std::vector<PerRound>> copyMs; // [variant][edge]
    std::vector<std::vector<PerRound>> frameMs;
    size_t edges = 0;

    // Reads frameMs[e] and copyMs[e] without a bounds check, so both need an entry for each edge,
    // an empty one where nothing was timed, even for a variant that times no copy. Only gpuMs may
    // be shorter, as VariantFigures checks it.
    explicit Rounds(const RoundInput& input) : edges(input.edges.size()) {
        for (const RoundInput::Variant& v : input.variants) {
            fps.emplace_back();
            copyMs.emplace_back();
            frameMs.emplace_back();
            for (size_t e = 0; e < edges; ++e) {
                PerRound frames;
                frames.values = Blocks(input, v.frameMs[e]);
                for (size_t i = 0; i < frames.values.size(); ++i) {
                    // Blocks beyond the given round numbers, or all of them when none are given,
                    // take their own position as the round.
                    frames.rounds.push_back(i < v.rounds.size() ? v.rounds[i]
                                                                : static_cast<int>(i));
                }
                PerRound perSecond = frames;
                for (double& value : perSecond.values) {
                    // Milliseconds per frame to frames per second: 16 ms gives 62.5. A block
                    // figure of 0 stays 0 instead of dividing by it.
                    value = value > 0.0 ? 1000.0 / value : 0.0;
                }
                PerRound copies;
                copies.values = Blocks(input, v.copyMs[e]);
                // A copy block belongs to the same round as the frame block at its position, so it
                // takes over that number, cut to the number of copy blocks there are.
                copies.rounds = frames.rounds;
                copies.rounds.resize(copies.values.size());
                frameMs.back().push_back(frames);
                fps.back().push_back(perSecond);
                copyMs.back().push_back(copies);
            }
        }
    }
    // Looks at the first edge only; an index of -1, the mark for a variant that was not drawn,
    // gives false. The order of the tests matters, since a negative index must be stopped before
    // the cast and the [0] needs an edge. Callers test this before they index the tables.
    bool Measured(int v) const {
        return v >= 0 && edges > 0 && !fps[static_cast<size_t>(v)][0].values.empty();
    }
    // f(e) for every edge.
    template <typename PerEdge> std::vector<PerRound> EachEdge(PerEdge f) const {
        std::vector<PerRound> result;
        for (size_t e = 0; e < edges; ++e) {
            result.push_back(f(e));
        }
        return result;
    }
};

// The figure of the rounds, each numbered where they are not simply 1, 2, 3, ...
Figure FigureOf(const std::string& measure, const std::string& variant, int edge,
                const PerRound& rounds, int decimals) {
    Figure f = MakeFigure(measure, variant, edge, rounds.values, decimals);
    // The numbers are attached as soon as one round is out of its place, and then for the whole
    // list, counted from 1. Rounds 0, 2, 4 become 1, 3, 5, while 0, 1, 2 leave roundNumbers empty,
    // which readers take as 1, 2, 3.
    for (size_t i = 0; i < rounds.rounds.size(); ++i) {
        if (rounds.rounds[i] != static_cast<int>(i)) {
            for (const int r : rounds.rounds) {
                f.roundNumbers.push_back(r + 1);
            }
            break;
        }
    }
    return f;
}

} // namespace

// A new ratio measure has to be named here to get the Hodges-Lehmann interval; left out, it
// silently gets the median's. kind_of_plain is not listed and so takes the median's.
bool IsPairedRatio(const std::string& measure) {
    return measure == "fps_ratio" || measure == "way_fps_ratio" || measure == "copy_ratio" ||
           measure == "kind_ratio" || measure == "kind_worst_edge_ratio" ||
           measure == "again_ratio";
}

Interval IntervalOf(const std::string& measure, const std::vector<double>& rounds) {
    return IsPairedRatio(measure) ? RatioInterval(rounds) : MedianInterval(rounds);
}

double MinimumOf(std::vector<double> frames) {
    return frames.empty() ? 0.0 : *std::min_element(frames.begin(), frames.end());
}

double FastestFifthMean(std::vector<double> frames) {
    if (frames.empty()) {
        return 0.0;
    }
    std::sort(frames.begin(), frames.end());
    // The division rounds down, so 20 frames use the fastest 4, 12 use 2, and fewer than 5 use the
    // single fastest.
    const size_t fastest = std::max<size_t>(1, frames.size() / 5);
    double sum = 0.0;
    for (size_t i = 0; i < fastest; ++i) {
        sum += frames[i];
    }
    return sum / static_cast<double>(fastest);
}

std::vector<double> BlockFigures(const std::vector<double>& samples, size_t blockFrames,
                                 BlockFigure figure, size_t usedFrames) {
    std::vector<double> figures;
    // At least 1, because a step of 0 would keep the loop below from ever ending.
    const size_t size = std::max<size_t>(blockFrames, 1);
    const size_t used = usedFrames == 0 ? size : std::min(usedFrames, size);
    for (size_t start = 0; start < samples.size(); start += size) {
        // The start moves by whole blocks while only the first used samples of each are read. With
        // 25 samples, blocks of 10 and 4 used, the ranges are 0 to 3, 10 to 13 and 20 to 23. With
        // all used, the last block is the 5 samples from 20 on.
        const size_t end = std::min(samples.size(), start + used);
        figures.push_back(figure(std::vector<double>(samples.begin() + static_cast<long>(start),
                                                     samples.begin() + static_cast<long>(end))));
    }
    return figures;
}

Figure MakeFigure(const std::string& measure, const std::string& variant, int edge,
                  std::vector<double> rounds, int decimals) {
    Figure f;
    f.measure = measure;
    f.variant = variant;
    f.edge = edge;
    // Must come before the move on the next line, which leaves rounds without its values.
    f.interval = IntervalOf(measure, rounds);
    f.rounds = std::move(rounds);
    f.decimals = decimals;
    return f;
}

namespace {

// The steps of RoundFigures, each adding its figures to the run's in the file's order.
using Figures = std::vector<Figure>;

// Each variant's own figures at each edge: frame_ms, fps, copy_ms and gpu_copy_ms.
void VariantFigures(const RoundInput& input, const Rounds& r, Figures* figures) {
    const auto add = [&](Figure f) { figures->push_back(std::move(f)); };
    for (size_t v = 0; v < input.variants.size(); ++v) {
        const RoundInput::Variant& variant = input.variants[v];
        // With ownFigures false no figure is added here, but the variant's blocks are still in
        // Rounds for the ratios formed on them.
        for (size_t e = 0; e < r.edges && variant.ownFigures; ++e) {
            if (r.fps[v][e].values.empty()) {
                continue;
            }
            Figure frameMs = FigureOf("frame_ms", variant.name, input.edges[e], r.frameMs[v][e], 4);
            frameMs.roundRows = false; // the fps rows' reciprocals
            add(frameMs);
            add(FigureOf("fps", variant.name, input.edges[e], r.fps[v][e], 2));
            if (variant.copies) {
                add(FigureOf("copy_ms", variant.name, input.edges[e], r.copyMs[v][e], 4));
            }
            if (e < variant.gpuMs.size() && !variant.gpuMs[e].empty()) {
                add(MakeFigure("gpu_copy_ms", variant.name, input.edges[e],
                               Blocks(input, variant.gpuMs[e]), 4));
            }
        }
    }
}

// The name of the variant of that index.
const std::string& VariantName(const RoundInput& input, int v) {
    return input.variants[static_cast<size_t>(v)].name;
}

// The ratio of two variants' fps, round by round at each edge.
std::vector<PerRound> FpsRatios(const Rounds& r, int a, int b) {
    // The result is indexed by edge. An edge where either variant has no blocks gives an empty
    // entry, which also makes a figure pooled over the edges empty.
    return r.EachEdge([&](size_t e) {
        return Ratios(r.fps[static_cast<size_t>(a)][e], r.fps[static_cast<size_t>(b)][e]);
    });
}

// Each kind's program over its reference at each edge, and the plain frame's copy_ratio.
void KindRatios(const RoundInput& input, const Rounds& r, Figures* figures) {
    const auto add = [&](Figure f) { figures->push_back(std::move(f)); };
    for (const RoundInput::Kind& kind : input.kinds) {
        if (!r.Measured(kind.program) || !r.Measured(kind.reference)) {
            continue;
        }
        const std::vector<PerRound> ratios = FpsRatios(r, kind.program, kind.reference);
        for (size_t e = 0; e < r.edges; ++e) {
            // Filed under the program variant's name, not the kind's. KindFiguresOverEdges looks
            // these figures up by that same measure, name and edge, so the two must change
            // together.
            add(FigureOf("fps_ratio", VariantName(input, kind.program), input.edges[e], ratios[e],
                         4));
        }
    }
    if (!input.kinds.empty() && r.Measured(input.kinds[0].program) &&
        r.Measured(input.kinds[0].reference)) {
        const size_t p = static_cast<size_t>(input.kinds[0].program);
        const size_t q = static_cast<size_t>(input.kinds[0].reference);
        // A ratio of times, not of rates, so it reads the other way round from fps_ratio: below 1
        // means the program's copy takes less time.
        const std::vector<PerRound> ratios =
            r.EachEdge([&](size_t e) { return Ratios(r.copyMs[p][e], r.copyMs[q][e]); });
        for (size_t e = 0; e < r.edges; ++e) {
            add(FigureOf("copy_ratio", input.variants[p].name, input.edges[e], ratios[e], 4));
        }
        add(FigureOf("copy_ratio", input.variants[p].name, 0, Pooled(ratios), 4));
    }
}

// Each way over glCopyTexImage2D drawn beside it, at each edge, then over the edges; and the
// reference over itself.
void WayRatios(const RoundInput& input, const Rounds& r, Figures* figures) {
    const auto add = [&](Figure f) { figures->push_back(std::move(f)); };
    // Held back until the loop is done, so that the figures over the edges follow the per-edge
    // figures of all the ways.
    std::vector<std::pair<std::string, PerRound>> pooledWays;
    // Starts at 1 because the first way is the one the others are measured against. A way whose
    // beside is -1 is skipped by Measured.
    for (size_t w = 1; w < input.ways.size(); ++w) {
        const RoundInput::Way& way = input.ways[w];
        if (!r.Measured(way.variant) || !r.Measured(way.beside)) {
            continue;
        }
        const std::vector<PerRound> ratios = FpsRatios(r, way.variant, way.beside);
        for (size_t e = 0; e < r.edges; ++e) {
            add(FigureOf("way_fps_ratio", VariantName(input, way.variant), input.edges[e],
                         ratios[e], 4));
        }
        pooledWays.push_back({VariantName(input, way.variant), Pooled(ratios)});
    }
    for (const auto& way : pooledWays) {
        add(FigureOf("way_fps_ratio", way.first, 0, way.second, 4));
    }
    if (!input.kinds.empty() && r.Measured(input.again) && r.Measured(input.kinds[0].reference)) {
        add(FigureOf("again_ratio", VariantName(input, input.again), 0,
                     Pooled(FpsRatios(r, input.again, input.kinds[0].reference)), 4));
    }
}

// Over the edges, a figure per round: each kind's rates and ratios, and its worst edge.
void KindFiguresOverEdges(const RoundInput& input, const Rounds& r, Figures* figures) {
    const auto add = [&](Figure f) { figures->push_back(std::move(f)); };
    for (const RoundInput::Kind& kind : input.kinds) {
        if (!r.Measured(kind.program) || !r.Measured(kind.reference)) {
            continue;
        }
        const size_t p = static_cast<size_t>(kind.program);
        const size_t q = static_cast<size_t>(kind.reference);
        add(FigureOf("kind_program_fps", kind.name, 0, Pooled(r.fps[p]), 2));
        add(FigureOf("kind_reference_fps", kind.name, 0, Pooled(r.fps[q]), 2));
        add(FigureOf("kind_ratio", kind.name, 0, Pooled(FpsRatios(r, kind.program, kind.reference)),
                     4));
        // The plain kind's program is the denominator here, not this kind's reference, so the
        // figure shows what the kind costs against a plain frame. For the first kind itself it is
        // 1 in any round with a rate above 0.
        add(FigureOf("kind_of_plain", kind.name, 0,
                     Pooled(FpsRatios(r, kind.program, input.kinds[0].program)), 4));
        // The ratio at the edge where its estimate is lowest, with an interval for the pick.
        std::vector<const Figure*> edges;
        // Picks among figures KindRatios has already put in the list; if it had not run before,
        // the lookups would give null.
        for (size_t e = 0; e < r.edges; ++e) {
            edges.push_back(FindFigure(*figures, "fps_ratio", VariantName(input, kind.program),
                                       input.edges[e]));
        }
        // One missing edge drops the whole figure, since the lowest of an incomplete set could
        // name the wrong edge and LowestIndex reads through each pointer.
        if (std::find(edges.begin(), edges.end(), nullptr) == edges.end() && !edges.empty()) {
            // The pointers in edges point into the list that add grows. LowestOf returns a
            // finished copy before the push can move the list's storage, so they must not be used
            // after this call.
            add(LowestOf(edges, "kind_worst_edge_ratio", kind.name));
        }
    }
}

// What the statistics rows cost the reference, over the edges.
void RowsFigure(const RoundInput& input, const Rounds& r, Figures* figures) {
    // The rows' cost is the frame time with them minus the time without, in the same round: 16.4
    // ms against 16.1 ms gives 0.3 ms. A difference can be 0 or negative through noise, and
    // GeometricMean would drop such values, so the edges are pooled by their median.
    if (r.Measured(input.noRows) && !input.kinds.empty() && r.Measured(input.kinds[0].reference)) {
        const size_t q = static_cast<size_t>(input.kinds[0].reference);
        const size_t n = static_cast<size_t>(input.noRows);
        figures->push_back(
            FigureOf("rows_ms", input.variants[q].name, 0,
                     OverEdges(r.EachEdge([&](size_t e) {
                         return Paired(r.frameMs[n][e], r.frameMs[q][e],
                                       [](double without, double with) { return with - without; });
                     }),
                               MedianOf),
                     4));
    }
}

} // namespace

// The order of the steps is the order of the figures, and KindRatios has to run before
// KindFiguresOverEdges, which reads its results.
std::vector<Figure> RoundFigures(const RoundInput& input) {
    const Rounds r(input);
    std::vector<Figure> figures;
    VariantFigures(input, r, &figures);
    KindRatios(input, r, &figures);
    WayRatios(input, r, &figures);
    KindFiguresOverEdges(input, r, &figures);
    RowsFigure(input, r, &figures);
    return figures;
}

size_t LowestIndex(const std::vector<const Figure*>& among) {
    size_t lowest = 0;
    for (size_t i = 1; i < among.size(); ++i) {
        // Strictly lower, so on a tie the first figure stays. An empty list also gives 0, which is
        // no valid index, so callers must pass at least one figure.
        lowest = among[i]->interval.median < among[lowest]->interval.median ? i : lowest;
    }
    return lowest;
}

Figure LowestOf(const std::vector<const Figure*>& among, const std::string& measure,
                const std::string& variant) {
    return PickedOf(among, LowestIndex(among), measure, variant);
}

Figure PickedOf(const std::vector<const Figure*>& among, size_t index, const std::string& measure,
                const std::string& variant) {
    const Figure* lowest = among[index];
    Figure f = MakeFigure(measure, variant, 0, lowest->rounds, 4);
    // Replaces the 95% interval MakeFigure has just set. The 2.5% tail on each side is shared
    // among the candidates: with 5 edges it is 0.5% a side, a 99% interval. The smaller tail needs
    // more rounds before the interval is sure, for example nine when ten figures share it.
    f.interval = RatioInterval(lowest->rounds, 0.025 / static_cast<double>(among.size()));
    f.roundNumbers = lowest->roundNumbers;
    // Those rounds already have rows under the figure they were picked from. Leaving them out also
    // keeps the wider interval through the CSV, because FiguresOfRows recomputes a figure that has
    // round rows at the plain 95%.
    f.roundRows = false; // the rounds of the figure picked
    f.picked = static_cast<int>(among.size());
    return f;
}

std::vector<BenchRow> FigureRows(const std::vector<Figure>& figures, size_t blockFrames) {
    std::vector<BenchRow> rows;
    for (const Figure& f : figures) {
        // Round 0 marks the estimate's row, and real rounds count from 1. The samples column
        // differs too: here it is the number of rounds, in the round rows below the frames per
        // block.
        BenchRow row = NumberRow(f.measure, f.variant, f.edge, 0, f.rounds.size(),
                                 f.interval.median, f.decimals);
        // Without enough rounds low and high are only the smallest and largest sample, so the row
        // is marked as having no interval.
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
            const int round =
                i < f.roundNumbers.size() ? f.roundNumbers[i] : static_cast<int>(i + 1);
            rows.push_back(NumberRow(f.measure, f.variant, f.edge, round, blockFrames, f.rounds[i],
                                     f.decimals));
        }
    }
    return rows;
}

// Takes two passes, estimates first and rounds second, so a round row may stand before its
// figure's estimate row. Rows that are not numeric are skipped in both.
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
        // Without an interval both ends fall on the value itself, so the range has no width, and
        // sure stays false.
        f.interval.low = row.hasInterval ? row.low : row.value;
        f.interval.high = row.hasInterval ? row.high : row.value;
        // Off until a round row turns up for this figure; the last loop uses it to tell which
        // figures to recompute.
        f.roundRows = false;
        figures.push_back(f);
    }
    // The round rows, each added to its figure's rounds in the order they come.
    std::map<std::tuple<std::string, std::string, int>, size_t> index;
    for (size_t i = 0; i < figures.size(); ++i) {
        // Holds positions in figures. On a repeated key emplace keeps the first entry, the same
        // figure FindFigure would return.
        index.emplace(std::make_tuple(figures[i].measure, figures[i].variant, figures[i].edge), i);
    }
    for (const BenchRow& row : rows) {
        if (row.round == 0 || !row.numeric) {
            continue;
        }
        const auto found = index.find(std::make_tuple(row.measure, row.variant, row.edge));
        // A round row with no estimate row under the same measure, variant and edge is dropped.
        if (found != index.end()) {
            figures[found->second].rounds.push_back(row.value);
            figures[found->second].roundNumbers.push_back(row.round);
            figures[found->second].roundRows = true;
        }
    }
    for (Figure& f : figures) {
        if (f.roundRows) {
            // The rounds win over the estimate row: its median and interval are replaced by ones
            // worked out again from the rounds. Figures without round rows keep what their row
            // said.
            f.interval = IntervalOf(f.measure, f.rounds);
        }
    }
    return figures;
}

// Gives the first match, or null for none. The pointer goes into the caller's vector and holds
// only until that vector grows or goes away.
const Figure* FindFigure(const std::vector<Figure>& figures, const std::string& measure,
                         const std::string& variant, int edge) {
    for (const Figure& f : figures) {
        if (f.measure == measure && f.variant == variant && f.edge == edge) {
            return &f;
        }
    }
    return nullptr;
}
