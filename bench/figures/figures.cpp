/*
 * Carries the raw results of a run over into the form the figures are computed from. InputOf lays
 * out variants, kinds and ways as lists that refer to each other by index, RoundFigures computes
 * from them, and RunFigures adds the start-ups and rebuilds. The index order is therefore what
 * ties the data together. The allocation totals and the search for a capped variant read the
 * results directly.
 */
#include "bench/figures/figures.h"

#include <algorithm>

// Both counts become doubles before the division, so 3 calls in 2 frames give 1.5 and not 1.
double PerFrame(uint64_t calls, uint64_t frames) {
    return frames == 0 ? 0.0 : static_cast<double>(calls) / static_cast<double>(frames);
}

Allocations AllocationsOf(const Results& r, bool ofProgram) {
    Allocations a;
    for (Variant v = 0; v < kindVariantCount; ++v) {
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

Variant CappedVariant(const Results& r) {
    const int hz = CapRefreshHz(r.displayWait);
    for (int i = 0; i < variantCount; ++i) {
        // Moves emptyFrame to the front and shifts those before it back by one, so each variant is
        // tried once. Were emptyFrame 4, the order would be 4, 0, 1, 2, 3, 5 and on.
        const Variant v = i == 0 ? emptyFrame : i <= emptyFrame ? i - 1 : i;
        std::vector<double> perEdge;
        for (int e = 0; e < edgeCount; ++e) {
            if (!r.series[v][e].frameMs.empty()) {
                perEdge.push_back(MedianOf(r.series[v][e].frameMs));
            }
        }
        if (LooksCapped(perEdge, hz)) {
            return v;
        }
    }
    return -1;
}

namespace {

// A series of frames by name, block after block at each edge.
RoundInput::Variant Drawn(const std::string& name, const Series (&series)[edgeCount]) {
    RoundInput::Variant variant;
    variant.name = name;
    // Edges without frames are added as empty lists, so that position e means the same edge in
    // every variant.
    for (int e = 0; e < edgeCount; ++e) {
        variant.frameMs.push_back(series[e].frameMs);
        variant.copyMs.push_back(series[e].copyMs);
        variant.gpuMs.push_back(series[e].gpuMs);
    }
    return variant;
}

} // namespace

RoundInput InputOf(const Results& r) {
    RoundInput input;
    // The floor of 1 keeps a negative count from turning into a huge size_t.
    input.blockFrames = static_cast<size_t>(std::max(1, r.blockFrames));
    for (int e = 0; e < edgeCount; ++e) {
        // Edge number e stands for a texture edge of 2 to the power e: number 3 is 8.
        input.edges.push_back(1 << e);
    }
    for (Variant v = 0; v < variantCount; ++v) {
        RoundInput::Variant variant = Drawn(VariantName(v), r.series[v]);
        variant.copies = v != emptyFrame && v != noRows;
        variant.rounds = r.roundsDrawn[v];
        input.variants.push_back(variant);
    }
    for (int k = 0; k < kindCount; ++k) {
        // Kind k owns the neighbouring variants 2k and 2k + 1, so kind 3 has 6 and 7. Reordering
        // the variants would break this pairing.
        input.kinds.push_back({kinds[k].name, 2 * k, 2 * k + 1});
    }
    // Way 0 is the reference itself, so it has no series drawn beside it and -1 stands for the
    // index.
    input.ways.push_back({reference, -1});
    for (int w = 1; w < copyWayCount; ++w) {
        RoundInput::Variant beside =
            Drawn(std::string("reference-beside-") + copyWayNames[w].name, r.besideWay[w]);
        beside.ownFigures = false;
        // The size is read before the push below, so it is the index that beside is about to take.
        // After the push it would point one too far.
        input.ways.push_back(
            {CopyVariant(WayAt(w), false), static_cast<int>(input.variants.size())});
        input.variants.push_back(beside);
    }
    input.noRows = noRows;
    input.again = referenceAgain;
    return input;
}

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
