// The figures over every texture edge and the worst edge, on modelled runs: the edges pooled by
// their geometric mean keep their target and their interval covers it whatever the edges' noise,
// where a median over the edges moved with the noise; the worst edge's interval holds its truth
// though the edge was picked for being lowest; and where the edges' ratios differ widely, the
// answer says that it depends on the edge.
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "bench/figures/answers.h"
#include "bench/figures/round_figures.h"

namespace {

// A modelled run of the plain kind: at each edge, in each round, a block of the program and one
// of the reference drawn one after the other, 5 frames each. The round's load at the edge is
// shared by both blocks and cancels in their ratio; the program's block has noise of its own of
// the given spread (on the log scale), and every frame a little jitter. The program's true frame
// rate over the reference's at edge e is truths[e].
RoundInput ModelledRun(std::mt19937& engine, const std::vector<double>& truths, size_t rounds,
                       double noise) {
    std::normal_distribution<double> normal(0.0, 1.0);
    constexpr size_t frames = 5;
    RoundInput input;
    input.blockFrames = frames;
    for (size_t e = 0; e < truths.size(); ++e) {
        input.edges.push_back(1 << e);
    }
    for (const char* name : {"program", "reference"}) {
        RoundInput::Variant v;
        v.name = name;
        v.copies = false;
        v.frameMs.resize(truths.size());
        v.copyMs.resize(truths.size());
        input.variants.push_back(v);
    }
    for (size_t e = 0; e < truths.size(); ++e) {
        for (size_t r = 0; r < rounds; ++r) {
            const double load = std::exp(0.15 * normal(engine));
            const double own = std::exp(noise * normal(engine));
            for (size_t f = 0; f < frames; ++f) {
                input.variants[0].frameMs[e].push_back(2.0 / truths[e] * load * own *
                                                       std::exp(0.01 * normal(engine)));
                input.variants[1].frameMs[e].push_back(2.0 * load *
                                                       std::exp(0.01 * normal(engine)));
            }
        }
    }
    input.kinds = {{"plain", 0, 1}};
    input.ways = {{1, -1}};
    return input;
}

double GeometricMeanOf(const std::vector<double>& values) {
    double logs = 0.0;
    for (const double v : values) {
        logs += std::log(v);
    }
    return std::exp(logs / static_cast<double>(values.size()));
}

// readpixels over glCopyTexImage2D at the edges 1 to 512 in a default run on llvmpipe.
const std::vector<double> readPixelsTruths = {1.141, 1.176, 1.174, 1.172, 1.143,
                                              1.139, 1.135, 1.078, 0.980, 0.737};

// The share of runs whose figure's interval holds the truth.
template <typename Truth>
double Coverage(std::mt19937& engine, const std::vector<double>& truths, size_t rounds,
                double noise, const char* measure, Truth truth) {
    int covered = 0;
    constexpr int runs = 1000;
    for (int run = 0; run < runs; ++run) {
        const std::vector<Figure> figures =
            RoundFigures(ModelledRun(engine, truths, rounds, noise));
        const Figure* f = FindFigure(figures, measure, "plain", 0);
        EXPECT_NE(f, nullptr) << measure;
        if (f == nullptr) {
            return 0.0;
        }
        covered += f->interval.sure && f->interval.low <= truth && truth <= f->interval.high;
    }
    return static_cast<double>(covered) / runs;
}

} // namespace

TEST(PooledFigure, ThreeEdgesPoolToTheirGeometricMeanWhateverTheirNoise) {
    // Truths 1.0, 1.0 and 0.8, and in every round log noise +d, -d and 0: a median over the
    // edges would read max(exp(-d), 0.8), moving with d.
    for (const double d : {0.0, 0.05, 0.1, 0.2}) {
        RoundInput input;
        input.blockFrames = 1;
        input.edges = {1, 2, 4};
        const double truths[] = {1.0, 1.0, 0.8};
        const double noise[] = {d, -d, 0.0};
        for (const char* name : {"program", "reference"}) {
            RoundInput::Variant v;
            v.name = name;
            v.copies = false;
            v.frameMs.resize(3);
            v.copyMs.resize(3);
            input.variants.push_back(v);
        }
        for (size_t e = 0; e < 3; ++e) {
            for (int r = 0; r < 10; ++r) {
                input.variants[0].frameMs[e].push_back(2.0 / (truths[e] * std::exp(noise[e])));
                input.variants[1].frameMs[e].push_back(2.0);
            }
        }
        input.kinds = {{"plain", 0, 1}};
        input.ways = {{1, -1}};
        const std::vector<Figure> figures = RoundFigures(input);
        const Figure* pooled = FindFigure(figures, "kind_ratio", "plain", 0);
        ASSERT_NE(pooled, nullptr);
        EXPECT_NEAR(pooled->interval.median, 0.928, 0.005) << "per-edge log noise " << d;
    }
}

TEST(PooledFigure, CoversTheGeometricMeanOfEdgesThatDifferAtEveryNoise) {
    std::mt19937 engine(36);
    const double truth = GeometricMeanOf(readPixelsTruths);
    for (const double noise : {0.0, 0.05, 0.10, 0.12}) {
        EXPECT_GE(Coverage(engine, readPixelsTruths, 20, noise, "kind_ratio", truth), 0.93)
            << "the pooled figure's interval holding the edges' geometric mean " << truth
            << ", of 1000 runs of 20 rounds at per-edge noise " << noise;
    }
}

TEST(WorstEdge, HoldsItsTruthThoughPickedAsTheLowestOfTenEdges) {
    std::mt19937 engine(37);
    const std::vector<double> alike(10, 1.04);
    for (const size_t rounds : {10, 30}) {
        EXPECT_GE(Coverage(engine, alike, rounds, 0.06, "kind_worst_edge_ratio", 1.04), 0.93)
            << "the worst edge's interval holding 1.04 at every edge, of 1000 runs of " << rounds
            << " rounds";
    }
}

TEST(WorstEdge, IsTheEdgeWhoseRatioIsLowest) {
    std::mt19937 engine(38);
    const std::vector<Figure> figures =
        RoundFigures(ModelledRun(engine, {1.1, 0.9, 1.0, 1.2}, 12, 0.01));
    const Figure* worst = FindFigure(figures, "kind_worst_edge_ratio", "plain", 0);
    const Figure* atTwo = FindFigure(figures, "fps_ratio", "program", 2);
    ASSERT_NE(worst, nullptr);
    ASSERT_NE(atTwo, nullptr);
    EXPECT_EQ(worst->interval.median, atTwo->interval.median)
        << "the worst edge reads the ratio at edge 2, 0.9, the lowest of 1.1, 0.9, 1.0 and 1.2";
    EXPECT_NEAR(worst->interval.median, 0.9, 0.01);
    EXPECT_EQ(worst->picked, 4);
    EXPECT_FALSE(worst->roundRows);
}

TEST(EdgeDependence, IsSaidWhereTheEdgesDifferWidelyBeyondTheirNoise) {
    std::mt19937 engine(39);
    const std::vector<std::string> differ =
        EdgeDependenceSentences(RoundFigures(ModelledRun(engine, readPixelsTruths, 20, 0.03)));
    ASSERT_EQ(differ.size(), 1u);
    const std::string& s = differ[0];
    const std::string opening = "The program over the reference for plain depends on the texture "
                                "edge, beyond the noise: 0.7";
    EXPECT_EQ(s.substr(0, opening.size()), opening) << s;
    EXPECT_NE(s.find(" at edge 512, 1.1"), std::string::npos) << s;
    EXPECT_NE(s.find("their geometric mean, hides that."), std::string::npos) << s;
    // Alike at every edge, or apart beyond the noise by less than a tenth: nothing to say.
    const std::vector<double> near = {1.0, 1.0, 1.0, 1.0, 1.0, 1.05, 1.05, 1.05, 1.05, 1.05};
    for (const auto& truths : {std::vector<double>(10, 1.04), near}) {
        const std::vector<std::string> none =
            EdgeDependenceSentences(RoundFigures(ModelledRun(engine, truths, 20, 0.01)));
        EXPECT_TRUE(none.empty()) << none.front();
    }
}
