/*
 * Turns the raw times and call counts of a run, held by variant and edge index, into medians,
 * rates and ratios. Fps and CopyMs take the median of one series, and OverEdges then takes a
 * second median across the edges at which the program was drawn. RunFigures takes another path: it
 * lays the same series out as a RoundInput, hands that to RoundFigures and appends the start-ups
 * and rebuilds. The Results are read and not changed.
 */
#include "bench/report/figures.h"

#include <algorithm>

// Takes its own copy because nth_element reorders what it works on, and block order matters to
// other readers of a series. Four values 1, 2, 3, 4 give index 2 and so 3.
double Median(std::vector<double> values) {
    if (values.empty()) {
        return 0.0;
    }
    const size_t middle = values.size() / 2;
    std::nth_element(values.begin(), values.begin() + static_cast<long>(middle), values.end());
    return values[middle];
}

bool Measured(const Results& r, Variant v, int e) {
    return !r.series[v][e].frameMs.empty();
}

double Fps(const Results& r, Variant v, int e) {
    return Measured(r, v, e) ? 1000.0 / Median(r.series[v][e].frameMs) : 0.0;
}

double CopyMs(const Results& r, Variant v, int e) {
    return Median(r.series[v][e].copyMs);
}

double CopyRatio(const Results& r, int e) {
    const double referenceMs = CopyMs(r, reference, e);
    return referenceMs > 0.0 ? CopyMs(r, program, e) / referenceMs : 0.0;
}

double PerFrame(uint64_t calls, uint64_t frames) {
    return frames == 0 ? 0.0 : static_cast<double>(calls) / static_cast<double>(frames);
}

KindFigures FiguresOf(const Results& r, int kind) {
    const Variant p = 2 * kind;
    const Variant q = p + 1;
    KindFigures k;
    k.programFps = OverEdges(r, [&](int e) { return Fps(r, p, e); });
    k.referenceFps = OverEdges(r, [&](int e) { return Fps(r, q, e); });
    // The median of the edges' ratios, not the ratio of the medians: 90, 200, 400 over 100, 160,
    // 500 gives 0.9, 1.25, 0.8 and so 0.9, where the medians alone would give 1.25.
    k.ratio = OverEdges(r, [&](int e) { return Fps(r, p, e) / Fps(r, q, e); });
    k.worst = 1e9;
    for (int e = 0; e < edgeCount; ++e) {
        if (Measured(r, p, e)) {
            k.worst = std::min(k.worst, Fps(r, p, e) / Fps(r, q, e));
        }
    }
    k.ofPlain = OverEdges(r, [&](int e) { return Fps(r, p, e) / Fps(r, program, e); });
    return k;
}

// Milliseconds a variant's plain frame takes beyond the reference's without the statistics rows,
// median over the edges: for the reference, what the rows cost it.
double RowsMs(const Results& r, Variant v) {
    return OverEdges(r, [&](int e) {
        return Median(r.series[v][e].frameMs) - Median(r.series[noRows][e].frameMs);
    });
}

Allocations AllocationsOf(const Results& r, bool ofProgram) {
    Allocations a;
    // Stops before the empty frame, so neither it nor a variant numbered after it counts. Calls
    // and frames are summed apart: 10 calls in 100 frames and 30 in 100 come to 40 over 200.
    for (Variant v = 0; v < empty; ++v) {
        if (IsProgram(v) == ofProgram) {
            a.newCalls += r.newCalls[v];
            a.cCalls += r.cCalls[v];
            a.frames += r.countedFrames[v];
        }
    }
    return a;
}

CopyWay WayAt(int w) {
    return static_cast<CopyWay>(w);
}

// The first variant, the empty frame before any other, whose median frame time lies near whole
// refresh periods at every edge measured; -1 when none does.
Variant CappedVariant(const Results& r) {
    const int hz = CapRefreshHz(r.displayWait);
    for (int i = 0; i < variantCount; ++i) {
        // Moves the empty frame to the front and still visits each variant once: were empty 5, the
        // order would be 5, 0, 1, 2, 3, 4, 6 and on.
        const Variant v = i == 0 ? empty : i <= empty ? i - 1 : i;
        std::vector<double> perEdge;
        for (int e = 0; e < edgeCount; ++e) {
            if (Measured(r, v, e)) {
                perEdge.push_back(Median(r.series[v][e].frameMs));
            }
        }
        if (LooksCapped(perEdge, hz)) {
            return v;
        }
    }
    return -1;
}

namespace {

// The run as the figures see it: each variant's frames by name, block after block.
RoundInput InputOf(const Results& r) {
    RoundInput input;
    input.blockFrames = static_cast<size_t>(std::max(1, r.blockFrames));
    for (int e = 0; e < edgeCount; ++e) {
        input.edges.push_back(1 << e);
    }
    for (Variant v = 0; v < variantCount; ++v) {
        RoundInput::Variant variant;
        variant.name = VariantName(v);
        variant.copies = v != empty && v != noRows;
        for (int e = 0; e < edgeCount; ++e) {
            variant.frameMs.push_back(r.series[v][e].frameMs);
            variant.copyMs.push_back(r.series[v][e].copyMs);
            variant.gpuMs.push_back(r.series[v][e].gpuMs);
        }
        input.variants.push_back(variant);
    }
    for (int k = 0; k < kindCount; ++k) {
        // The same pairing by 2k and 2k + 1 as in FiguresOf; the two must change together.
        input.kinds.push_back({kinds[k].name, 2 * k, 2 * k + 1});
    }
    for (int w = 0; w < copyWayCount; ++w) {
        input.ways.push_back(CopyVariant(WayAt(w), false));
    }
    input.noRows = noRows;
    return input;
}

} // namespace

std::vector<Figure> RunFigures(const Results& r) {
    std::vector<Figure> figures = RoundFigures(InputOf(r));
    const Pair* pairs[] = {&r.startUps, &r.rebuilds};
    const char* names[] = {"startup_ms", "rebuild_ms"};
    for (int i = 0; i < 2; ++i) {
        figures.push_back(MakeFigure(names[i], "program", 0, pairs[i]->program, 2));
        figures.push_back(MakeFigure(names[i], "reference", 0, pairs[i]->reference, 2));
    }
    return figures;
}
