// Two runs compared from their CSVs: a figure that changed beyond both runs' noise gets its
// verdict, one that did not gets "~", the page names both machines with every text escaped, and
// the files that cannot be compared are refused with the file and the reason. On seeded
// made-up runs: two runs of the same machine read no change, a change of the whole machine is
// named as such, a way made faster is called so, and the false-discovery control holds. On a
// seeded model of pairs of runs at the figures' level, whose load moves every frame rate of a
// round together: each family's share of false calls, and the tallies' sentences on chance. The
// page's chart of the headline changes holds every interval whole, marks 1 among round ticks and
// draws every figure with its faster side right.
#include "bench/compare/compare.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "bench/report/svg_plot.h"
#include "tests/fixtures/scratch_folder.h"

namespace {

// A CSV of one run: its renderer, and per figure a value per round.
std::string RunCsv(const std::string& renderer,
                   const std::vector<std::pair<std::string, std::vector<double>>>& figures) {
    // The machine rows come first and the figure rows are appended to them, giving one CSV text
    // for the whole run.
    std::vector<BenchRow> rows = {TextRow("machine", "renderer", renderer),
                                  TextRow("machine", "date", "2026-12-25 01:00")};
    std::vector<Figure> made;
    for (const auto& f : figures) {
        // A key is the measure and a second label joined by a comma: "rows_ms,reference" splits
        // into "rows_ms" and "reference". Without a comma, both parts would be the whole key.
        const size_t comma = f.first.find(',');
        made.push_back(
            MakeFigure(f.first.substr(0, comma), f.first.substr(comma + 1), 0, f.second, 2));
    }
    const std::vector<BenchRow> figureRows = FigureRows(made, 10);
    rows.insert(rows.end(), figureRows.begin(), figureRows.end());
    return CsvText(rows);
}

// Returns the full path, which the tests pass to CompareRuns and also expect inside its error
// texts.
std::string Write(const ScratchFolder& scratch, const std::string& name, const std::string& text) {
    const std::string path = scratch.Path(name);
    FILE* out = fopen(path.c_str(), "wb");
    // EXPECT rather than ASSERT, because a fatal assertion cannot be used in a function that
    // returns a value; the check below then skips the writing.
    EXPECT_NE(out, nullptr);
    if (out != nullptr) {
        fwrite(text.data(), 1, text.size(), out);
        fclose(out);
    }
    return path;
}

std::vector<double> Around(double value, int rounds = 12) {
    std::vector<double> values;
    for (int i = 0; i < rounds; ++i) {
        values.push_back(value * (1.0 + 0.01 * ((i * 7) % 5 - 2)));
    }
    return values;
}

// A made-up run drawn as the benchmark draws one: six kinds, program and reference each, and
// six ways of copying, at ten edges, a block per variant per edge per round. Every block shares
// its round's load, the blocks of an edge drawn one after the other their moment's, and each
// block has noise of its own; rates is every frame rate's factor, wayRate one way's.
struct MadeUpRun {
    unsigned seed = 1;
    int rounds = 12;
    double rates = 1.0;
    std::string fasterWay = "";
    double wayRate = 1.0;
    // Whether the run draws offsets of its own that its rounds do not show, as real runs of one
    // build do: each variant 0.4% (log sd), each of its edges 0.3% more, so that a ratio's
    // offset is 0.58% over the edges and 0.71% at an edge, as measured between quiet runs.
    bool offsets = false;
};

const char* const kindNames[] = {"plain",   "help-english", "help-slovak",
                                 "preview", "wireframe",    "unlit"};
const char* const wayNames[] = {"reference", "subimage",   "framebuffer",
                                "blit",      "readpixels", "pbo"};

std::vector<Figure> MadeUp(const MadeUpRun& run) {
    std::mt19937 random(run.seed);
    std::normal_distribution<double> normal(0.0, 1.0);
    RoundInput input;
    input.blockFrames = 1;
    for (int e = 0; e < 10; ++e) {
        input.edges.push_back(1 << e);
    }
    std::vector<double> baseMs;
    for (int k = 0; k < 6; ++k) {
        for (const bool program : {true, false}) {
            RoundInput::Variant v;
            v.name = std::string(program ? "program" : "reference") +
                     (k == 0 ? "" : std::string("-") + kindNames[k]);
            input.variants.push_back(v);
            baseMs.push_back(4.0 + 0.3 * k + (program ? 0.0 : 0.1));
        }
        input.kinds.push_back({kindNames[k], 2 * k, 2 * k + 1});
    }
    input.ways.push_back({1, -1}); // the plain reference copies with glCopyTexImage2D
    for (int w = 1; w < 6; ++w) {
        RoundInput::Variant v;
        v.name = wayNames[w];
        input.ways.push_back({static_cast<int>(input.variants.size()), 1});
        input.variants.push_back(v);
        baseMs.push_back(4.0 - 0.2 * w);
    }
    // The reference drawn a second time beside itself.
    RoundInput::Variant again;
    again.name = "reference-again";
    input.variants.push_back(again);
    baseMs.push_back(baseMs[1]);
    const size_t againIndex = input.variants.size() - 1;
    for (RoundInput::Variant& v : input.variants) {
        v.frameMs.assign(10, {});
        v.copyMs.assign(10, {});
    }
    // From an engine of their own, so that a run without them draws what it always drew.
    std::mt19937 offsetRandom(run.seed + 7919);
    std::normal_distribution<double> offsetNormal(0.0, 1.0);
    std::vector<std::vector<double>> offset(input.variants.size(), std::vector<double>(10, 0.0));
    for (std::vector<double>& edges : offset) {
        const double ofVariant = 0.004 * offsetNormal(offsetRandom);
        for (double& ofEdge : edges) {
            ofEdge = run.offsets ? ofVariant + 0.003 * offsetNormal(offsetRandom) : 0.0;
        }
    }
    for (int r = 0; r < run.rounds; ++r) {
        const double load = 0.04 * normal(random);
        for (int e = 0; e < 10; ++e) {
            const double moment = 0.03 * normal(random);
            for (size_t v = 0; v < input.variants.size(); ++v) {
                // The blocks at one edge of a round are drawn one after the other and share the
                // moment's load.
                double rate = run.rates;
                rate *= input.variants[v].name == run.fasterWay ? run.wayRate : 1.0;
                const double ms = baseMs[v] * (1.0 + 0.02 * e) *
                                  std::exp(load + moment + offset[v][static_cast<size_t>(e)] +
                                           0.015 * normal(random)) /
                                  rate;
                input.variants[v].frameMs[static_cast<size_t>(e)].push_back(ms);
                input.variants[v].copyMs[static_cast<size_t>(e)].push_back(
                    0.8 * ms / 4.0 * std::exp(0.015 * normal(random)));
            }
        }
    }
    input.again = static_cast<int>(againIndex);
    std::vector<Figure> figures = RoundFigures(input);
    return figures;
}

// A run in small at the figures' level, with the real run's structure: at each of 10 edges the
// frame rates of three kinds' program and reference and of two ways of copying, the kinds'
// program/reference ratios and the ways' ratios to the plain reference, and over the edges each
// kind's frame rates and ratio and each way's ratio, pooled round by round from the same rounds
// as the per-edge figures. Every round's load is one factor for all the frame rates of that
// round, swinging 10-25% from round to round, part of it carried into the next round (other
// programs' load changes within seconds, about a round's time); a ratio's blocks are drawn one
// after the other, so the load cancels in it and leaves per-round noise of its own, 2-6%. 141
// figures, 55 of them ratios, against the real run's 570 and 150.
struct ModelRun {
    unsigned seed = 1;
    int rounds = 8;
    double unlitRate = 1.0;   // the unlit program's frame rates, at every edge
    double machineRate = 1.0; // every frame rate, the machine's speed
};

const char* const modelKinds[] = {"plain", "wireframe", "unlit"};
const char* const modelWays[] = {"subimage", "blit"};

// A figure with its rounds alone: the comparison judges it from them, and a run's own interval
// is only shown.
Figure Rounds(const std::string& measure, const std::string& variant, int edge,
              const std::vector<double>& rounds) {
    Figure f;
    f.measure = measure;
    f.variant = variant;
    f.edge = edge;
    f.rounds = rounds;
    return f;
}

std::vector<Figure> ModelledRun(const ModelRun& run) {
    std::mt19937 random(run.seed);
    std::normal_distribution<double> normal(0.0, 1.0);
    const double swing = std::uniform_real_distribution<double>(0.10, 0.25)(random);
    constexpr int edges = 10;
    const double kindNoise[] = {0.02, 0.04, 0.06};
    const double kindRatio[] = {0.97, 0.92, 0.95};
    const double wayNoise[] = {0.03, 0.05};
    const double wayRatio[] = {0.9, 1.1};
    // [edge][round] for each series.
    using Series = std::vector<std::vector<double>>;
    const Series empty(edges, std::vector<double>());
    Series program[3], reference[3], ratio[3], way[2], wayOver[2];
    for (int k = 0; k < 3; ++k) {
        program[k] = reference[k] = ratio[k] = empty;
    }
    for (int w = 0; w < 2; ++w) {
        way[w] = wayOver[w] = empty;
    }
    double logLoad = 0.0;
    for (int r = 0; r < run.rounds; ++r) {
        // Of the last round's load on the log scale, 0.3 carries over into this one; the swing
        // stays the same.
        constexpr double carry = 0.3;
        logLoad = r == 0
                      ? swing * normal(random)
                      : carry * logLoad + std::sqrt(1.0 - carry * carry) * swing * normal(random);
        const double load = std::exp(logLoad) / run.machineRate;
        for (int e = 0; e < edges; ++e) {
            const double edgeFps = 500.0 / (1.0 + 0.1 * e);
            for (int k = 0; k < 3; ++k) {
                const double ref =
                    edgeFps * (1.0 - 0.1 * k) / load * std::exp(0.015 * normal(random));
                const double rate = k == 2 ? run.unlitRate : 1.0;
                const double prog =
                    ref * kindRatio[k] * rate * std::exp(kindNoise[k] * normal(random));
                reference[k][e].push_back(ref);
                program[k][e].push_back(prog);
                ratio[k][e].push_back(prog / ref);
            }
            for (int w = 0; w < 2; ++w) {
                const double fps =
                    reference[0][e].back() * wayRatio[w] * std::exp(wayNoise[w] * normal(random));
                way[w][e].push_back(fps);
                wayOver[w][e].push_back(fps / reference[0][e].back());
            }
        }
    }
    std::vector<Figure> figures;
    const auto add = [&](const std::string& measure, const std::string& variant,
                         const Series& series, bool pooled) {
        for (int e = 0; e < edges; ++e) {
            figures.push_back(Rounds(measure, variant, 64 << e, series[e]));
        }
        if (pooled) {
            // Over the edges, round by round, as the benchmark pools them.
            std::vector<double> over;
            for (int r = 0; r < run.rounds; ++r) {
                std::vector<double> atEdges;
                for (int e = 0; e < edges; ++e) {
                    atEdges.push_back(series[e][r]);
                }
                over.push_back(MedianOf(atEdges));
            }
            const std::string overMeasure = measure == "fps_ratio" ? "kind_ratio" : measure;
            figures.push_back(Rounds(overMeasure, variant, 0, over));
        }
    };
    for (int k = 0; k < 3; ++k) {
        const std::string suffix = k == 0 ? "" : std::string("-") + modelKinds[k];
        add("fps", "program" + suffix, program[k], false);
        add("fps", "reference" + suffix, reference[k], false);
        add("fps_ratio", "program" + suffix, ratio[k], false);
    }
    for (int w = 0; w < 2; ++w) {
        add("fps", modelWays[w], way[w], false);
        add("way_fps_ratio", modelWays[w], wayOver[w], true);
    }
    // The kinds over the edges, named by the kind as the benchmark names them.
    for (int k = 0; k < 3; ++k) {
        const Series* series[] = {&program[k], &reference[k], &ratio[k]};
        const char* measures[] = {"kind_program_fps", "kind_reference_fps", "kind_ratio"};
        for (int s = 0; s < 3; ++s) {
            std::vector<double> over;
            for (int r = 0; r < run.rounds; ++r) {
                std::vector<double> atEdges;
                for (int e = 0; e < edges; ++e) {
                    atEdges.push_back((*series[s])[e][r]);
                }
                over.push_back(MedianOf(atEdges));
            }
            figures.push_back(Rounds(measures[s], modelKinds[k], 0, over));
        }
    }
    return figures;
}

// Whether the modelled change moves the figure: the unlit program's frame rates and ratios.
bool MovedByTheUnlitChange(const ComparedFigure& f) {
    return f.variant == "program-unlit" ||
           (f.variant == "unlit" && f.measure != "kind_reference_fps");
}

Comparison Compared(const std::vector<Figure>& a, const std::vector<Figure>& b) {
    Comparison c;
    c.a.rounds = a.empty() ? 0 : a[0].rounds.size();
    c.b.rounds = b.empty() ? 0 : b[0].rounds.size();
    c.figures = CompareFigures(a, b);
    c.machine = FindMachineChange(a, b, c.figures);
    return c;
}

const ComparedFigure* Find(const Comparison& c, const std::string& measure,
                           const std::string& variant, int edge) {
    for (const ComparedFigure& f : c.figures) {
        if (f.measure == measure && f.variant == variant && f.edge == edge) {
            return &f;
        }
    }
    return nullptr;
}

bool Changed(Verdict v) {
    return v == Verdict::Higher || v == Verdict::Lower;
}

// The headline chart's markup in the page, or empty.
std::string ChartOf(const std::string& page) {
    const size_t start = page.find("<svg id=\"headline-chart\"");
    const size_t end = page.find("</svg>", start);
    return start == std::string::npos || end == std::string::npos ? ""
                                                                  : page.substr(start, end - start);
}

// The number in the attribute of the tag that opens at `at`, or NaN where it has none.
double Attribute(const std::string& svg, size_t at, const std::string& name) {
    const size_t close = svg.find('>', at);
    const size_t found = svg.find(" " + name + "=\"", at);
    if (at == std::string::npos || found == std::string::npos || found > close) {
        return std::nan("");
    }
    return std::strtod(svg.c_str() + found + name.size() + 3, nullptr);
}

// Every opening of the text in the markup.
std::vector<size_t> Openings(const std::string& svg, const std::string& text) {
    std::vector<size_t> found;
    for (size_t at = svg.find(text); at != std::string::npos; at = svg.find(text, at + 1)) {
        found.push_back(at);
    }
    return found;
}

// Whether the ticks are round: each 1 plus a whole number of one step of 1, 2 or 5 times a power
// of ten (no finer than a twentieth of their span), or each 1, 2 or 5 times a power of ten.
bool RoundTicks(const std::vector<double>& ticks) {
    const auto whole = [](double v) { return std::fabs(v - std::round(v)) < 1e-6; };
    const bool powers = std::all_of(ticks.begin(), ticks.end(), [&](double t) {
        const double m = t / std::pow(10.0, std::floor(std::log10(t) + 1e-9));
        return whole(m) && (std::round(m) == 1 || std::round(m) == 2 || std::round(m) == 5);
    });
    if (powers) {
        return true;
    }
    const double span = ticks.back() - ticks.front();
    for (int n = -4; n <= 3; ++n) {
        for (const double factor : {1.0, 2.0, 5.0}) {
            const double step = factor * std::pow(10.0, n);
            if (step >= span / 20.0 && std::all_of(ticks.begin(), ticks.end(), [&](double t) {
                    return whole((t - 1.0) / step);
                })) {
                return true;
            }
        }
    }
    return false;
}

} // namespace

TEST(CompareRuns, GivesAVerdictOnlyBeyondTheNoiseAndNamesBothMachines) {
    const ScratchFolder scratch;
    const std::string a =
        Write(scratch, "compare_a.csv",
              RunCsv("llvmpipe (LLVM 15.0.6, 256 bits)", {{"kind_program_fps,plain", Around(500)},
                                                          {"rows_ms,reference", Around(0.1)},
                                                          {"kind_ratio,plain", Around(1.0)},
                                                          {"fps,only-in-a", Around(1.0)}}));
    const std::string b = Write(scratch, "compare_b.csv",
                                RunCsv("softpipe <&>", {{"kind_program_fps,plain", Around(100)},
                                                        {"rows_ms,reference", Around(0.2)},
                                                        {"kind_ratio,plain", Around(1.001)}}));
    Comparison comparison;
    std::string why;
    ASSERT_TRUE(CompareRuns(a, b, &comparison, &why)) << why;
    ASSERT_EQ(comparison.figures.size(), 3u);
    const struct {
        const char* measure;
        const char* word;
    } wanted[] = {{"kind_program_fps", "slower"}, {"rows_ms", "slower"}, {"kind_ratio", "~"}};
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(comparison.figures[i].measure, wanted[i].measure);
        EXPECT_STREQ(VerdictWord(comparison.figures[i]), wanted[i].word)
            << wanted[i].measure << ": change " << comparison.figures[i].change.low << " to "
            << comparison.figures[i].change.high;
    }
    EXPECT_NEAR(comparison.figures[0].change.median, 0.2, 0.01);
    const std::string page = ComparisonPage(comparison);
    EXPECT_NE(page.find("<td>llvmpipe (LLVM 15.0.6, 256 bits)</td><td>softpipe &lt;&amp;&gt;</td>"),
              std::string::npos);
    EXPECT_EQ(page.find("softpipe <"), std::string::npos);
    std::string text = ComparisonText(comparison);
    std::replace(text.begin(), text.end(), '\n', ' ');
    EXPECT_NE(text.find("3 figures in both runs: each at 95% on its own, 0 faster in B, 2 slower, "
                        "1 no change beyond the noise (~), 0 with too few rounds to tell (?)."),
              std::string::npos)
        << text;
    // The change and the medians in the same digits on the console and the page.
    const std::string change = ChangeText(comparison.figures[2].change);
    EXPECT_NE(text.find("plain prog/ref fps"), std::string::npos) << text;
    EXPECT_NE(text.find(change), std::string::npos) << change << "\n" << text;
    EXPECT_NE(page.find(change), std::string::npos) << change;
    const std::string explained = "the typical ratio of a round of B to a round of A, over all "
                                  "pairs of rounds";
    EXPECT_NE(page.find(explained), std::string::npos);
    EXPECT_NE(text.find(explained), std::string::npos) << text;
    // Which headline figures the files do not hold, said plainly.
    EXPECT_NE(text.find("Neither file holds these headline figures: the reference drawn again "
                        "against itself; the program's copy time against the reference's."),
              std::string::npos)
        << text;
}

TEST(CompareRuns, RefusesFilesItCannotCompareNamingTheFileAndWhy) {
    const ScratchFolder scratch;
    const std::string runText = RunCsv("r", {{"fps,program", Around(1)}});
    const std::string run = Write(scratch, "compare_run.csv", runText);
    const std::string copy = Write(scratch, "compare_copy.csv", runText);
    const std::string other =
        Write(scratch, "compare_other.csv", RunCsv("r", {{"fps,blit", Around(1)}}));
    const std::string text = Write(scratch, "compare_text.csv", "just some text\n");
    const std::string empty = Write(scratch, "compare_empty.csv", "");
    const std::string folder = scratch.Path("compare_folder.csv");
    std::filesystem::create_directory(folder);
    const struct {
        std::string a, b, why;
    } table[] = {
        {text, run, text + ": it is not a frame benchmark CSV"},
        {run, scratch.Path("missing.csv"), scratch.Path("missing.csv") + ": there is no such file"},
        {folder, run, folder + ": it is a folder, not a file"},
        {run, empty, empty + ": it is empty"},
        {run, run, "A and B are the same file"},
        {run, copy, "A and B are the same file: " + run + " and " + copy + " hold the same run"},
        {run, other, run + " and " + other + " share no figure measured in rounds"},
    };
    for (const auto& row : table) {
        Comparison comparison;
        std::string why;
        EXPECT_FALSE(CompareRuns(row.a, row.b, &comparison, &why));
        EXPECT_EQ(why, row.why);
    }
}

TEST(CompareRuns, ARunWithTooFewRoundsGivesNoVerdictAndNoIntervalAndSaysSo) {
    const ScratchFolder scratch;
    const std::string quick = Write(scratch, "quick.csv",
                                    RunCsv("r", {{"kind_ratio,plain", Around(1.0, 1)},
                                                 {"kind_program_fps,plain", Around(100, 1)}}));
    const std::string full = Write(scratch, "full.csv",
                                   RunCsv("r", {{"kind_ratio,plain", Around(1.5, 30)},
                                                {"kind_program_fps,plain", Around(300, 30)}}));
    Comparison c;
    std::string why;
    ASSERT_TRUE(CompareRuns(quick, full, &c, &why)) << why;
    ASSERT_EQ(c.figures.size(), 2u);
    for (const ComparedFigure& f : c.figures) {
        EXPECT_STREQ(VerdictWord(f), "?") << f.measure;
        EXPECT_STREQ(ControlledWord(f), "?") << f.measure;
        EXPECT_FALSE(f.change.sure) << f.measure;
        EXPECT_EQ(ChangeText(f.change).find('['), std::string::npos) << f.measure;
    }
    EXPECT_FALSE(c.machine.named);
    std::string text = ComparisonText(c);
    std::replace(text.begin(), text.end(), '\n', ' ');
    EXPECT_NE(text.find("A has 1 round, too few to judge a change: an interval of the change needs "
                        "6 rounds or more in each run, so every figure reads ? and none has a "
                        "verdict."),
              std::string::npos)
        << text;
    const std::string page = ComparisonPage(c);
    EXPECT_NE(page.find("too few rounds for an interval"), std::string::npos);
    EXPECT_EQ(page.find("<circle"), std::string::npos) << "no change drawn without an interval";
}

TEST(CompareFigures, TwoRunsOfTheSameMachineReadNoChangeAndTheControlHolds) {
    // 200 pairs of runs from the same distribution.
    int headline = 0, headlineSame = 0, pairsWithinFivePercent = 0, pairsCallingNone = 0;
    int machineNamed = 0;
    for (unsigned pair = 0; pair < 200; ++pair) {
        const Comparison c = Compared(MadeUp({2 * pair + 1}), MadeUp({2 * pair + 2}));
        int judged = 0, calls = 0;
        for (const ComparedFigure& f : c.figures) {
            if (IsHeadline(f)) {
                ++headline;
                headlineSame += f.verdict == Verdict::Same;
            }
            judged += f.controlled != Verdict::TooFew;
            calls += Changed(f.controlled);
        }
        ASSERT_GT(judged, 500);
        pairsWithinFivePercent += calls <= 0.05 * judged;
        pairsCallingNone += calls == 0;
        machineNamed += c.machine.named;
    }
    // Every figure of a run shares its rounds' load, so by chance a run's rounds may all have
    // been a little faster: that is a change of the machine, named as such, and rare.
    EXPECT_LE(machineNamed, 20) << "of 200 pairs";
    printf("of 200 pairs: %d with false calls within 5%%, %d calling none, %d naming the machine; "
           "%d of %d headline figures no change\n",
           pairsWithinFivePercent, pairsCallingNone, machineNamed, headlineSame, headline);
    EXPECT_EQ(headline, 200 * 13);
    EXPECT_GE(headlineSame, 0.93 * headline) << headlineSame << " of " << headline;
    EXPECT_GE(pairsWithinFivePercent, 180) << "of 200 pairs";
    // What the tally promises: with both families together, no call at all in 9 or more of 10.
    EXPECT_GE(pairsCallingNone, 180) << "of 200 pairs";
}

// The run's figures with every frame rate of round r times factors[r] and every time over it:
// the machine's load, which every figure of a round shares; the ratios within the run unchanged.
std::vector<Figure> LoadedBy(std::vector<Figure> run, const std::vector<double>& factors) {
    for (Figure& f : run) {
        if (IsRatio(f.measure) || f.rounds.size() > factors.size()) {
            continue;
        }
        const bool rate = f.measure == "fps" || f.measure.find("_fps") != std::string::npos;
        const bool time = f.measure.size() > 3 && f.measure.substr(f.measure.size() - 3) == "_ms";
        for (size_t r = 0; r < f.rounds.size(); ++r) {
            f.rounds[r] = rate   ? f.rounds[r] * factors[r]
                          : time ? f.rounds[r] / factors[r]
                                 : f.rounds[r];
        }
        f.interval = IntervalOf(f.measure, f.rounds);
    }
    return run;
}

// About 0.88, swinging 25% from the slowest round to the fastest.
std::vector<double> SwingingFactors(double factor, int rounds) {
    std::vector<double> factors;
    for (int r = 0; r < rounds; ++r) {
        factors.push_back(factor * std::exp(0.125 * ((r * 5) % 8 / 3.5 - 1.0)));
    }
    return factors;
}

std::string OneLine(std::string text) {
    std::replace(text.begin(), text.end(), '\n', ' ');
    return text;
}

TEST(CompareFigures, NamesTheWholeMachinesChangeWithItsFactorWhenTheRatiosHold) {
    // B is A's own rounds with every frame rate about 0.88 times, swinging from round to round.
    const std::vector<Figure> a = MadeUp({7});
    const Comparison c = Compared(a, LoadedBy(a, SwingingFactors(0.88, 12)));
    EXPECT_TRUE(c.machine.named);
    EXPECT_NEAR(c.machine.factor.median, 0.88, 0.03);
    EXPECT_LT(c.machine.factor.high, 1.0);
    EXPECT_EQ(c.machine.ratiosChanged, 0);
    for (const ComparedFigure* f : HeadlineFigures(c)) {
        EXPECT_STREQ(VerdictWord(*f), "~") << FigureLabel(*f, false);
    }
    const std::string text = OneLine(ComparisonText(c));
    char opening[96];
    snprintf(opening, sizeof opening, "B's computer ran about %.2f times as fast as A's overall [",
             c.machine.factor.median);
    EXPECT_NE(text.find(opening), std::string::npos) << text;
    EXPECT_NE(text.find("the ratios below cancel most of that. None of the"), std::string::npos)
        << text;
    EXPECT_NE(text.find("the machine changed, whether its other load"), std::string::npos) << text;
    // Every frame rate 1.5 times, and a way's ratio changed too: the machine and beyond it.
    const Comparison both = Compared(MadeUp({7}), MadeUp({7, 12, 1.5, "blit", 1.3}));
    EXPECT_TRUE(both.machine.named);
    EXPECT_NEAR(both.machine.factor.median, 1.5, 0.05);
    EXPECT_GT(both.machine.ratiosChanged, 0);
    const std::string bothText = OneLine(ComparisonText(both));
    EXPECT_NE(bothText.find("Beyond the machine, "), std::string::npos) << bothText;
    EXPECT_EQ(bothText.find("None of the"), std::string::npos) << bothText;
    // Two runs of one machine: the factor with its interval holding 1, said so, in every
    // comparison.
    const Comparison same = Compared(MadeUp({7}), MadeUp({8}));
    EXPECT_FALSE(same.machine.named);
    EXPECT_TRUE(same.machine.factor.sure);
    const std::string sameText = OneLine(ComparisonText(same));
    EXPECT_NE(sameText.find(" times as fast as A's overall ["), std::string::npos) << sameText;
    EXPECT_NE(sameText.find("]: within the runs' own noise"), std::string::npos) << sameText;
}

TEST(CompareFigures, AWayReadingBackIntoTheProcessorsMemoryCarriesTheLoadsCaveat) {
    // pbo's ratio 3% higher, with the machine changed, without, and nothing changed.
    struct Case {
        double machine;
        double pbo;
        bool caveat;
    } cases[] = {{0.88, 1.03, true}, {1.0, 1.03, false}, {0.88, 1.0, false}, {1.0, 1.0, false}};
    for (const Case& k : cases) {
        const std::vector<Figure> a = MadeUp({21, 20});
        // An unchanged machine: B's rounds as A's, with no swing of their own.
        const std::vector<double> load =
            k.machine == 1.0 ? std::vector<double>(20, 1.0) : SwingingFactors(k.machine, 20);
        const Comparison c = Compared(a, LoadedBy(MadeUp({21, 20, 1.0, "pbo", k.pbo}), load));
        const ComparedFigure* pbo = Find(c, "way_fps_ratio", "pbo", 0);
        ASSERT_NE(pbo, nullptr);
        EXPECT_STREQ(VerdictWord(*pbo), k.pbo > 1.0 ? "faster" : "~") << k.machine << " " << k.pbo;
        EXPECT_EQ(c.machine.named, k.machine != 1.0);
        const std::string text = ComparisonText(c);
        const std::string page = ComparisonPage(c);
        const std::string caveat = "reads the picture back into the processor";
        EXPECT_EQ(OneLine(text).find(caveat) != std::string::npos, k.caveat)
            << k.machine << " " << k.pbo << "\n"
            << text;
        EXPECT_EQ(page.find(caveat) != std::string::npos, k.caveat) << k.machine << " " << k.pbo;
        // The row itself carries the mark.
        const size_t row = text.find("pbo fps/ref");
        ASSERT_NE(row, std::string::npos);
        const std::string line = text.substr(row, text.find('\n', row) - row);
        EXPECT_EQ(line.substr(line.size() - 2) == " *", k.caveat) << line;
        if (k.caveat) {
            // In the page, in the same row as its verdict.
            const size_t cell = page.find("<tr><th>pbo frame rate over glCopyTexImage2D");
            ASSERT_NE(cell, std::string::npos);
            EXPECT_LT(page.find(caveat, cell), page.find("</tr>", cell));
        }
    }
}

TEST(CompareFigures, CallsAWayMadeTenPercentFasterFasterAndNothingElseOfTheHeadline) {
    const Comparison c = Compared(MadeUp({11}), MadeUp({11, 12, 1.0, "blit", 1.1}));
    const ComparedFigure* blit = Find(c, "way_fps_ratio", "blit", 0);
    ASSERT_NE(blit, nullptr);
    EXPECT_STREQ(VerdictWord(*blit), "faster");
    EXPECT_NEAR(blit->change.median, 1.10, 0.01);
    for (const ComparedFigure* f : HeadlineFigures(c)) {
        if (f != blit) {
            EXPECT_STREQ(VerdictWord(*f), "~") << FigureLabel(*f, false);
        }
    }
    EXPECT_FALSE(c.machine.named);
    const std::string page = ComparisonPage(c);
    EXPECT_NE(page.find("<svg id=\"headline-chart\""), std::string::npos);
    // One whisker and point per headline figure, around the line at 1.
    size_t changes = 0;
    for (size_t at = page.find("<g class=\"change\">"); at != std::string::npos;
         at = page.find("<g class=\"change\">", at + 1)) {
        ++changes;
    }
    EXPECT_EQ(changes, 13u);
}

TEST(ComparisonPage, TheHeadlineChartHoldsEveryIntervalAroundATickAt1WithRightFaster) {
    struct Change {
        const char* measure;
        const char* variant;
        double low, median, high;
        Verdict verdict;
    };
    const struct {
        const char* name;
        std::vector<Change> changes;
    } table[] = {
        {"a rise of 30% and a faster copy",
         {{"kind_ratio", "plain", 1.25, 1.30, 1.35, Verdict::Higher},
          {"way_fps_ratio", "pbo", 0.99, 1.0, 1.01, Verdict::Same},
          {"copy_ratio", "program", 0.76, 0.80, 0.84, Verdict::Lower}}},
        {"a threefold rise and a fourfold slower copy",
         {{"kind_ratio", "plain", 2.5, 3.0, 3.6, Verdict::Higher},
          {"copy_ratio", "program", 3.5, 4.0, 4.6, Verdict::Higher}}},
        {"no change beyond a percent",
         {{"kind_ratio", "plain", 0.995, 1.0, 1.004, Verdict::Same},
          {"copy_ratio", "program", 0.98, 0.99, 1.01, Verdict::Same}}},
    };
    for (const auto& row : table) {
        SCOPED_TRACE(row.name);
        Comparison c;
        for (const Change& change : row.changes) {
            ComparedFigure f;
            f.measure = change.measure;
            f.variant = change.variant;
            f.change = {change.median, change.low, change.high, true, 12};
            f.verdict = f.controlled = change.verdict;
            c.figures.push_back(f);
        }
        const std::string svg = ChartOf(ComparisonPage(c));
        ASSERT_FALSE(svg.empty()) << "no headline chart";
        const size_t axis = svg.find("<line class=\"axis\"");
        const double axisLeft = Attribute(svg, axis, "x1"), axisRight = Attribute(svg, axis, "x2");
        ASSERT_LT(axisLeft, axisRight) << "no axis line";
        const double noChange = Attribute(svg, svg.find("<line class=\"no-change\""), "x1");
        ASSERT_FALSE(std::isnan(noChange)) << "no no-change line";
        std::vector<double> ticks;
        bool oneAtNoChange = false;
        for (const size_t at : Openings(svg, "<text class=\"tick\"")) {
            const std::string label =
                svg.substr(svg.find('>', at) + 1, svg.find('<', at + 1) - svg.find('>', at) - 1);
            ticks.push_back(std::strtod(label.c_str(), nullptr));
            oneAtNoChange |= label == "1" && std::fabs(Attribute(svg, at, "x") - noChange) < 0.05;
        }
        EXPECT_TRUE(oneAtNoChange) << "no tick labelled 1 at the no-change line, x " << noChange;
        ASSERT_GE(ticks.size(), 3u);
        EXPECT_TRUE(RoundTicks(ticks))
            << "ticks not at round values: " << ::testing::PrintToString(ticks);
        const std::vector<size_t> changes = Openings(svg, "<g class=\"change\">");
        ASSERT_EQ(changes.size(), row.changes.size());
        for (size_t i = 0; i < changes.size(); ++i) {
            const size_t line = svg.find("<line", changes[i]);
            const size_t dot = svg.find("<circle", changes[i]);
            for (const double end : {Attribute(svg, line, "x1"), Attribute(svg, line, "x2"),
                                     Attribute(svg, dot, "cx")}) {
                // Inside, not on the ends: the range has a margin.
                EXPECT_TRUE(end > axisLeft && end < axisRight)
                    << row.changes[i].variant << " " << row.changes[i].measure
                    << ": whisker or dot at " << end << " outside the axis " << axisLeft << " to "
                    << axisRight;
            }
            // Right is faster: a frame-rate ratio's rise, and a copy time's fall.
            const Change& change = row.changes[i];
            const bool copy = std::string(change.measure) == "copy_ratio";
            const bool faster = copy ? change.median < 1.0 : change.median > 1.0;
            const bool slower = copy ? change.median > 1.0 : change.median < 1.0;
            const double cx = Attribute(svg, dot, "cx");
            if (faster || slower) {
                EXPECT_EQ(cx > noChange, faster)
                    << change.measure << " at " << change.median << ": dot at " << cx
                    << ", the no-change line at " << noChange;
            }
            if (copy) {
                EXPECT_NE(svg.find("copy time, inverted: right is faster", changes[i]),
                          std::string::npos);
            }
        }
    }
}

TEST(ControlFalseDiscoveries, CallsTheSmallestPValuesUpToTheLargestUnderItsLine) {
    // Nine judged ratios (the last has too few rounds) at 5%: the lines are 0.0056 k. The fourth
    // smallest, 0.019, is under its line of 0.0222 and no larger one is under its own, so the
    // four smallest are called; 0.03 and 0.04, each under 0.05 on its own, are not.
    const double ps[] = {0.001, 0.2, 0.016, 0.009, 0.9, 0.019, 0.03, 0.5, 0.04, 0.6};
    std::vector<ComparedFigure> figures;
    for (const double p : ps) {
        ComparedFigure f;
        f.measure = "kind_ratio";
        f.p = p;
        f.verdict = p < 0.05 ? Verdict::Lower : Verdict::Same;
        figures.push_back(f);
    }
    figures.back().verdict = Verdict::TooFew;
    ControlFalseDiscoveries(&figures, 0.05);
    const bool called[] = {true, false, true, true, false, true, false, false, false, false};
    for (size_t i = 0; i < figures.size(); ++i) {
        EXPECT_EQ(Changed(figures[i].controlled), called[i]) << "p " << ps[i];
    }
    EXPECT_EQ(figures.back().controlled, Verdict::TooFew);
}

TEST(ControlFalseDiscoveries, JudgesTheFrameRatesAndTimesApartAndAllowingForAnyDependence) {
    // The same five p-values as ratios and as frame rates, in one list. The ratios, a family of
    // five at 5% (lines 0.01 k), call the four up to 0.035. The frame rates, five at 5% over
    // 1 + 1/2 + 1/3 + 1/4 + 1/5 = 2.2833 (lines 0.00438 k), call 0.004 alone: 0.009 is over
    // 0.00876, 0.014 over 0.01314, 0.035 over 0.01752. One family of ten would call eight.
    const double ps[] = {0.004, 0.009, 0.014, 0.035, 0.7};
    const struct {
        const char* measure;
        bool called[5];
    } families[] = {{"kind_ratio", {true, true, true, true, false}},
                    {"fps", {true, false, false, false, false}}};
    std::vector<ComparedFigure> figures;
    for (const auto& family : families) {
        for (const double p : ps) {
            ComparedFigure f;
            f.measure = family.measure;
            f.p = p;
            f.verdict = p < 0.05 ? Verdict::Higher : Verdict::Same;
            figures.push_back(f);
        }
    }
    ControlFalseDiscoveries(&figures, 0.05);
    for (size_t i = 0; i < figures.size(); ++i) {
        EXPECT_EQ(Changed(figures[i].controlled), families[i / 5].called[i % 5])
            << figures[i].measure << " p " << figures[i].p;
    }
}

TEST(TallySentences, SayOnceHowManyFiguresHadRoundsAtZero) {
    const std::vector<double> clean = Around(0.5);
    std::vector<double> atZero = clean;
    atZero[3] = 0.0;
    std::vector<double> belowZero = clean;
    belowZero[0] = -0.0001;
    const struct {
        std::vector<double> rowsA, rowsB, copyA;
        const char* sentence; // or empty for none
    } table[] = {
        {clean, clean, clean, ""},
        {atZero, clean, clean,
         "1 figure had rounds at 0 or below (a time of 0 is below the clock's resolution), left "
         "out of its change."},
        {atZero, belowZero, clean,
         "1 figure had rounds at 0 or below (a time of 0 is below the clock's resolution), left "
         "out of its change."},
        {clean, belowZero, atZero,
         "2 figures had rounds at 0 or below (a time of 0 is below the clock's resolution), left "
         "out of their change."},
    };
    for (const auto& row : table) {
        const std::vector<Figure> a = {MakeFigure("rows_ms", "reference", 0, row.rowsA, 4),
                                       MakeFigure("copy_ms", "program", 0, row.copyA, 4)};
        const std::vector<Figure> b = {MakeFigure("rows_ms", "reference", 0, row.rowsB, 4),
                                       MakeFigure("copy_ms", "program", 0, clean, 4)};
        const Comparison c = Compared(a, b);
        std::string text = ComparisonText(c);
        std::replace(text.begin(), text.end(), '\n', ' ');
        const std::string page = ComparisonPage(c);
        const std::string sentence = row.sentence;
        if (sentence.empty()) {
            EXPECT_EQ(text.find("had rounds at 0"), std::string::npos) << text;
            EXPECT_EQ(page.find("had rounds at 0"), std::string::npos);
        } else {
            EXPECT_NE(text.find(sentence), std::string::npos) << sentence << "\n" << text;
            EXPECT_NE(page.find(EscapeMarkup(sentence)), std::string::npos) << sentence;
        }
    }
}

TEST(ChangePValue, IsSmallForAShiftAndLargeForNone) {
    const std::vector<double> a = Around(100.0, 8);
    std::vector<double> same = a;
    std::reverse(same.begin(), same.end());
    EXPECT_GT(ChangePValue(a, same), 0.9);
    EXPECT_LT(ChangePValue(a, Around(110.0, 8)), 0.01);
    EXPECT_EQ(ChangePValue(Around(1.0, 5), Around(2.0, 30)), 1.0);
}

TEST(CompareFigures, NullRangeOfTheRatiosAtMakeBenchsEightRounds) {
    // make bench compares two llvmpipe runs of 8 rounds on their ratios only; with no real
    // change, each run with offsets of its own, the share of ratios reading no change lands in
    // this range in 95 of 100 pairs.
    std::vector<double> shares;
    size_t ratios = 0;
    for (unsigned pair = 0; pair < 200; ++pair) {
        MadeUpRun a{1000 + 2 * pair, 8}, b{1001 + 2 * pair, 8};
        a.offsets = b.offsets = true;
        const Comparison c = Compared(MadeUp(a), MadeUp(b));
        int same = 0, judged = 0;
        for (const ComparedFigure& f : c.figures) {
            if (IsRatio(f.measure) && f.verdict != Verdict::TooFew) {
                ++judged;
                same += f.verdict == Verdict::Same;
            }
        }
        ratios = static_cast<size_t>(judged);
        shares.push_back(100.0 * same / judged);
    }
    std::sort(shares.begin(), shares.end());
    const double low = shares[5];    // 2.5%
    const double high = shares[194]; // 97.5%
    printf("null range of the %zu ratios at 8 rounds: %.1f%% to %.1f%% no change\n", ratios, low,
           high);
    // scripts/bench.sh and README.md state this range: 126 to 138 of 139.
    EXPECT_NEAR(low, 90.6, 0.05);
    EXPECT_NEAR(high, 99.3, 0.05);
}

// Pairs of modelled runs at 8 and at 30 rounds.
class ModelledPairs : public ::testing::TestWithParam<int> {};

// compare(pair) for pairs 0 to count - 1 on four threads, each pair's result in its own slot:
// a thousand pairs at 30 rounds take some 9 s on one thread under the sanitizers.
template <typename Result, typename Compare>
std::vector<Result> EachPair(int count, Compare compare) {
    std::vector<Result> results(static_cast<size_t>(count));
    constexpr int threadCount = 4;
    std::vector<std::thread> threads;
    for (int t = 0; t < threadCount; ++t) {
        threads.emplace_back([&, t] {
            for (int pair = t; pair < count; pair += threadCount) {
                results[static_cast<size_t>(pair)] = compare(pair);
            }
        });
    }
    for (std::thread& thread : threads) {
        thread.join();
    }
    return results;
}

// The calls of each family in a comparison, and how many of them are false: on a figure the
// change does not move, or the wrong way.
struct FamilyCalls {
    int calls[2] = {0, 0}; // the ratios, the frame rates and times
    int falseCalls[2] = {0, 0};
};

FamilyCalls CallsOf(const Comparison& c, bool changed) {
    FamilyCalls counted;
    for (const ComparedFigure& f : c.figures) {
        const int family = IsRatio(f.measure) ? 0 : 1;
        if (Changed(f.controlled)) {
            ++counted.calls[family];
            counted.falseCalls[family] +=
                !changed || !MovedByTheUnlitChange(f) || f.controlled != Verdict::Higher;
        }
    }
    return counted;
}

const char* const familyNames[] = {"ratios (Benjamini-Hochberg)",
                                   "frame rates and times (Benjamini-Yekutieli)"};

TEST_P(ModelledPairs, FalseCallsStayWithinFivePercentOfTheCallsInEachFamily) {
    const int rounds = GetParam();
    constexpr int pairs = 1000;
    double shares[2] = {0.0, 0.0};
    int called[2] = {0, 0};
    const std::vector<FamilyCalls> each = EachPair<FamilyCalls>(pairs, [&](int pair) {
        const unsigned seed = 1000000u * static_cast<unsigned>(rounds) + 2u * pair;
        return CallsOf(Compared(ModelledRun({seed, rounds}), ModelledRun({seed + 1, rounds, 1.05})),
                       true);
    });
    for (const FamilyCalls& counted : each) {
        for (int family = 0; family < 2; ++family) {
            const int calls = counted.calls[family];
            shares[family] += calls == 0 ? 0.0 : double(counted.falseCalls[family]) / calls;
            called[family] += calls > 0;
        }
    }
    for (int family = 0; family < 2; ++family) {
        const double share = shares[family] / pairs;
        printf("%d rounds, the unlit program 5%% faster: %s, mean share of false calls %.2f%%, "
               "%d of %d pairs with a call\n",
               rounds, familyNames[family], 100.0 * share, called[family], pairs);
        EXPECT_LE(share, 0.05) << familyNames[family] << " at " << rounds << " rounds";
    }
}

TEST_P(ModelledPairs, WithNoChangeTheRatiosReadChangedByChanceLandInTheRangeTheTallyGives) {
    const int rounds = GetParam();
    constexpr int pairs = 1000;
    struct Pair {
        int low = 0, high = -1, changed = 0; // the range the tally gives, and the count
        FamilyCalls calls;
    };
    const std::vector<Pair> each = EachPair<Pair>(pairs, [&](int pair) {
        const unsigned seed = 2000000u * static_cast<unsigned>(rounds) + 2u * pair;
        const Comparison c = Compared(ModelledRun({seed, rounds}), ModelledRun({seed + 1, rounds}));
        Pair p;
        for (const ComparedFigure& f : c.figures) {
            p.changed += IsRatio(f.measure) && Changed(f.verdict);
        }
        const std::string tally = TallySentences(c)[0];
        const size_t from = tally.find("With no real change, from ");
        if (from != std::string::npos) {
            sscanf(tally.c_str() + from, "With no real change, from %d to %d", &p.low, &p.high);
        }
        p.calls = CallsOf(c, false);
        return p;
    });
    int inRange = 0, anyCall[2] = {0, 0}, none = 0;
    for (const Pair& p : each) {
        inRange += p.low <= p.changed && p.changed <= p.high;
        anyCall[0] += p.calls.calls[0] > 0;
        anyCall[1] += p.calls.calls[1] > 0;
        none += p.calls.calls[0] + p.calls.calls[1] == 0;
    }
    printf("%d rounds, no change: the ratios' count in the tally's range %d to %d in %d of %d "
           "pairs; a call among the ratios in %d, among the frame rates and times in %d, none in "
           "%d\n",
           rounds, each[0].low, each[0].high, inRange, pairs, anyCall[0], anyCall[1], none);
    EXPECT_GE(inRange, 0.95 * pairs) << "the tally's range of ratios changed by chance";
    // What the tally says: each family calls none in about 19 comparisons of 20, and the two
    // together none in 9 or more of 10.
    for (int family = 0; family < 2; ++family) {
        EXPECT_LE(anyCall[family], 0.06 * pairs) << familyNames[family] << " called changes";
    }
    EXPECT_GE(none, 0.9 * pairs) << "pairs in which neither family called a change";
}

TEST(CompareFigures, TheRatiosChanceRangeHoldsOnRunsDrawnAsTheBenchmarkDrawsThem) {
    // The made-up runs go through RoundFigures, so their 139 ratios share rounds as a real run's
    // do (pooled and per edge, the worst edge and that edge, kind over plain and over the
    // reference); at 8 rounds the ratios' own verdicts are cautious, at 30 the shared rounds
    // spread the count.
    for (const int rounds : {8, 30}) {
        const int pairs = rounds == 8 ? 300 : 150;
        struct Pair {
            int most = -1, changed = 0;
        };
        const std::vector<Pair> each = EachPair<Pair>(pairs, [&](int pair) {
            const unsigned seed = 3000000u * static_cast<unsigned>(rounds) + 2u * pair;
            const Comparison c = Compared(MadeUp({seed, rounds}), MadeUp({seed + 1, rounds}));
            Pair p;
            for (const ComparedFigure& f : c.figures) {
                p.changed += IsRatio(f.measure) && Changed(f.verdict);
            }
            const std::string tally = TallySentences(c)[0];
            const size_t from = tally.find("With no real change, from 0 to ");
            if (from != std::string::npos) {
                sscanf(tally.c_str() + from, "With no real change, from 0 to %d", &p.most);
            }
            return p;
        });
        int inRange = 0;
        for (const Pair& p : each) {
            inRange += p.changed <= p.most;
        }
        printf("%d rounds, no change, made-up runs: the ratios' count within the tally's 0 to %d "
               "in %d of %d pairs\n",
               rounds, each[0].most, inRange, pairs);
        EXPECT_GE(inRange, 0.95 * pairs)
            << "the tally's range of ratios changed by chance at " << rounds << " rounds";
    }
}

INSTANTIATE_TEST_SUITE_P(Rounds, ModelledPairs, ::testing::Values(8, 30),
                         [](const ::testing::TestParamInfo<int>& info) {
                             return std::to_string(info.param) + "Rounds";
                         });

// Pairs of modelled runs, B's machine faster by a factor or not at all: how often the machine's
// change is named.
TEST(FindMachineChange, NamesAChangeInMostPairsAt30RoundsAndNoneInNearlyAll) {
    const std::vector<int> rounds = {8, 30};
    const std::vector<double> changes = {1.0, 1.06, 1.20};
    constexpr int pairs = 400;
    for (const int n : rounds) {
        for (const double change : changes) {
            const std::vector<int> named = EachPair<int>(pairs, [&](int pair) {
                const unsigned seed = 7000000u + 100000u * static_cast<unsigned>(n) + 2u * pair;
                ModelRun b{seed + 1, n};
                b.machineRate = change;
                return static_cast<int>(
                    Compared(ModelledRun({seed, n}), ModelledRun(b)).machine.named);
            });
            const double share = std::count(named.begin(), named.end(), 1) / double(pairs);
            printf("%d rounds, B's machine %.2f times as fast: its change named in %.1f%% of %d "
                   "pairs\n",
                   n, change, 100.0 * share, pairs);
            if (change == 1.0) {
                EXPECT_LE(share, 0.05) << n << " rounds, no change";
            }
            if (change == 1.20 && n == 30) {
                EXPECT_GT(share, 0.5) << n << " rounds, a 20% change";
            }
        }
    }
}

TEST(CompareFigures, JudgesNoTimeATickOfTheClockApartOrBelowIt) {
    const struct {
        double before;
        double after;
        const char* word;
    } cases[] = {{0.0004, 0.0005, "<clock"},
                 {0.0005, 0.0004, "<clock"},
                 {0.00004, 0.0003, "<clock"},
                 {0.0004, 0.0006, "slower"}};
    for (const auto& k : cases) {
        const std::vector<Figure> a = {
            MakeFigure("copy_ms", "framebuffer", 1, std::vector<double>(8, k.before), 4)};
        const std::vector<Figure> b = {
            MakeFigure("copy_ms", "framebuffer", 1, std::vector<double>(8, k.after), 4)};
        const Comparison c = Compared(a, b);
        ASSERT_EQ(c.figures.size(), 1u);
        EXPECT_STREQ(VerdictWord(c.figures[0]), k.word) << k.before << " against " << k.after;
        EXPECT_STREQ(ControlledWord(c.figures[0]), k.word) << k.before << " against " << k.after;
    }
}

TEST(CompareFigures, AHelpPanelsOrTheCopysRatioCalledChangedWhereTheMachineChangedIsCaveated) {
    // A variant of the program 10% faster in B: the figure is called, and where the machine
    // changed too, read with the caveat of its own words, once under the table.
    const struct {
        const char* faster;
        const char* measure;
        const char* variant;
        const char* words;
    } cases[] = {
        {"program-help-slovak", "kind_ratio", "help-slovak",
         "the reference draws the help panel a character at a time"},
        {"program", "copy_ratio", "program", "the copies take a fraction of a millisecond"},
    };
    for (const auto& k : cases) {
        for (const double machine : {0.88, 1.0}) {
            const std::vector<double> load =
                machine == 1.0 ? std::vector<double>(20, 1.0) : SwingingFactors(machine, 20);
            const Comparison c =
                Compared(MadeUp({21, 20}), LoadedBy(MadeUp({21, 20, 1.0, k.faster, 1.1}), load));
            const ComparedFigure* f = Find(c, k.measure, k.variant, 0);
            ASSERT_NE(f, nullptr) << k.measure;
            EXPECT_STRNE(VerdictWord(*f), "~") << k.measure << " " << machine;
            const bool caveat = machine != 1.0;
            EXPECT_EQ(LoadCaveat(c, *f), caveat) << k.measure << " " << machine;
            const std::string text = OneLine(ComparisonText(c));
            EXPECT_EQ(text.find(std::string("* ") + k.words) != std::string::npos, caveat)
                << k.measure << " " << machine << "\n"
                << text;
            EXPECT_EQ(text.find("reads the picture back"), std::string::npos) << text;
            EXPECT_EQ(ComparisonPage(c).find(k.words) != std::string::npos, caveat)
                << k.measure << " " << machine;
        }
    }
    // Figures that move with neither carry none, whatever they read.
    ComparedFigure plain;
    plain.measure = "kind_ratio";
    plain.variant = "plain";
    EXPECT_EQ(LoadCaveatText(plain), nullptr);
}

TEST(BetweenRunSd, GivesEachFigureItsGroupsMeasuredSpread) {
    const struct {
        const char* measure;
        const char* variant;
        double sd;
    } cases[] = {
        {"kind_ratio", "plain", betweenRunSdOfRatios},
        {"way_fps_ratio", "pbo", betweenRunSdOfRatios},
        {"again_ratio", "reference-again", betweenRunSdOfRatios},
        {"kind_ratio", "help-slovak", betweenRunSdOfHelpAndCopy},
        {"fps_ratio", "program-help-english", betweenRunSdOfHelpAndCopy},
        {"copy_ratio", "program", betweenRunSdOfHelpAndCopy},
        {"fps", "program", betweenRunSdOfRates},
        {"copy_ms", "reference", betweenRunSdOfRates},
        {"kind_program_fps", "help-slovak", betweenRunSdOfRates},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(BetweenRunSd(c.measure, c.variant), c.sd) << c.measure << " " << c.variant;
    }
    // The groups as measured: the ratios the steadiest, the frame rates and times the least.
    EXPECT_LT(betweenRunSdOfRatios, betweenRunSdOfHelpAndCopy);
    EXPECT_LT(betweenRunSdOfHelpAndCopy, betweenRunSdOfRates);
}
