// The frame benchmark's figures: what the rounds gathered, the tables on standard output in plain
// words, and the CSV file.
#pragma once

#include <cstdint>
#include <vector>

#include "bench/frame_variants.h"
#include "bench/machine_description.h"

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
    int blockFrames = 1; // frames per block: each series holds its blocks one after another
};

// What each variant and kind draws, in plain words, before any figure; and the ways skipped.
void PrintWhatIsMeasured(const Results& results, int frames, bool quick);
// The CSV: the machine, the ways skipped, the allocations, then every figure with its interval
// and its rounds.
bool WriteCsv(const Results& results, const MachineDescription& machine, const char* path);
// The tables, then the closing lines: the figure of merit and the fastest way of copying.
void PrintTables(const Results& results, const char* csvPath);
