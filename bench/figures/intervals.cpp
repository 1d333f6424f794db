#include "bench/figures/intervals.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

namespace {

constexpr double defaultTail = 0.025; // each side of a 95% interval
constexpr double normalQuantile = 1.959963984540054;

// P(Binomial(n, 1/2) <= k), summed in logarithms so that large n do not underflow.
double BinomialAtMost(size_t n, size_t k) {
    const double logHalfPower = -static_cast<double>(n) * std::log(2.0);
    const double logN = std::lgamma(static_cast<double>(n) + 1.0);
    double sum = 0.0;
    for (size_t i = 0; i <= k && i <= n; ++i) {
        sum += std::exp(logN - std::lgamma(static_cast<double>(i) + 1.0) -
                        std::lgamma(static_cast<double>(n - i) + 1.0) + logHalfPower);
    }
    return sum;
}

double MedianOfSorted(const std::vector<double>& sorted) {
    const size_t n = sorted.size();
    return n % 2 == 1 ? sorted[n / 2] : 0.5 * (sorted[n / 2 - 1] + sorted[n / 2]);
}

// The interval between ranks k and n + 1 - k of sorted values (1-based), or the whole range when
// k is 0.
Interval Between(const std::vector<double>& sorted, size_t k) {
    Interval result;
    result.samples = sorted.size();
    if (sorted.empty()) {
        return result;
    }
    result.median = MedianOfSorted(sorted);
    result.sure = k > 0;
    const size_t lowIndex = k > 0 ? k - 1 : 0;
    result.low = sorted[lowIndex];
    result.high = sorted[sorted.size() - 1 - lowIndex];
    return result;
}

// Adds rank `rank` to the signed-rank counts of ranks 1 .. rank - 1: ways[t] becomes the number
// of sign patterns of ranks 1 .. rank whose ranks with a plus sign sum to t.
void AddSignedRank(std::vector<double>& ways, size_t rank) {
    ways.resize(rank * (rank + 1) / 2 + 1, 0.0);
    for (size_t sum = ways.size() - 1; sum >= rank; --sum) {
        ways[sum] += ways[sum - rank];
    }
}

// The largest k with P(T < k) <= tail for the counts of n ranks, at most n (n + 1) / 4. Past
// about 60 ranks the counts lose their last bits in a double: a rank could come out one off only
// for a tail within a relative 1e-13 or so of a sum of counts.
size_t RankFromCounts(const std::vector<double>& ways, size_t n, double tail) {
    const double allowed = tail * std::pow(2.0, static_cast<double>(n));
    const size_t most = n * (n + 1) / 4;
    size_t k = 0;
    double below = 0.0;
    while (k < most && below + ways[k] <= allowed) {
        below += ways[k];
        ++k;
    }
    return k;
}

// z with P(Z > z) = tail for a standard normal Z, by bisection: the standard library has erfc
// but not its inverse.
double UpperNormalQuantile(double tail) {
    double low = -40.0;
    double high = 40.0;
    for (int step = 0; step < 100; ++step) {
        const double middle = 0.5 * (low + high);
        if (0.5 * std::erfc(middle / std::sqrt(2.0)) > tail) {
            low = middle;
        } else {
            high = middle;
        }
    }
    return 0.5 * (low + high);
}

constexpr size_t exactSignedRanks = 100; // counting n ranks costs about n^3 / 6 additions

// The rounds that hold a time: 0 reads below the clock's resolution, and b / 0 has no value.
std::vector<double> Positive(const std::vector<double>& rounds) {
    std::vector<double> kept;
    for (const double v : rounds) {
        if (v > 0.0) {
            kept.push_back(v);
        }
    }
    return kept;
}

// The rank k of ChangeBetweenRuns for n and m rounds kept; 0 when too few. With U the pairs
// where b is above a, the k-th smallest ratio is above 1 exactly when fewer than k pairs have b
// at or below a, i.e. U >= nm + 1 - k; the U test (half a rank for continuity) calls that side at
// p <= 5% when U >= nm / 2 + 1/2 + z sigma. Equal thresholds give k = floor(nm / 2 + 1/2 - z
// sigma), and by symmetry the same k serves the high end.
size_t ChangeLowerRank(size_t n, size_t m, double tail) {
    if (n < changeRoundsNeeded || m < changeRoundsNeeded) {
        return 0;
    }
    const double pairs = static_cast<double>(n) * static_cast<double>(m);
    const double sigma = std::sqrt(pairs * static_cast<double>(n + m + 1) / 12.0);
    // The normal quantile of the tail, by bisection: 1.96 for 2.5%.
    double z = normalQuantile;
    if (tail != 0.025) {
        double low = 0.0, high = 10.0;
        for (int i = 0; i < 60; ++i) {
            z = (low + high) / 2.0;
            (0.5 * std::erfc(z / std::sqrt(2.0)) > tail ? low : high) = z;
        }
    }
    const double k = std::floor(pairs / 2.0 + 0.5 - z * sigma);
    return k >= 1.0 ? static_cast<size_t>(k) : 0;
}

} // namespace

size_t SignedRankLowerRank(size_t n, double tail) {
    if (n <= exactSignedRanks) {
        // The 95% ranks are counted once, for every n together: a run asks for them after each
        // round, for every figure. Other tails are counted for the n asked.
        static const std::vector<size_t> ranks = [] {
            std::vector<size_t> k(exactSignedRanks + 1, 0);
            std::vector<double> ways(1, 1.0);
            for (size_t size = 1; size <= exactSignedRanks; ++size) {
                AddSignedRank(ways, size);
                k[size] = RankFromCounts(ways, size, defaultTail);
            }
            return k;
        }();
        if (tail == defaultTail) {
            return ranks[n];
        }
        std::vector<double> ways(1, 1.0);
        for (size_t size = 1; size <= n; ++size) {
            AddSignedRank(ways, size);
        }
        return RankFromCounts(ways, n, tail);
    }
    if (tail <= 0.0) {
        return 0;
    }
    const double size = static_cast<double>(n);
    const double mean = size * (size + 1.0) / 4.0;
    const double spread = std::sqrt(size * (size + 1.0) * (2.0 * size + 1.0) / 24.0);
    const double k = std::floor(mean - UpperNormalQuantile(tail) * spread + 0.5);
    return k >= 1.0 ? static_cast<size_t>(std::min(k, std::floor(mean))) : 0;
}

Interval RatioInterval(const std::vector<double>& ratios, double tail) {
    std::vector<double> logs;
    for (const double r : ratios) {
        if (r > 0.0) {
            logs.push_back(std::log(r));
        }
    }
    std::vector<double> walsh;
    walsh.reserve(logs.size() * (logs.size() + 1) / 2);
    for (size_t i = 0; i < logs.size(); ++i) {
        for (size_t j = i; j < logs.size(); ++j) {
            walsh.push_back(0.5 * (logs[i] + logs[j]));
        }
    }
    std::sort(walsh.begin(), walsh.end());
    Interval result = Between(walsh, SignedRankLowerRank(logs.size(), tail));
    result.samples = logs.size();
    if (!walsh.empty()) {
        result.median = std::exp(result.median);
        result.low = std::exp(result.low);
        result.high = std::exp(result.high);
    }
    return result;
}

size_t LowerRank(size_t n) {
    // P(B <= k - 1) <= tail; the sum grows with k, so walk up while it holds.
    size_t k = 0;
    while (k + 1 <= n / 2 && BinomialAtMost(n, k) <= defaultTail) {
        ++k;
    }
    return k;
}

double MedianOf(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values.empty() ? 0.0 : MedianOfSorted(values);
}

Interval MedianInterval(std::vector<double> samples) {
    std::sort(samples.begin(), samples.end());
    return Between(samples, LowerRank(samples.size()));
}

Interval PairedRatio(const std::vector<double>& numerator, const std::vector<double>& denominator) {
    std::vector<double> ratios;
    const size_t rounds = std::min(numerator.size(), denominator.size());
    for (size_t i = 0; i < rounds; ++i) {
        if (denominator[i] != 0.0) {
            ratios.push_back(numerator[i] / denominator[i]);
        }
    }
    return RatioInterval(ratios);
}

Interval ChangeBetweenRuns(const std::vector<double>& aRounds, const std::vector<double>& bRounds,
                           double tail) {
    const std::vector<double> a = Positive(aRounds);
    const std::vector<double> b = Positive(bRounds);
    std::vector<double> ratios;
    ratios.reserve(a.size() * b.size());
    for (const double before : a) {
        for (const double after : b) {
            ratios.push_back(after / before);
        }
    }
    std::sort(ratios.begin(), ratios.end());
    return Between(ratios, ChangeLowerRank(a.size(), b.size(), tail));
}

double ChangePValue(const std::vector<double>& aRounds, const std::vector<double>& bRounds) {
    const std::vector<double> a = Positive(aRounds);
    const std::vector<double> b = Positive(bRounds);
    if (a.size() < changeRoundsNeeded || b.size() < changeRoundsNeeded) {
        return 1.0;
    }
    // Midranks over both runs, so that tied rounds share their rank.
    std::vector<std::pair<double, int>> all;
    for (const double v : a) {
        all.push_back({v, 0});
    }
    for (const double v : b) {
        all.push_back({v, 1});
    }
    std::sort(all.begin(), all.end());
    double rankSumB = 0.0;
    double tieTerm = 0.0;
    for (size_t i = 0; i < all.size();) {
        size_t j = i;
        while (j < all.size() && all[j].first == all[i].first) {
            ++j;
        }
        const double midrank = 0.5 * static_cast<double>(i + 1 + j);
        for (size_t t = i; t < j; ++t) {
            rankSumB += all[t].second == 1 ? midrank : 0.0;
        }
        const double tied = static_cast<double>(j - i);
        tieTerm += tied * tied * tied - tied;
        i = j;
    }
    const double n = static_cast<double>(a.size());
    const double m = static_cast<double>(b.size());
    const double u = rankSumB - m * (m + 1.0) / 2.0;
    const double variance = n * m / 12.0 * ((n + m + 1.0) - tieTerm / ((n + m) * (n + m - 1.0)));
    if (variance <= 0.0) {
        return 1.0;
    }
    const double z = std::max(0.0, std::fabs(u - n * m / 2.0) - 0.5) / std::sqrt(variance);
    return std::min(1.0, std::erfc(z / std::sqrt(2.0)));
}

Interval WithBetweenRunSpread(const Interval& change, double sd) {
    if (!change.sure || sd <= 0.0 || change.low <= 0.0 || change.median <= 0.0) {
        return change;
    }
    const double centre = std::log(change.median);
    const double offsets = normalQuantile * std::sqrt(2.0) * sd;
    const auto wider = [&](double end) {
        const double half = std::log(end) - centre;
        // Not std::hypot, which would import _hypot beyond the C runtime functions the exe keeps
        // to.
        return std::exp(centre + std::copysign(std::sqrt(half * half + offsets * offsets), half));
    };
    Interval widened = change;
    widened.low = wider(change.low);
    widened.high = wider(change.high);
    return widened;
}

double WithBetweenRunSpread(double p, const Interval& change, double sd) {
    if (!change.sure || sd <= 0.0 || change.median <= 0.0 || p >= 1.0) {
        return p;
    }
    const double shift = std::fabs(std::log(change.median));
    // The z of p, by bisection on the normal tail.
    double low = 0.0, high = 40.0;
    for (int i = 0; i < 100; ++i) {
        const double z = (low + high) / 2.0;
        (std::erfc(z / std::sqrt(2.0)) > p ? low : high) = z;
    }
    const double z = (low + high) / 2.0;
    if (z <= 0.0 || shift <= 0.0) {
        return p;
    }
    const double within = shift / z;
    const double total = std::sqrt(within * within + 2.0 * sd * sd);
    return std::min(1.0, std::erfc(shift / total / std::sqrt(2.0)));
}

Verdict Judge(const Interval& ratio) {
    if (!ratio.sure) {
        return Verdict::TooFew;
    }
    if (ratio.low > 1.0) {
        return Verdict::Higher;
    }
    return ratio.high < 1.0 ? Verdict::Lower : Verdict::Same;
}

bool BelowClock(const Interval& a, const Interval& b, double resolution) {
    // Printed values one step apart differ by the step give or take a rounding error.
    const double step = resolution * (1.0 + 1e-6);
    return std::fabs(a.median - b.median) <= step || std::fabs(a.median) < resolution ||
           std::fabs(b.median) < resolution;
}

double NoisePercent(const Interval& interval) {
    if (interval.median == 0.0) {
        return 0.0;
    }
    return 50.0 * (interval.high - interval.low) / std::fabs(interval.median);
}

std::string NoiseText(const Interval& interval, const char* plusMinus) {
    if (!interval.sure) {
        return std::string(plusMinus) + "?";
    }
    char text[32];
    snprintf(text, sizeof text, "%.1f%%", NoisePercent(interval));
    return plusMinus + std::string(text);
}
