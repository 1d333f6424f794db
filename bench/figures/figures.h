// The figures the console tables and the CSV file both give, from what the rounds gathered: every
// figure with its interval, the heap allocations per frame and the variant whose frames look held
// to the display.
#pragma once

#include <cstdint>
#include <vector>

#include "bench/measure/results.h"
#include "bench/figures/round_figures.h"

// Calls per frame; 0 without frames.
double PerFrame(uint64_t calls, uint64_t frames);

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

// The run as the figures see it: each variant's frames by name, block after block, and the
// reference's blocks drawn beside each way.
RoundInput InputOf(const Results& r);

// Every figure of the run from its rounds, each with its interval, as the tables and the CSV
// give them, and the start-ups and rebuilds.
std::vector<Figure> RunFigures(const Results& r);
