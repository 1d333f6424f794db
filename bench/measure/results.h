// What the frame benchmark's rounds gather: every frame's and copy's time per variant and edge,
// the heap allocations, the start-ups and rebuilds, and the ways of copying that were skipped.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "bench/measure/display_wait.h"
#include "bench/measure/frame_variants.h"
#include "bench/measure/run_record.h"

struct Series {
    std::vector<double> frameMs;
    std::vector<double> copyMs;
    std::vector<double> gpuMs; // the copy on the card's clock, for the variants timed so
};

struct Pair {
    std::vector<double> program;
    std::vector<double> reference;
};

struct Results {
    Series series[variantCount][edgeCount];
    // The reference's blocks drawn beside each way of copying, which that way's ratio is
    // formed against (none for glCopyTexImage2D, the reference's own way).
    Series besideWay[copyWayCount][edgeCount];
    std::vector<int> roundsDrawn[variantCount]; // the rounds each variant was drawn in, from 0
    uint64_t newCalls[variantCount] = {};
    uint64_t cCalls[variantCount] = {};
    uint64_t countedFrames[variantCount] = {};
    uint64_t openingCCalls = 0; // while the program's window opened: shows the counter counts
    const char* missing[copyWayCount] = {}; // why a way of copying was skipped, or null
    std::string failed[copyWayCount];       // why a way failed on this card; empty while not
    const char* cardClockMissing = nullptr; // why the card's clock was not read, or null
    DisplayWait displayWait;
    Pair startUps;
    Pair rebuilds;
    int blockFrames = 1; // frames per block: each series holds its blocks one after another
    RunRecord run;
};

// Whether the variant is still timed: its way of copying is neither missing nor, for the
// variants that time the way, failed.
bool StillTimed(const Results& results, Variant v);
// Records why the way failed, once, and drops the figures of the variants that time it.
void FailWay(Results* results, CopyWay way, const std::string& reason);
