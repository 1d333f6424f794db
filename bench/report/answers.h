// The answers the frame benchmark gives in words, from its figures and by the verdict rule:
// which way of copying is fastest at an edge, or which ways are tied for it, and the figures
// with their intervals as a sentence shows them. The console and the page say the same.
#pragma once

#include <string>
#include <vector>

#include "bench/report/round_figures.h"

struct WayWords {
    std::string variant; // the variant timed as the program times its copy
    std::string how;     // a few words that fit in a sentence
};

// "1.22 [1.15-1.29]", or "1.22 (too few rounds for an interval)".
std::string WithInterval(const Interval& interval, int decimals);

// The ways at the edge whose frame rate no other way's beats beyond the noise: the fastest by
// its median, then every way not slower than it by the verdict rule. Indexes into ways, the
// fastest first; empty when the edge has no figures.
std::vector<size_t> FastestWays(const std::vector<Figure>& figures,
                                const std::vector<WayWords>& ways, int edge);

// The sentence that names the fastest way at the edge against glCopyTexImage2D (ways[0]).
std::string FastestWaySentence(const std::vector<Figure>& figures,
                               const std::vector<WayWords>& ways, int edge,
                               const char* plusMinus = "+-");
