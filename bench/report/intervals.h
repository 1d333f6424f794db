// Medians with their spread, as the frame benchmark reports every figure: a 95% interval taken
// from the order statistics of the rounds (the same on every run of the same data, and true for
// any distribution), ratios formed round by round from paired blocks, the change between two
// runs, and the verdict that calls a difference only where its interval excludes 1.
#pragma once

#include <string>
#include <vector>

struct Interval {
    double median = 0.0;
    double low = 0.0;
    double high = 0.0;
    // Whether there were enough samples for a 95% interval (six or more); with fewer, low and
    // high are the smallest and the largest sample.
    bool sure = false;
    size_t samples = 0;
};

// The median of the samples and the ranks k and n + 1 - k that hold it with at least 95%
// confidence: k the largest rank with P(Binomial(n, 1/2) < k) <= 2.5%.
Interval MedianInterval(std::vector<double> samples);

// The rank k of MedianInterval for n samples, 1-based; 0 when no pair of ranks reaches 95%.
size_t LowerRank(size_t n);

// The ratio numerator[i] / denominator[i] of each round, over the rounds both have, and its
// median and interval. Rounds with a zero denominator are left out.
Interval PairedRatio(const std::vector<double>& numerator, const std::vector<double>& denominator);

// The fewest rounds each run needs for an interval of the change between them.
constexpr size_t changeRoundsNeeded = 6;

// The change from run a to run b as a factor (b over a): the median of every ratio b[j] / a[i]
// and its 95% interval from the ranks of the Mann-Whitney statistic (normal approximation).
// Unpaired: the rounds of two runs have nothing to do with each other.
Interval ChangeBetweenRuns(const std::vector<double>& a, const std::vector<double>& b);

// The two-sided p-value of the Mann-Whitney U test between the rounds of two runs (the statistic
// whose ranks bound ChangeBetweenRuns's interval; normal approximation with ties and continuity
// corrected); 1 with fewer rounds than changeRoundsNeeded on either side.
double ChangePValue(const std::vector<double>& a, const std::vector<double>& b);

enum class Verdict {
    Higher, // the whole interval above 1
    Lower,  // the whole interval below 1
    Same,   // the interval holds 1
    TooFew, // fewer rounds than a 95% interval needs
};

Verdict Judge(const Interval& ratio);

// The interval's half width in percent of its median, as "±x%" prints it.
double NoisePercent(const Interval& interval);

// "+-3.2%", or "+-?" when there is no interval, with plusMinus for "+-" (a page writes "\u00B1").
std::string NoiseText(const Interval& interval, const char* plusMinus = "+-");
