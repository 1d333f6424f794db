// The frame benchmark's answers on made-up runs whose answer is known: a way 20% faster than
// glCopyTexImage2D at every edge reads about 1.20 over the edges in the figures, the CSV, the page
// and the comparison of two runs, and is named fastest; ways that are all alike are called the
// same; the reference against itself reads the same, and where it does not, the page says so
// first.
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "bench/figures/answers.h"
#include "bench/csv/bench_csv.h"
#include "bench/compare/compare.h"
#include "bench/report/html_report.h"
#include "bench/figures/round_figures.h"
#include "tests/fixtures/scratch_folder.h"

namespace {

const std::vector<WayWords> ways = {{"reference", "glCopyTexImage2D"},
                                    {"subimage", "glCopyTexSubImage2D into a texture made once"},
                                    {"pbo", "a pixel buffer object"}};

// A run of the plain kind, the reference again, and two ways each beside a reference block of its
// own, at three edges: every block's frames 2 ms times the variant's factor, times noise of the
// given spread that the two blocks of a pair share in part (the machine's load), times the pair's
// own part.
RoundInput MadeUpRun(std::mt19937& engine, size_t rounds, double pboFaster, double spread,
                     double againSlower = 1.0) {
    std::normal_distribution<double> normal(0.0, 1.0);
    RoundInput input;
    input.blockFrames = 1;
    input.edges = {64, 256, 512};
    const char* names[] = {"program",
                           "reference",
                           "reference-again",
                           "subimage",
                           "reference-beside-subimage",
                           "pbo",
                           "reference-beside-pbo"};
    const double factor[] = {1.0, 1.0, againSlower, 1.0, 1.0, 1.0 / pboFaster, 1.0};
    for (size_t v = 0; v < 7; ++v) {
        RoundInput::Variant variant;
        variant.name = names[v];
        variant.ownFigures = std::string(names[v]).find("beside") == std::string::npos;
        variant.frameMs.resize(input.edges.size());
        variant.copyMs.resize(input.edges.size(), std::vector<double>(rounds, 0.5));
        input.variants.push_back(variant);
    }
    for (size_t e = 0; e < input.edges.size(); ++e) {
        for (size_t r = 0; r < rounds; ++r) {
            // The machine's load in this round, shared by every block drawn in it.
            const double load = std::exp(0.2 * normal(engine));
            for (size_t v = 0; v < 7; ++v) {
                const double own = std::exp(spread * normal(engine));
                input.variants[v].frameMs[e].push_back(2.0 * factor[v] * load * own);
            }
        }
    }
    input.kinds = {{"plain", 0, 1}};
    input.ways = {{1, -1}, {3, 4}, {5, 6}};
    input.again = 2;
    return input;
}

MachineDescription Machine() {
    MachineDescription machine;
    machine.renderer = "made up";
    machine.vendor = "the test";
    machine.version = "1.1";
    machine.date = "2026-12-30 03:30";
    return machine;
}

// The CSV of the figures at the path, as the benchmark writes it.
std::string Saved(const ScratchFolder& scratch, const char* name, const std::vector<Figure>& f) {
    const std::string path = scratch.Path(name);
    FILE* out = fopen(path.c_str(), "wb");
    EXPECT_NE(out, nullptr);
    const std::vector<BenchRow> rows = FigureRows(f, 1);
    std::vector<BenchRow> all = {TextRow("way", "reference", "glCopyTexImage2D"),
                                 TextRow("way", "subimage", "glCopyTexSubImage2D"),
                                 TextRow("way", "pbo", "a pixel buffer object"),
                                 NumberRow("run", "rounds", 0, 0, 1, 20, 0),
                                 TextRow("run", "ended", "sure")};
    all.insert(all.end(), rows.begin(), rows.end());
    const std::string text = CsvText(all);
    fwrite(text.data(), 1, text.size(), out);
    fclose(out);
    return path;
}

} // namespace

TEST(WayRatio, AWayTwentyPercentFasterReadsAbout120EverywhereAndIsNamedFastest) {
    std::mt19937 engine(20261230);
    const std::vector<Figure> figures = RoundFigures(MadeUpRun(engine, 20, 1.2, 0.01));
    const Figure* pbo = FindFigure(figures, "way_fps_ratio", "pbo", 0);
    ASSERT_NE(pbo, nullptr);
    EXPECT_NEAR(pbo->interval.median, 1.20, 0.02) << "pbo over glCopyTexImage2D, over the edges";
    EXPECT_NEAR(FindFigure(figures, "way_fps_ratio", "pbo", 256)->interval.median, 1.20, 0.02);
    EXPECT_NEAR(FindFigure(figures, "way_fps_ratio", "subimage", 0)->interval.median, 1.0, 0.02);
    EXPECT_EQ(FastestPooledWays(figures, ways), std::vector<size_t>{2});
    const std::string sentence = FastestPooledSentence(figures, ways);
    EXPECT_EQ(sentence.substr(0, 74),
              "Over every texture edge, the fastest way on this machine was pbo, a pixel ");
    EXPECT_NE(sentence.find(": 1.2"), std::string::npos) << sentence;

    // The CSV, read back, and the page written from it.
    const ScratchFolder scratch;
    const std::string csv = Saved(scratch, "a.csv", figures);
    std::vector<BenchRow> rows;
    std::string why;
    ASSERT_TRUE(ReadBenchCsv(csv, &rows, &why)) << why;
    const std::vector<Figure> readBack = FiguresOfRows(rows);
    const Figure* read = FindFigure(readBack, "way_fps_ratio", "pbo", 0);
    ASSERT_NE(read, nullptr);
    EXPECT_NEAR(read->interval.median, 1.20, 0.02) << "the CSV's way_fps_ratio of pbo";
    std::string page;
    ASSERT_TRUE(ReportPageHtml(csv, csv, Machine(), &page));
    const size_t answer = page.find("<li id=\"fastest-way\">Over every texture edge, the fastest "
                                    "way on this machine was pbo");
    ASSERT_NE(answer, std::string::npos) << "the page's answer";
    EXPECT_EQ(page.substr(page.find(": ", answer) + 2, 3), "1.2") << "the page's ratio";

    // Two such runs compared: each run's figure reads 1.20.
    const std::string other =
        Saved(scratch, "b.csv", RoundFigures(MadeUpRun(engine, 20, 1.2, 0.01)));
    Comparison comparison;
    ASSERT_TRUE(CompareRuns(csv, other, &comparison, &why)) << why;
    bool compared = false;
    for (const ComparedFigure& f : comparison.figures) {
        if (f.measure == "way_fps_ratio" && f.variant == "pbo" && f.edge == 0) {
            compared = true;
            EXPECT_NEAR(f.before.median, 1.20, 0.02) << "--compare, run A";
            EXPECT_NEAR(f.after.median, 1.20, 0.02) << "--compare, run B";
        }
    }
    EXPECT_TRUE(compared) << "--compare has no way_fps_ratio of pbo over the edges";
}

TEST(WayRatio, WaysThatAreAllAlikeAreCalledTheSameInAtLeast93PercentOfRuns) {
    std::mt19937 engine(7);
    int same[2] = {};
    int tied = 0;
    for (int run = 0; run < 1000; ++run) {
        const std::vector<Figure> figures = RoundFigures(MadeUpRun(engine, 10, 1.0, 0.03));
        const char* names[] = {"subimage", "pbo"};
        for (int w = 0; w < 2; ++w) {
            const Figure* f = FindFigure(figures, "way_fps_ratio", names[w], 0);
            same[w] += f != nullptr && Judge(f->interval) == Verdict::Same ? 1 : 0;
        }
        tied += FastestPooledWays(figures, ways).size() == 3 ? 1 : 0;
    }
    EXPECT_GE(same[0], 930) << "subimage over glCopyTexImage2D called the same, of 1000 runs";
    EXPECT_GE(same[1], 930) << "pbo over glCopyTexImage2D called the same, of 1000 runs";
    EXPECT_GE(tied, 800) << "all three ways tied for fastest, of 1000 runs";
}

TEST(AgainSentence, SaysTheSameWhenItIsAndWarnsFirstOnThePageWhenNot) {
    std::mt19937 engine(11);
    const std::vector<Figure> alike = RoundFigures(MadeUpRun(engine, 20, 1.0, 0.01));
    const std::string same = AgainSentence(alike);
    EXPECT_EQ(same.substr(0, 57), "The run's check of itself, the reference against itself: ");
    EXPECT_EQ(same.substr(same.size() - 26), ", the same, as it must be.");
    EXPECT_FALSE(AgainDiffers(alike));
    // Drawn again 5% slower or 3% faster than the reference, beyond the noise either way.
    for (const double againSlower : {1.05, 1.0 / 1.03}) {
        const std::vector<Figure> f = RoundFigures(MadeUpRun(engine, 20, 1.0, 0.01, againSlower));
        EXPECT_TRUE(AgainDiffers(f)) << "drawn again at " << 1.0 / againSlower << " times the rate";
        const std::string sentence = AgainSentence(f);
        EXPECT_EQ(sentence.substr(0, 39), "Warning: the reference against itself: ") << sentence;
        EXPECT_NEAR(std::stod(sentence.substr(39, 5)), 1.0 / againSlower, 0.01) << sentence;
    }
    const std::vector<Figure> slower = RoundFigures(MadeUpRun(engine, 20, 1.0, 0.01, 1.05));
    const ScratchFolder scratch;
    const std::string csv = Saved(scratch, "uneven.csv", slower);
    std::string page;
    ASSERT_TRUE(ReportPageHtml(csv, csv, Machine(), &page));
    const size_t note = page.find("<p class=\"note\" id=\"again-differs\">Warning: the reference");
    ASSERT_NE(note, std::string::npos);
    EXPECT_LT(note, page.find("<section id=\"answers\">"))
        << "the warning comes before the answers";
    EXPECT_NE(page.find("the verdicts are in doubt", note), std::string::npos);
    EXPECT_NE(page.find("about one quiet run in twenty reads different by chance", note),
              std::string::npos);
}
