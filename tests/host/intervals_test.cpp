// The intervals and verdicts of the frame benchmark's figures, on generated rounds whose true
// median is known: the ranks from the binomial table, the signed-rank ranks against sign patterns
// and integer counts, the coverage over many seeded samples, the verdicts on ratios of equal and
// of different sides, and the change between runs against its U test.
#include "bench/figures/intervals.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <random>
#include <vector>

namespace {

// Uniform in (0, 1) from the engine's own bits, which every standard library draws alike.
double Uniform(std::mt19937& engine) {
    return (static_cast<double>(engine()) + 0.5) / 4294967296.0;
}

// Round figures of a skewed distribution, as a machine's rounds are: 2 ms plus an exponential
// tail of mean 0.3 ms, scaled. Its median is scale * (2 + 0.3 ln 2).
std::vector<double> Rounds(std::mt19937& engine, size_t n, double scale) {
    std::vector<double> rounds;
    for (size_t i = 0; i < n; ++i) {
        rounds.push_back(scale * (2.0 - 0.3 * std::log(1.0 - Uniform(engine))));
    }
    return rounds;
}

const double trueMedian = 2.0 + 0.3 * std::log(2.0);

// The verdict in words, for the failure messages.
const char* VerdictName(Verdict verdict) {
    switch (verdict) {
    case Verdict::Higher:
        return "higher";
    case Verdict::Lower:
        return "lower";
    case Verdict::Same:
        return "same";
    case Verdict::TooFew:
        break;
    }
    return "too few";
}

// Each side's share outside the interval as 1 / denominator, so that integer counts can be held
// against it exactly: the 95% interval's and a familywise one's for the lowest of ten figures.
const struct {
    double tail;
    uint32_t denominator;
} tails[] = {{0.025, 40}, {0.0025, 400}};

// An unsigned integer of four 32-bit words, least significant first: the signed-rank counts of
// 100 ranks stay below 2^100, and times a tail's denominator below 2^109.
using Wide = std::array<uint32_t, 4>;

Wide Plus(const Wide& x, const Wide& y) {
    Wide sum{};
    uint64_t carry = 0;
    for (size_t i = 0; i < sum.size(); ++i) {
        carry += static_cast<uint64_t>(x[i]) + y[i];
        sum[i] = static_cast<uint32_t>(carry);
        carry >>= 32;
    }
    EXPECT_EQ(carry, 0u) << "a count overflowed 128 bits";
    return sum;
}

Wide Times(const Wide& x, uint32_t factor) {
    Wide product{};
    uint64_t carry = 0;
    for (size_t i = 0; i < product.size(); ++i) {
        carry += static_cast<uint64_t>(x[i]) * factor;
        product[i] = static_cast<uint32_t>(carry);
        carry >>= 32;
    }
    EXPECT_EQ(carry, 0u) << "a count overflowed 128 bits";
    return product;
}

Wide PowerOfTwo(size_t n) {
    Wide power{};
    power[n / 32] = 1u << (n % 32);
    return power;
}

bool AtMost(const Wide& x, const Wide& y) {
    for (size_t i = x.size(); i-- > 0;) {
        if (x[i] != y[i]) {
            return x[i] < y[i];
        }
    }
    return true;
}

Wide FromCount(uint64_t count) {
    return {static_cast<uint32_t>(count), static_cast<uint32_t>(count >> 32), 0, 0};
}

// The largest k with P(T < k) <= 1 / denominator, from the number of sign patterns of n ranks
// whose plus ranks reach each sum: the patterns below k, times the denominator, at most 2^n.
size_t RankOfCounts(const std::vector<Wide>& ways, size_t n, uint32_t denominator) {
    const Wide all = PowerOfTwo(n);
    size_t k = 0;
    Wide below{};
    while (k < ways.size() && AtMost(Times(Plus(below, ways[k]), denominator), all)) {
        below = Plus(below, ways[k]);
        ++k;
    }
    return k;
}

} // namespace

TEST(MedianInterval, TakesTheRanksOfTheBinomialTable) {
    const struct {
        size_t n, k;
    } table[] = {{1, 0}, {5, 0}, {6, 1}, {10, 2}, {30, 10}, {100, 40}, {2000, 956}};
    for (const auto& row : table) {
        EXPECT_EQ(LowerRank(row.n), row.k) << "n = " << row.n;
    }
    // Ten rounds: the 2nd and the 9th value, whatever their order.
    const Interval ten = MedianInterval({10, 1, 9, 2, 8, 3, 7, 4, 6, 5});
    EXPECT_TRUE(ten.sure);
    EXPECT_DOUBLE_EQ(ten.median, 5.5);
    EXPECT_DOUBLE_EQ(ten.low, 2.0);
    EXPECT_DOUBLE_EQ(ten.high, 9.0);
    // Five rounds are too few for 95%: the range, and no verdict.
    const Interval five = MedianInterval({3, 1, 2, 5, 4});
    EXPECT_FALSE(five.sure);
    EXPECT_DOUBLE_EQ(five.median, 3.0);
    EXPECT_DOUBLE_EQ(five.low, 1.0);
    EXPECT_DOUBLE_EQ(five.high, 5.0);
    EXPECT_EQ(Judge(PairedRatio({1, 2, 3, 4, 5}, {2, 4, 6, 8, 10})), Verdict::TooFew);
    EXPECT_EQ(NoiseText(five), "+-?");
    EXPECT_EQ(NoiseText(ten), "+-63.6%");
}

TEST(MedianInterval, CoversTheTrueMedianInAtLeast93PercentOfSeededSamples) {
    std::mt19937 engine(20261225);
    for (const size_t n : {10, 30, 101}) {
        int covered = 0;
        for (int trial = 0; trial < 1000; ++trial) {
            const Interval interval = MedianInterval(Rounds(engine, n, 1.0));
            covered += interval.low <= trueMedian && trueMedian <= interval.high ? 1 : 0;
        }
        EXPECT_GE(covered, 930) << "of 1000 intervals over " << n << " rounds";
    }
}

TEST(Judge, CallsRatiosOfOneDistributionTheSameAndADifferenceBeyondTheNoise) {
    std::mt19937 engine(7);
    const struct {
        const char* what;
        double slower; // the numerator's frames this many times the denominator's
        Verdict wanted;
        int atLeast; // of 1000
    } table[] = {
        {"both sides from one distribution", 1.0, Verdict::Same, 930},
        {"the numerator 20% slower", 1.2, Verdict::Higher, 990},
        {"the numerator 20% faster", 1.0 / 1.2, Verdict::Lower, 990},
    };
    for (const auto& row : table) {
        int paired = 0;
        int unpaired = 0;
        for (int trial = 0; trial < 1000; ++trial) {
            const std::vector<double> a = Rounds(engine, 30, row.slower);
            const std::vector<double> b = Rounds(engine, 30, 1.0);
            paired += Judge(PairedRatio(a, b)) == row.wanted ? 1 : 0;
            unpaired += Judge(ChangeBetweenRuns(b, a)) == row.wanted ? 1 : 0;
        }
        EXPECT_GE(paired, row.atLeast) << row.what << ", paired round by round";
        EXPECT_GE(unpaired, row.atLeast) << row.what << ", two runs compared";
    }
}

TEST(RatioInterval, TakesTheSignedRankTableAndGivesRatiosBack) {
    // The signed-rank statistic's two-sided 5% points, as printed tables give them: 0 at 6
    // rounds, 8 at 10, 52 at 20, 137 at 30, 264 at 40; the interval's rank is one above. Counted
    // exactly to 100 rounds (at 41 the normal approximation would give 279); beyond, the normal
    // approximation with half a rank for continuity: floor(mean - z spread + 1/2).
    const struct {
        size_t n, k;
    } table[] = {{1, 0},    {5, 0},    {6, 1},    {10, 9},     {20, 53},    {30, 138},
                 {40, 265}, {41, 280}, {44, 328}, {100, 1956}, {101, 1997}, {2000, 949875}};
    for (const auto& row : table) {
        EXPECT_EQ(SignedRankLowerRank(row.n), row.k) << "n = " << row.n;
    }
    // Six rounds whose logarithms are -2, -1, 0, 1, 2 and 5 hundredths: of their 21 Walsh
    // averages the 11th is 0.5 hundredths, the smallest -2 and the largest 5; all back as ratios.
    std::vector<double> six;
    for (const double hundredths : {1.0, -2.0, 5.0, 0.0, 2.0, -1.0}) {
        six.push_back(std::exp(hundredths / 100.0));
    }
    const Interval interval = RatioInterval(six);
    EXPECT_TRUE(interval.sure);
    EXPECT_EQ(interval.samples, 6u);
    EXPECT_NEAR(interval.low, std::exp(-0.02), 1e-12);
    EXPECT_NEAR(interval.high, std::exp(0.05), 1e-12);
    EXPECT_NEAR(interval.median, std::exp(0.005), 1e-12);
    // A ratio read upside down is the same interval upside down.
    std::vector<double> inverted;
    for (const double r : six) {
        inverted.push_back(1.0 / r);
    }
    EXPECT_NEAR(RatioInterval(inverted).median, 1.0 / interval.median, 1e-12);
    EXPECT_NEAR(RatioInterval(inverted).low, 1.0 / interval.high, 1e-12);
    EXPECT_FALSE(RatioInterval({1.0, 1.1, 0.9, 1.0, 1.2}).sure);
}

TEST(RatioInterval, CoversTheTrueRatioInAtLeast93PercentOfSeededSamples) {
    std::mt19937 engine(20261230);
    std::normal_distribution<double> normal(0.0, 0.05);
    std::student_t_distribution<double> heavy(2.0);
    const double trueRatio = 1.2;
    for (const bool heavyTailed : {false, true}) {
        for (const size_t n : {10, 20, 30}) {
            int covered = 0;
            for (int trial = 0; trial < 1000; ++trial) {
                std::vector<double> ratios;
                for (size_t i = 0; i < n; ++i) {
                    const double noise = heavyTailed ? 0.03 * heavy(engine) : normal(engine);
                    ratios.push_back(trueRatio * std::exp(noise));
                }
                const Interval interval = RatioInterval(ratios);
                covered += interval.low <= trueRatio && trueRatio <= interval.high ? 1 : 0;
            }
            EXPECT_GE(covered, 930) << "of 1000 intervals over " << n << " rounds, "
                                    << (heavyTailed ? "t with 2 degrees of freedom" : "normal");
        }
    }
}

TEST(SignedRankLowerRank, AgreesWithEverySignPatternUpTo22Rounds) {
    // The sign patterns in Gray code order, each one sign away from the one before, so that T
    // moves by one rank a step; the first 2^n of them are every pattern of ranks 1 .. n.
    constexpr size_t most = 22;
    std::vector<uint64_t> patterns(most * (most + 1) / 2 + 1, 0);
    patterns[0] = 1;
    uint32_t signs = 0;
    size_t sum = 0;
    for (uint32_t step = 1; step < (1u << most); ++step) {
        size_t rank = 0; // 0-based: the sign flipped is the lowest set bit of the step
        while (((step >> rank) & 1u) == 0) {
            ++rank;
        }
        signs ^= 1u << rank;
        sum = (signs >> rank) & 1u ? sum + rank + 1 : sum - rank - 1;
        ++patterns[sum];
        if ((step & (step + 1)) != 0) {
            continue;
        }
        // Every pattern of n ranks seen: step is 2^n - 1.
        size_t n = 0;
        while ((step >> n) != 0) {
            ++n;
        }
        std::vector<Wide> ways;
        for (size_t t = 0; t <= n * (n + 1) / 2; ++t) {
            ways.push_back(FromCount(patterns[t]));
        }
        for (const auto& tail : tails) {
            EXPECT_EQ(SignedRankLowerRank(n, tail.tail), RankOfCounts(ways, n, tail.denominator))
                << "n = " << n << ", tail " << tail.tail;
        }
    }
}

TEST(SignedRankLowerRank, AgreesWithAnIntegerCountUpTo100Rounds) {
    // ways[t]: the sign patterns of ranks 1 .. n whose plus ranks sum to t, one rank added at a
    // time.
    std::vector<Wide> ways(1, FromCount(1));
    for (size_t n = 1; n <= 100; ++n) {
        ways.resize(n * (n + 1) / 2 + 1, Wide{});
        for (size_t t = ways.size() - 1; t >= n; --t) {
            ways[t] = Plus(ways[t], ways[t - n]);
        }
        for (const auto& tail : tails) {
            EXPECT_EQ(SignedRankLowerRank(n, tail.tail), RankOfCounts(ways, n, tail.denominator))
                << "n = " << n << ", tail " << tail.tail;
        }
    }
}

TEST(RatioInterval, GivesNoIntervalWhereNoRankReachesASmallTail) {
    // At 0.25% a side, P(T < 1) = 2^-n is first small enough at nine rounds; there the interval
    // is the whole range of the ratios.
    std::vector<double> ratios;
    for (const double hundredths : {1.0, -2.0, 5.0, 0.0, 2.0, -1.0, 3.0, -4.0, 4.0}) {
        ratios.push_back(std::exp(hundredths / 100.0));
    }
    const Interval nine = RatioInterval(ratios, 0.0025);
    EXPECT_TRUE(nine.sure);
    EXPECT_NEAR(nine.low, std::exp(-0.04), 1e-12);
    EXPECT_NEAR(nine.high, std::exp(0.05), 1e-12);
    EXPECT_TRUE(RatioInterval(ratios).sure);
    ratios.resize(8);
    EXPECT_FALSE(RatioInterval(ratios, 0.0025).sure) << "8 rounds at 0.25% a side";
    EXPECT_TRUE(RatioInterval(ratios).sure) << "8 rounds at 2.5% a side";
    EXPECT_STREQ(VerdictName(Judge(RatioInterval(ratios, 0.0025))), "too few");
    // Beyond the counted rounds too: the approximation's rank, or none below its first.
    const struct {
        size_t n;
        double tail;
        size_t k;
    } table[] = {
        {101, 0.0025, 1747}, {500, 0.0025, 53552}, {101, 1e-300, 0}, {100, 0.0, 0}, {101, 0.0, 0}};
    for (const auto& row : table) {
        EXPECT_EQ(SignedRankLowerRank(row.n, row.tail), row.k)
            << "n = " << row.n << ", tail " << row.tail;
    }
}

namespace {

struct Runs {
    std::vector<double> a;
    std::vector<double> b;
};

// Run a at 1 .. n and run b at c[j] + 0.5 + j / 1000, the c[j] in 0 .. n summing to u: exactly u
// of the n m pairs have b above a, and no two rounds tie.
Runs WithPairsAbove(size_t n, size_t m, size_t u) {
    Runs runs;
    for (size_t i = 1; i <= n; ++i) {
        runs.a.push_back(static_cast<double>(i));
    }
    for (size_t j = 0; j < m; ++j) {
        const size_t c = u / m + (j < u % m ? 1 : 0);
        runs.b.push_back(static_cast<double>(c) + 0.5 + static_cast<double>(j) / 1000.0);
    }
    return runs;
}

double PValueAt(size_t n, size_t m, size_t u) {
    const Runs runs = WithPairsAbove(n, m, u);
    return ChangePValue(runs.a, runs.b);
}

} // namespace

TEST(ChangeBetweenRuns, CallsAChangeExactlyWhereTheUTestDoesFrom6To100Rounds) {
    std::vector<std::pair<size_t, size_t>> counts;
    for (size_t n = 6; n <= 100; ++n) {
        counts.push_back({n, n});
    }
    for (const auto& unequal :
         {std::pair<size_t, size_t>{6, 100}, {100, 6}, {7, 13}, {13, 7}, {30, 57}, {64, 17}}) {
        counts.push_back(unequal);
    }
    for (const auto& [n, m] : counts) {
        // The fewest pairs above with p <= 5%, found on the p-value alone: it falls as U moves
        // away from half the pairs.
        const size_t pairs = n * m;
        size_t far = pairs / 2 + 1;
        size_t last = pairs;
        ASSERT_LE(PValueAt(n, m, last), 0.05) << n << " and " << m << " rounds";
        while (far < last) {
            const size_t middle = (far + last) / 2;
            if (PValueAt(n, m, middle) <= 0.05) {
                last = middle;
            } else {
                far = middle + 1;
            }
        }
        const size_t threshold = last;
        // Just inside the noise, at the threshold and past it, on both sides.
        for (const size_t above : {threshold - 1, threshold, threshold + 1}) {
            for (const size_t u : {above, pairs - above}) {
                if (above > pairs) {
                    continue;
                }
                const Runs runs = WithPairsAbove(n, m, u);
                const double p = ChangePValue(runs.a, runs.b);
                const Verdict wanted =
                    p > 0.05 ? Verdict::Same : (2 * u > pairs ? Verdict::Higher : Verdict::Lower);
                EXPECT_STREQ(VerdictName(Judge(ChangeBetweenRuns(runs.a, runs.b))),
                             VerdictName(wanted))
                    << n << " and " << m << " rounds, U = " << u << " of " << pairs
                    << ", p = " << p;
            }
        }
    }
}

TEST(ChangeBetweenRuns, LeavesOutRoundsOfZeroBeforePairingThem) {
    // The card clock's copy time reads 0 at small edges. Run a keeps 1 .. 6, run b is 10 .. 60:
    // the ratios are 10 j / i, and 6 rounds on each side give the 6th of the 36 from each end,
    // 10 * 2/5 and 10 * 5/2, with 10 (j = i, ranks 16 to 21) in the middle.
    const std::vector<double> a = {0.0, 3.0, 1.0, 0.0, 6.0, 2.0, 5.0, 4.0, 0.0};
    const std::vector<double> kept = {3.0, 1.0, 6.0, 2.0, 5.0, 4.0};
    const std::vector<double> b = {10.0, 20.0, 30.0, 40.0, 50.0, 60.0};
    const Interval change = ChangeBetweenRuns(a, b);
    EXPECT_TRUE(change.sure);
    EXPECT_DOUBLE_EQ(change.median, 10.0);
    EXPECT_DOUBLE_EQ(change.low, 4.0);
    EXPECT_DOUBLE_EQ(change.high, 25.0);
    const Interval withoutZeros = ChangeBetweenRuns(kept, b);
    EXPECT_EQ(change.low, withoutZeros.low);
    EXPECT_EQ(change.high, withoutZeros.high);
    EXPECT_EQ(change.median, withoutZeros.median);
    EXPECT_EQ(change.samples, withoutZeros.samples);
    EXPECT_EQ(ChangePValue(a, b), ChangePValue(kept, b));
    EXPECT_LT(ChangePValue(a, b), 0.05);
    // Fewer than six rounds kept on either side: no interval and p = 1, however many were run.
    const struct {
        const char* what;
        std::vector<double> a, b;
    } tooFew[] = {
        {"five of a's eight kept", {0.0, 1.0, 2.0, 0.0, 3.0, 4.0, 5.0, 0.0}, b},
        {"five of b's seven kept", kept, {10.0, 0.0, 20.0, 30.0, 0.0, 40.0, 50.0}},
        {"a round below 0 left out too", {1.0, 2.0, -3.0, 4.0, 5.0, 6.0}, b},
    };
    for (const auto& row : tooFew) {
        EXPECT_FALSE(ChangeBetweenRuns(row.a, row.b).sure) << row.what;
        EXPECT_STREQ(VerdictName(Judge(ChangeBetweenRuns(row.a, row.b))), "too few") << row.what;
        EXPECT_EQ(ChangePValue(row.a, row.b), 1.0) << row.what;
    }
}

TEST(WithBetweenRunSpread, WidensByBothRunsOffsetsInQuadratureAndLeavesTheRestAlone) {
    Interval change;
    change.median = 1.02;
    change.low = 1.01;
    change.high = 1.03;
    change.sure = true;
    // ln(1.01 / 1.02) and ln(1.03 / 1.02) each with 1.96 sqrt(2) 1% in quadrature.
    const Interval widened = WithBetweenRunSpread(change, 0.01);
    EXPECT_NEAR(widened.low, 0.990432, 1e-6);
    EXPECT_NEAR(widened.high, 1.050417, 1e-6);
    EXPECT_EQ(widened.median, 1.02);
    EXPECT_STREQ(VerdictName(Judge(change)), "higher");
    EXPECT_STREQ(VerdictName(Judge(widened)), "same");
    EXPECT_EQ(WithBetweenRunSpread(change, 0.0).low, 1.01);
    Interval unsure = change;
    unsure.sure = false;
    EXPECT_EQ(WithBetweenRunSpread(unsure, 0.01).low, 1.01);
    EXPECT_EQ(WithBetweenRunSpread(0.01, change, 0.0), 0.01);
    EXPECT_EQ(WithBetweenRunSpread(1.0, change, 0.01), 1.0);
    EXPECT_GT(WithBetweenRunSpread(0.01, change, 0.01), 0.05);
}

TEST(WithBetweenRunSpread, HoldsTwoRunsOfOneBuildThatEachDrawAnOffsetTheirRoundsDoNotShow) {
    // Pairs of runs of one build: 20 rounds each of 1% log-normal noise about an offset of the
    // run's own, 1% on the log scale. Their rounds' interval misses the offsets in most pairs.
    std::mt19937 engine(2027);
    const auto normal = [&] {
        return std::sqrt(-2.0 * std::log(Uniform(engine))) *
               std::cos(6.283185307 * Uniform(engine));
    };
    const auto run = [&] {
        const double offset = 0.01 * normal();
        std::vector<double> rounds;
        for (int i = 0; i < 20; ++i) {
            rounds.push_back(std::exp(offset + 0.01 * normal()));
        }
        return rounds;
    };
    const int pairs = 2000;
    int calledWithin = 0, called = 0, smallP = 0, agree = 0;
    for (int i = 0; i < pairs; ++i) {
        const std::vector<double> a = run(), b = run();
        const Interval within = ChangeBetweenRuns(a, b);
        const Interval widened = WithBetweenRunSpread(within, 0.01);
        const double p = WithBetweenRunSpread(ChangePValue(a, b), within, 0.01);
        calledWithin += Judge(within) != Verdict::Same;
        called += Judge(widened) != Verdict::Same;
        smallP += p <= 0.05;
        agree += (p <= 0.05) == (Judge(widened) != Verdict::Same);
    }
    EXPECT_GT(calledWithin, pairs / 5) << "the rounds alone call too few pairs changed to show it";
    EXPECT_GE(called, pairs * 3 / 100) << "widened interval calls a change in too few pairs";
    EXPECT_LE(called, pairs * 7 / 100) << "widened interval calls a change in too many pairs";
    EXPECT_GE(smallP, pairs * 3 / 100) << "widened p-value is 5% or under in too few pairs";
    EXPECT_LE(smallP, pairs * 7 / 100) << "widened p-value is 5% or under in too many pairs";
    EXPECT_GE(agree, pairs * 98 / 100) << "the p-value and the interval disagree too often";
}
