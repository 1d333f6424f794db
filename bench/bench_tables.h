// The frame benchmark's figures: what the rounds gathered, the tables on standard output in plain
// words, and the CSV file.
#pragma once

#include <cstdint>
#include <cstdio>
#include <vector>

#include "bench/frame_variants.h"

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

// What each variant and kind draws, in plain words, before any figure; and the ways skipped.
void PrintWhatIsMeasured(const Results& results, int frames, bool quick);
// The CSV's lines to out; false when writing failed.
bool WriteCsv(const Results& results, FILE* out);
// The tables, then the figure of merit and the fastest way of copying.
void PrintTables(const Results& results);
