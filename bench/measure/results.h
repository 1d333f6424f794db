// What the frame benchmark's rounds gather: every frame's and copy's time per variant and edge,
// the heap allocations, the start-ups and rebuilds, and the ways of copying that were skipped.
#pragma once

#include <cstdint>
#include <vector>

#include "bench/measure/frame_variants.h"

struct Series {
    std::vector<double> frameMs;
    std::vector<double> copyMs;
};

struct Pair {
    std::vector<double> program;
    std::vector<double> reference;
};

struct Results {
    Series series[variantCount][edgeCount];
    uint64_t newCalls[variantCount] = {};
    uint64_t cCalls[variantCount] = {};
    uint64_t countedFrames[variantCount] = {};
    uint64_t openingCCalls = 0; // while the program's window opened: shows the counter counts
    const char* missing[copyWayCount] = {}; // why a way of copying was skipped, or null
    Pair startUps;
    Pair rebuilds;
};
