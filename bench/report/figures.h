// The figures the console tables and the CSV file both give, from what the rounds gathered:
// medians, frame rates, copy times and their ratios, each kind's figures and the heap
// allocations per frame.
#pragma once

#include <cstdint>
#include <vector>

#include "bench/measure/results.h"
#include "bench/report/round_figures.h"

// The middle value (the upper of the two middle ones of an even count); 0 for none.
double Median(std::vector<double> values);
// Whether variant v was drawn at the edge 1 << e.
bool Measured(const Results& r, Variant v, int e);
// Frames per second from the median frame time; 0 where the variant was not drawn.
double Fps(const Results& r, Variant v, int e);
// The median copy time in milliseconds.
double CopyMs(const Results& r, Variant v, int e);
// The program's median copy time over the reference's; 0 without a reference time.
double CopyRatio(const Results& r, int e);
// Calls per frame; 0 without frames.
double PerFrame(uint64_t calls, uint64_t frames);

// The median over the edges measured of f(e).
template <typename PerEdge> double OverEdges(const Results& r, PerEdge f) {
    std::vector<double> values;
    for (int e = 0; e < edgeCount; ++e) {
        if (Measured(r, program, e)) {
            values.push_back(f(e));
        }
    }
    return Median(values);
}

// What one kind of frame comes to, each figure a median over the edges.
struct KindFigures {
    double programFps, referenceFps;
    double ratio;   // program over reference, edge by edge
    double worst;   // the same at the worst edge
    double ofPlain; // the program's rate over its own plain frame's, edge by edge
};
// Kind k as variants 2k (the program) and 2k + 1 (the reference) drew it.
KindFigures FiguresOf(const Results& r, int kind);

// Milliseconds a variant's plain frame takes beyond the reference's without the statistics rows,
// median over the edges: for the reference, what the rows cost it.
double RowsMs(const Results& r, Variant v);

// Heap allocations of the program's variants, or of the reference's kinds, over their frames.
struct Allocations {
    uint64_t newCalls = 0, cCalls = 0, frames = 0;
};
Allocations AllocationsOf(const Results& r, bool ofProgram);

// The way of copying numbered w, in the order of the tables and copyWayNames.
CopyWay WayAt(int w);

// The first variant, the empty frame before any other, whose median frame time lies near whole
// refresh periods at every edge measured; -1 when none does.
Variant CappedVariant(const Results& r);

// Every figure of the run from its rounds, each with its interval, as the tables and the CSV
// give them, and the start-ups and rebuilds.
std::vector<Figure> RunFigures(const Results& r);
