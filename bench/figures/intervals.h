// Figures with their spread, as the frame benchmark reports them: for an absolute figure the
// median with a 95% interval from the order statistics of the rounds (the same on every run of
// the same data, and true for any distribution); for a ratio of two blocks drawn one after the
// other, formed round by round, the Hodges-Lehmann estimate on the log scale with its
// signed-rank interval (95%, or wider for a figure picked among several); the change between two
// runs, whose interval excludes 1 exactly where its U test's p-value is 5% or under, and the
// verdict that calls a difference only where the interval excludes 1.
#pragma once

#include <string>
#include <vector>

struct Interval {
    double median = 0.0; // the estimate: the median, or for a ratio its Hodges-Lehmann estimate
    double low = 0.0;
    double high = 0.0;
    // Whether there were enough samples for the interval asked (six or more for 95%, more for a
    // smaller tail); with fewer, low and high are the smallest and the largest sample.
    bool sure = false;
    size_t samples = 0;
};

// The middle value, or the mean of the two middle ones; 0 for none.
double MedianOf(std::vector<double> values);

// The median of the samples and the ranks k and n + 1 - k that hold it with at least 95%
// confidence: k the largest rank with P(Binomial(n, 1/2) < k) <= 2.5%.
Interval MedianInterval(std::vector<double> samples);

// The rank k of MedianInterval for n samples, 1-based; 0 when no pair of ranks reaches 95%.
size_t LowerRank(size_t n);

// The rank k of RatioInterval for n rounds, 1-based: the k-th smallest and the k-th largest of
// the n (n + 1) / 2 Walsh averages, k the largest rank with P(T < k) <= tail for the signed-rank
// statistic T, tail being each side's share outside the interval (2.5% for 95%). Counted exactly
// up to 100 rounds, by the normal approximation with half a rank for continuity beyond; 0 when no
// rank reaches the tail (below six rounds for 95%, below nine for 0.25%).
size_t SignedRankLowerRank(size_t n, double tail = 0.025);

// Per-round ratios of two blocks drawn one after the other. Their logarithms are symmetric about
// the true log ratio (either block could have come first), so the estimate is the median of the
// Walsh averages (every pairwise mean of two log ratios, each with itself too) and the interval
// comes from the signed-rank ranks for the tail (see SignedRankLowerRank); both are given back as
// ratios. Ratios of 0 or below are left out.
Interval RatioInterval(const std::vector<double>& ratios, double tail = 0.025);

// The ratio numerator[i] / denominator[i] of each round, over the rounds both have, with
// RatioInterval's estimate and interval. Rounds with a zero denominator are left out.
Interval PairedRatio(const std::vector<double>& numerator, const std::vector<double>& denominator);

// The fewest rounds each run needs, after its rounds of 0 or below are left out, for an interval
// of the change between them.
constexpr size_t changeRoundsNeeded = 6;

// The change from run a to run b as a factor (b over a): the median of every ratio b[j] / a[i]
// and its 95% interval from the ranks of the Mann-Whitney statistic (normal approximation with
// half a rank for continuity, so that without ties the interval excludes 1 exactly where
// ChangePValue is 5% or under, on the same side). Unpaired: the rounds of two runs have nothing
// to do with each other. Rounds of 0 or below are left out of each run first (a time of 0 reads
// below the clock's resolution, and b / 0 has no value), and the ranks come from the rounds kept;
// with fewer than changeRoundsNeeded kept on either side, no interval (sure is false). A tail
// other than 2.5% a side gives a wider or narrower interval (the ranks for that tail).
Interval ChangeBetweenRuns(const std::vector<double>& a, const std::vector<double>& b,
                           double tail = 0.025);

// The two-sided p-value of the Mann-Whitney U test between the rounds of two runs (the statistic
// whose ranks bound ChangeBetweenRuns's interval; normal approximation with ties and continuity
// corrected), over the rounds ChangeBetweenRuns keeps; 1 with fewer than changeRoundsNeeded kept
// on either side.
double ChangePValue(const std::vector<double>& a, const std::vector<double>& b);

// Two runs of one build on one machine differ by more than their rounds' spread shows, as if
// each run drew an offset of its own. With sd that
// offset's standard deviation on the log scale, the change's interval widened for it: each side's
// half width in logs and z sqrt(2) sd, one offset for each run, added in quadrature (z 1.96 for a
// 95% interval). Unchanged where the interval is not sure or sd is 0.
Interval WithBetweenRunSpread(const Interval& change, double sd);
// ChangePValue's p for a change whose interval WithBetweenRunSpread widened by sd: the test's z
// taken back to the standard error it implies on the log scale, the runs' offsets added to it.
double WithBetweenRunSpread(double p, const Interval& change, double sd);

enum class Verdict {
    Higher, // the whole interval above 1
    Lower,  // the whole interval below 1
    Same,   // the interval holds 1
    TooFew, // fewer rounds than the interval needs
};

Verdict Judge(const Interval& ratio);

// The finest step, in ms, at which the benchmark's times can be told apart. Its clocks resolve
// finer: QueryPerformanceCounter ticks at 10 MHz under Wine and on Windows 10 and later (0.1 us;
// a few MHz on older systems, still under 0.001 ms), and the card's timer queries count
// nanoseconds. The CSV prints its times to 0.0001 ms, which is the larger step, so that is the
// resolution.
constexpr double clockResolutionMs = 0.0001;

// Whether two times a and b (their estimates, in the unit of resolution) cannot be told apart by
// the clock: they differ by no more than its resolution, or one lies below it. Such a pair gets
// no faster or slower.
bool BelowClock(const Interval& a, const Interval& b, double resolution);

// The interval's half width in percent of its median, as "±x%" prints it.
double NoisePercent(const Interval& interval);

// "+-3.2%", or "+-?" when there is no interval, with plusMinus for "+-" (a page writes "\u00B1").
std::string NoiseText(const Interval& interval, const char* plusMinus = "+-");
