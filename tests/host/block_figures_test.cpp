// A block's figure from its frames (the median, the fastest frame, the mean of the fastest
// fifth) on blocks of known answer, the first frames of each block taken alone, a run's frames
// written as text and read back exactly, and the block_figures tool on a modelled run whose
// per-round spread is known.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "bench/figures/round_input_text.h"

namespace {

struct BlockCase {
    std::vector<double> frames;
    double median, minimum, fifth;
    const char* what;
};

const BlockCase blockCases[] = {
    {{2, 2, 2, 9, 9}, 2, 2, 2, "a cost of 2 ms, two frames delayed"},
    {{9, 9, 9, 2, 2}, 9, 2, 2, "a cost of 2 ms, most of the block delayed"},
    {{3, 9, 2, 9, 4, 2.5, 9, 9, 9, 5}, 7, 2, 2.25, "ten frames: the fifth is the fastest two"},
    {{4, 3}, 3.5, 3, 3, "two frames: the fifth is at least one frame"},
    {{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20},
     10.5,
     1,
     2.5,
     "twenty frames: the fastest four"},
};

TEST(BlockFigure, EachCandidateOnBlocksOfKnownAnswer) {
    for (const BlockCase& c : blockCases) {
        EXPECT_DOUBLE_EQ(MedianOf(c.frames), c.median) << "median: " << c.what;
        EXPECT_DOUBLE_EQ(MinimumOf(c.frames), c.minimum) << "minimum: " << c.what;
        EXPECT_DOUBLE_EQ(FastestFifthMean(c.frames), c.fifth) << "fastest fifth: " << c.what;
    }
}

TEST(BlockFigure, TakesTheFirstFramesOfEachBlockOnly) {
    const std::vector<double> twoBlocks = {1, 5, 5, 5, 7, 2, 2, 2};
    struct {
        BlockFigure figure;
        size_t used;
        std::vector<double> figures;
        const char* what;
    } const cases[] = {
        {MedianOf, 0, {5, 2}, "the medians of all four frames"},
        {MedianOf, 2, {3, 4.5}, "the medians of the first two"},
        {MinimumOf, 1, {1, 7}, "the first frame alone"},
        {MinimumOf, 3, {1, 2}, "the fastest of the first three"},
        {MedianOf, 9, {5, 2}, "more than a block holds: all of it"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(BlockFigures(twoBlocks, 4, c.figure, c.used), c.figures) << c.what;
    }
    // A last block cut short still counts, cut to the frames asked for.
    EXPECT_EQ(BlockFigures({1, 5, 5, 5, 7, 2}, 4, MedianOf, 3), (std::vector<double>{5, 4.5}));
}

// Two variants at two edges whose blocks of four hold one fast frame first, then slow ones.
RoundInput FastFrameFirst() {
    RoundInput input;
    input.blockFrames = 4;
    input.edges = {1, 2};
    for (const char* name : {"program", "reference"}) {
        RoundInput::Variant v;
        v.name = name;
        v.frameMs = {{1, 4, 4, 4, 2, 8, 8, 8}, {1, 4, 4, 4, 2, 8, 8, 8}};
        v.copyMs = {{0.5, 1, 1, 1, 0.5, 1, 1, 1}, {0.5, 1, 1, 1, 0.5, 1, 1, 1}};
        input.variants.push_back(v);
    }
    input.kinds = {{"plain", 0, 1}};
    input.ways = {{1, -1}};
    return input;
}

TEST(BlockFigure, TheFiguresFollowTheInputsBlockFigureAndFrames) {
    RoundInput input = FastFrameFirst();
    struct {
        BlockFigure figure;
        size_t used;
        std::vector<double> frameMs, copyMs;
        const char* what;
    } const cases[] = {
        {MedianOf, 0, {4, 8}, {1, 1}, "the median of every frame, as a run reads them"},
        {MinimumOf, 0, {1, 2}, {0.5, 0.5}, "the fastest frame"},
        {MedianOf, 2, {2.5, 5}, {0.75, 0.75}, "the median of the first two frames"},
    };
    for (const auto& c : cases) {
        input.blockFigure = c.figure;
        input.usedFrames = c.used;
        const std::vector<Figure> figures = RoundFigures(input);
        const Figure* frames = FindFigure(figures, "frame_ms", "program", 2);
        const Figure* copies = FindFigure(figures, "copy_ms", "reference", 1);
        ASSERT_NE(frames, nullptr);
        ASSERT_NE(copies, nullptr);
        EXPECT_EQ(frames->rounds, c.frameMs) << "frame_ms: " << c.what;
        EXPECT_EQ(copies->rounds, c.copyMs) << "copy_ms: " << c.what;
    }
}

// A run's input with every field set, and numbers whose digits are hard to keep.
RoundInput EveryField() {
    RoundInput input;
    input.blockFrames = 3;
    input.edges = {1, 2, 512};
    const char* names[] = {"program", "reference beside a way", "copy-readpixels"};
    for (int n = 0; n < 3; ++n) {
        RoundInput::Variant v;
        v.name = names[n];
        v.copies = n != 1;
        v.ownFigures = n != 2;
        v.rounds = n == 2 ? std::vector<int>{0, 2} : std::vector<int>{};
        for (int e = 0; e < 3; ++e) {
            v.frameMs.push_back({0.1, 1.0 / 3.0, 2.0000000000000004, 1e-300, 123456.789, -0.0,
                                 std::nextafter(2.5, 3.0) + n + e});
            v.copyMs.push_back(n == 1 ? std::vector<double>{} : std::vector<double>{0.2 * e});
        }
        if (n == 0) {
            v.gpuMs = {{}, {0.0004, 0.0005}, {}};
        }
        input.variants.push_back(v);
    }
    input.kinds = {{"plain", 0, 1}, {"help english", 2, 1}};
    input.ways = {{1, -1}, {2, 1}};
    input.noRows = 2;
    input.again = 1;
    return input;
}

TEST(RoundInputText, ReadsBackEveryFieldExactly) {
    const RoundInput input = EveryField();
    const std::string text = RoundInputText(input);
    RoundInput read;
    std::string why;
    ASSERT_TRUE(ReadRoundInput(text, &read, &why)) << why << "\n" << text;
    EXPECT_EQ(read.blockFrames, input.blockFrames);
    EXPECT_EQ(read.edges, input.edges);
    ASSERT_EQ(read.variants.size(), input.variants.size());
    for (size_t v = 0; v < input.variants.size(); ++v) {
        const RoundInput::Variant& a = input.variants[v];
        const RoundInput::Variant& b = read.variants[v];
        EXPECT_EQ(b.name, a.name);
        EXPECT_EQ(b.copies, a.copies) << a.name;
        EXPECT_EQ(b.ownFigures, a.ownFigures) << a.name;
        EXPECT_EQ(b.rounds, a.rounds) << a.name;
        // Bit for bit: == holds 0.0 and -0.0 alike, memcmp would not.
        for (size_t e = 0; e < a.frameMs.size(); ++e) {
            ASSERT_EQ(b.frameMs[e].size(), a.frameMs[e].size()) << a.name << " edge " << e;
            for (size_t i = 0; i < a.frameMs[e].size(); ++i) {
                EXPECT_EQ(b.frameMs[e][i], a.frameMs[e][i]) << a.name << " edge " << e;
                EXPECT_EQ(std::signbit(b.frameMs[e][i]), std::signbit(a.frameMs[e][i]));
            }
        }
        EXPECT_EQ(b.copyMs, a.copyMs) << a.name;
        EXPECT_EQ(b.gpuMs, a.gpuMs) << a.name;
    }
    ASSERT_EQ(read.kinds.size(), 2u);
    EXPECT_EQ(read.kinds[1].name, "help english");
    EXPECT_EQ(read.kinds[1].program, 2);
    EXPECT_EQ(read.kinds[1].reference, 1);
    ASSERT_EQ(read.ways.size(), 2u);
    EXPECT_EQ(read.ways[0].beside, -1);
    EXPECT_EQ(read.ways[1].variant, 2);
    EXPECT_EQ(read.ways[1].beside, 1);
    EXPECT_EQ(read.noRows, 2);
    EXPECT_EQ(read.again, 1);
    EXPECT_EQ(RoundInputText(read), text) << "written again, the same text";
}

TEST(RoundInputText, RefusesWhatItCannotReadNamingTheLine) {
    const std::string good = RoundInputText(FastFrameFirst());
    const auto replaced = [&](const std::string& from, const std::string& to) {
        std::string text = good;
        const size_t at = text.find(from);
        EXPECT_NE(at, std::string::npos) << from;
        return at == std::string::npos ? text : text.replace(at, from.size(), to);
    };
    const struct {
        std::string text;
        std::string why;
    } cases[] = {
        {"", "line 1: empty"},
        {replaced("round_input 1", "round_input 2"), "line 1: not a round input"},
        {replaced("frame_ms 1 1 4", "frame_ms 1 1 x4"), "line 9: frame_ms: x4 is not a number"},
        {replaced("frame_ms 1 1 4", "frame_ms 2 1 4"), "line 9: frame_ms: no edge index"},
        {replaced("kind 0 1 plain", "kind 0 2 plain"), "line 20: kind: no such variants"},
        {replaced("way 1 -1", "way 1 -2"), "line 21: cannot be read: way 1 -2"},
        {replaced("copies 1", "copies 2"), "line 5: cannot be read: copies 2"},
        {replaced("block_frames 4", "block_frames 0"), "line 2: cannot be read"},
        {replaced("variant program\n", "frame_ms 0 1\nvariant program\n"),
         "line 4: frame_ms before any variant"},
        {replaced("again -1", "agains -1"), "line 23: cannot be read: agains -1"},
    };
    RoundInput read;
    std::string whyGood;
    ASSERT_TRUE(ReadRoundInput(good, &read, &whyGood)) << whyGood;
    for (const auto& c : cases) {
        std::string why;
        EXPECT_FALSE(ReadRoundInput(c.text, &read, &why)) << c.why;
        EXPECT_EQ(why.substr(0, c.why.size()), c.why) << c.text;
    }
}

// The output of the block_figures tool on the input, written to a file of its own.
std::string ToolOutput(const RoundInput& input) {
    const std::string path = testing::TempDir() + "block_figures_test_frames.txt";
    std::ofstream(path, std::ios::binary) << RoundInputText(input);
    FILE* pipe = popen((std::string(BLOCK_FIGURES_EXE) + " " + path + " 2>&1").c_str(), "r");
    std::string output;
    char buffer[4096];
    size_t got = 0;
    while (pipe != nullptr && (got = fread(buffer, 1, sizeof buffer, pipe)) > 0) {
        output.append(buffer, got);
    }
    EXPECT_EQ(pipe == nullptr ? -1 : pclose(pipe), 0) << output;
    std::remove(path.c_str());
    return output;
}

std::vector<std::string> LinesWith(const std::string& text, const std::string& part) {
    std::vector<std::string> lines;
    size_t start = 0;
    while (start < text.size()) {
        const size_t end = std::min(text.find('\n', start), text.size());
        const std::string line = text.substr(start, end - start);
        if (line.find(part) != std::string::npos) {
            lines.push_back(line);
        }
        start = end + 1;
    }
    return lines;
}

// A modelled run of 8 rounds, blocks of 10 frames at one edge. The reference's frames are all
// 2 ms. The program's block holds two fast frames (the first and the sixth) whose ratio to the
// reference is exp(+-1%) round by round, and eight frames delayed by 10% more or less, their
// ratio exp(-10% +- 5%): the fastest frames give a per-round spread of 1.07% (the standard
// deviation of eight logs of +-1%) about 1, the median 5.35% about exp(-10%) = 0.9048. A way at
// 1 ms beside a reference block of 2 ms is exactly twice as fast every round.
RoundInput ModelledRun() {
    RoundInput input;
    input.blockFrames = 10;
    input.edges = {1};
    for (const char* name : {"program", "reference", "way", "reference-beside-way"}) {
        RoundInput::Variant v;
        v.name = name;
        v.frameMs.resize(1);
        v.copyMs.resize(1);
        input.variants.push_back(v);
    }
    input.variants[3].ownFigures = false;
    for (int r = 0; r < 8; ++r) {
        const double sign = r % 2 == 0 ? 1.0 : -1.0;
        for (int f = 0; f < 10; ++f) {
            const bool fast = f == 0 || f == 5;
            input.variants[0].frameMs[0].push_back(fast ? 2.0 / std::exp(sign * 0.01)
                                                        : 2.0 * std::exp(0.10 - sign * 0.05));
            input.variants[1].frameMs[0].push_back(2.0);
            input.variants[2].frameMs[0].push_back(1.0);
            input.variants[3].frameMs[0].push_back(2.0);
        }
    }
    input.kinds = {{"plain", 0, 1}};
    input.ways = {{1, -1}, {2, 3}};
    return input;
}

TEST(BlockFiguresTool, GivesTheKnownSpreadOfAModelledRun) {
    const std::string output = ToolOutput(ModelledRun());
    // block, frames, figure, estimate, +-%, spread%
    const std::vector<std::string> rows = {
        "median      5  kind_ratio plain                                 0.9048     5.00     5.35",
        "median      5  way_fps_ratio way                                2.0000     0.00     0.00",
        "minimum     5  kind_ratio plain                                 1.0000     1.00     1.07",
        "fifth       5  kind_ratio plain                                 1.0000     1.00     1.07",
        "median     10  kind_ratio plain                                 0.9048     5.00     5.35",
        "minimum    10  kind_ratio plain                                 1.0000     1.00     1.07",
        "fifth      10  kind_ratio plain                                 1.0000     1.00     1.07",
        "fifth      10  way_fps_ratio way                                2.0000     0.00     0.00",
    };
    for (const std::string& row : rows) {
        EXPECT_EQ(LinesWith(output, row).size(), 1u) << "no row\n" << row << "\nin\n" << output;
    }
    // The widest at +-5% needs (5 / 2)^2 x 8 = 50 rounds; at +-1%, 2 rounds.
    const std::vector<std::string> summaries = {
        "median      5  summary: spread median 2.67, largest 5.35; 1 of 2 within +-2%; rounds "
        "for +-2%: 50",
        "minimum    10  summary: spread median 0.53, largest 1.07; 2 of 2 within +-2%; rounds "
        "for +-2%: 2",
    };
    for (const std::string& row : summaries) {
        EXPECT_EQ(LinesWith(output, row).size(), 1u) << "no summary\n" << row << "\nin\n" << output;
    }
    EXPECT_EQ(LinesWith(output, "summary:").size(), 6u) << "3 block figures x 2 sizes\n" << output;
    EXPECT_EQ(LinesWith(output, ": blocks of 10 frames, 8 rounds").size(), 1u) << output;
    for (const std::string& line : LinesWith(output, "")) {
        EXPECT_LE(line.size(), 100u) << line;
    }
}

} // namespace

TEST(BlockFigure, TheMedianOfFiveHoldsTheCostWithALargeDelayInEveryThirdFrame) {
    // A cost of 4 ms and a delay of 40 ms in every third frame, starting at each of the three
    // frames a block may start on: one or two of the five frames delayed, never three.
    for (int first = 0; first < 3; ++first) {
        std::vector<double> block;
        for (int frame = 0; frame < 5; ++frame) {
            block.push_back(4.0 + ((frame - first) % 3 == 0 && frame >= first ? 40.0 : 0.0));
        }
        EXPECT_NEAR(MedianOf(block), 4.0, 0.04) << "delays from frame " << first;
        double mean = 0.0;
        for (const double ms : block) {
            mean += ms / 5.0;
        }
        EXPECT_GT(mean, 10.0) << "the mean is no such figure, from frame " << first;
    }
}

TEST(BlockFigure, TheRoundsIntervalHoldsTheMedianBlockUnderRandomPositiveDelays) {
    // Each frame the true cost, 4 ms give or take 3% of the frame's own, plus a Poisson count
    // (mean 0.4) of interruptions, each of an exponential length of mean 3 ms: what other
    // programs add. A round's figure is the median
    // of a block of 5; the interval over the rounds is to hold that figure's own median, found
    // from a long run of blocks.
    std::mt19937 engine(38);
    std::uniform_real_distribution<double> uniform(0.0, 1.0);
    const auto frame = [&] {
        const double normal = std::sqrt(-2.0 * std::log(1.0 - uniform(engine))) *
                              std::cos(6.283185307179586 * uniform(engine));
        double ms = 4.0 * std::exp(0.03 * normal);
        // Poisson by Knuth's product of uniforms.
        double product = uniform(engine);
        while (product > std::exp(-0.4)) {
            ms += -3.0 * std::log(1.0 - uniform(engine));
            product *= uniform(engine);
        }
        return ms;
    };
    const auto block = [&] {
        std::vector<double> frames(5);
        for (double& ms : frames) {
            ms = frame();
        }
        return MedianOf(frames);
    };
    std::vector<double> many(200001);
    for (double& ms : many) {
        ms = block();
    }
    const double truth = MedianOf(many);
    for (const int rounds : {10, 20, 30}) {
        const int runs = 2000;
        int held = 0;
        for (int run = 0; run < runs; ++run) {
            std::vector<double> figures(static_cast<size_t>(rounds));
            for (double& ms : figures) {
                ms = block();
            }
            const Interval interval = MedianInterval(figures);
            held += interval.sure && interval.low <= truth && truth <= interval.high;
        }
        printf("%d rounds: %d of %d\n", rounds, held, runs);
        EXPECT_GE(held, runs * 93 / 100) << rounds << " rounds: the interval held the median "
                                         << "block in " << held << " of " << runs << " runs";
    }
}
