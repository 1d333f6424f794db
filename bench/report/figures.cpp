#include "bench/report/figures.h"

#include <algorithm>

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
