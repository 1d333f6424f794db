// What the frame benchmark says on a card, from seams where Mesa here cannot show it: a driver
// that takes wglSwapIntervalEXT(0) and keeps waiting (the words come from the read-back, not
// from the set call), and the card clock's units (a known GL_TIME_ELAPSED of 1,500,000 ns reads
// 1.500 ms); each in the console, the CSV and the page; and a made-up run whose pbo way is 20%
// faster than glCopyTexImage2D reads 1.200 in the console and is named fastest there; a made-up
// run whose program is 5% faster in its plain frame and as fast in lines gives one answer, the
// same figure with the same verdict words, in the console, the page and a comparison, and no
// spread beside a copy time that reads 0.
#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "bench/measure/card_clock.h"
#include "bench/measure/results.h"
#include "bench/measure/swap_interval.h"
#include "bench/csv/bench_csv.h"
#include "bench/report/bench_csv_writer.h"
#include "bench/report/bench_tables.h"
#include "bench/compare/compare.h"
#include "bench/report/html_report.h"
#include "bench/report/svg_plot.h"
#include "tests/win/gl_context.h"

namespace {

// What the printer wrote to a file of its own, read back.
template <typename Print> std::string Printed(const char* name, Print print) {
    FILE* file = fopen(name, "w+b");
    EXPECT_NE(file, nullptr);
    if (file == nullptr) {
        return "";
    }
    print(file);
    fflush(file);
    fseek(file, 0, SEEK_SET);
    std::string text;
    char buffer[4096];
    size_t got = 0;
    while ((got = fread(buffer, 1, sizeof buffer, file)) > 0) {
        text.append(buffer, got);
    }
    fclose(file);
    remove(name);
    return text;
}

// The text with every run of white space as one space, so that wrapped lines read as one.
std::string Joined(const std::string& text) {
    std::string joined;
    for (const char c : text) {
        const bool space = c == ' ' || c == '\n' || c == '\r';
        if (!space || (!joined.empty() && joined.back() != ' ')) {
            joined += space ? ' ' : c;
        }
    }
    return joined;
}

int WINAPI ForcedOn() {
    return 1;
}

void APIENTRY OneAndAHalfMs(GLuint, GLenum, uint64_t* nanoseconds) {
    *nanoseconds = 1500000;
}

// Six rounds at every edge: every variant's frames 2 ms, pbo's 2 / 1.2 ms, those of the variants
// given their own, with the card clock's times given, and the display wait as the contexts read
// it back.
std::unique_ptr<Results> MadeUpRun(const std::vector<double>& cardMs, const DisplayWait& wait,
                                   const std::vector<std::pair<Variant, double>>& frameMs = {},
                                   double copyMs = 0.5) {
    auto r = std::make_unique<Results>();
    r->blockFrames = 1;
    r->displayWait = wait;
    const Variant pbo = CopyVariant(CopyWay::PixelBuffer, false);
    for (int round = 0; round < 6; ++round) {
        const double load = 1.0 + 0.01 * ((round * 7) % 5 - 2);
        for (Variant v = 0; v < variantCount; ++v) {
            r->roundsDrawn[v].push_back(round);
            double ms = v == pbo ? 2.0 / 1.2 : 2.0;
            for (const auto& own : frameMs) {
                ms = own.first == v ? own.second : ms;
            }
            for (int e = 0; e < edgeCount; ++e) {
                Series& s = r->series[v][e];
                s.frameMs.push_back(ms * load);
                s.copyMs.push_back(copyMs);
                if (TimesWay(v) && !CopyOf(v).alone) {
                    s.gpuMs.push_back(cardMs[static_cast<size_t>(round) % cardMs.size()]);
                }
            }
        }
        for (int w = 1; w < copyWayCount; ++w) {
            for (int e = 0; e < edgeCount; ++e) {
                r->besideWay[w][e].frameMs.push_back(2.0 * load);
                r->besideWay[w][e].copyMs.push_back(0.5);
            }
        }
    }
    r->run.rounds = 6;
    r->run.seconds = 60.0;
    r->run.budgetSeconds = 330.0;
    r->run.fewestRounds = 10;
    r->run.mostRounds = 6;
    r->run.ended = "rounds";
    return r;
}

// The CSV of the run and the page written from it.
void Saved(const Results& r, std::string* csv, std::string* page) {
    MachineDescription machine;
    machine.renderer = "made up";
    machine.date = "2026-12-30 03:30";
    const char path[] = "bench_answers_test.csv";
    *csv = Printed(path, [&](FILE* out) {
        WriteCsv(r, machine, out);
        fflush(out);
        // The page reads the CSV from its path: written while the file is still there.
        FILE* copy = fopen("bench_answers_test_copy.csv", "wb");
        const long size = ftell(out);
        std::string text(static_cast<size_t>(size), '\0');
        fseek(out, 0, SEEK_SET);
        fread(&text[0], 1, text.size(), out);
        fwrite(text.data(), 1, text.size(), copy);
        fclose(copy);
    });
    EXPECT_TRUE(ReportPageHtml("bench_answers_test_copy.csv", "run.csv", machine, page));
    remove("bench_answers_test_copy.csv");
}

} // namespace

TEST(DisplayWait, ADriverThatTakesTheSetCallAndKeepsWaitingIsSaidToWait) {
    GlContext context;
    ASSERT_TRUE(context.ok());
    const SwapIntervalResult honest = TurnOffDisplayWait();
    ASSERT_TRUE(honest.extension) << "Mesa offers WGL_EXT_swap_control";
    EXPECT_EQ(honest.interval, 0);
    swapIntervalReadBack = ForcedOn;
    const SwapIntervalResult forced = TurnOffDisplayWait();
    swapIntervalReadBack = nullptr;
    EXPECT_TRUE(forced.extension);
    EXPECT_EQ(forced.interval, 1) << "the interval as read back after the set call succeeded";

    DisplayWait wait;
    for (int side = 0; side < 2; ++side) {
        wait.extension[side] = forced.extension;
        wait.interval[side] = forced.interval;
    }
    const std::string words =
        "could not be turned off: the figures may be capped at the display's refresh rate";
    const std::string console =
        Printed("bench_answers_wait.txt", [&](FILE* out) { PrintDisplayWait(wait, out); });
    EXPECT_EQ(Joined(console), "waits for the display: " + words + " ");
    const std::unique_ptr<Results> run = MadeUpRun({1.0}, wait);
    std::string csv;
    std::string page;
    Saved(*run, &csv, &page);
    EXPECT_NE(csv.find("waits_for_display,display,,,2," + words + ",,"), std::string::npos) << csv;
    EXPECT_NE(csv.find("swap_interval,program,,,1,1,,"), std::string::npos);
    EXPECT_NE(page.find("<li id=\"display-wait\">Waits for the display: " + EscapeMarkup(words)),
              std::string::npos);
    EXPECT_NE(page.find("<tr><th>waits for the display</th><td>" + EscapeMarkup(words)),
              std::string::npos);
}

TEST(CardClock, AKnownTimeElapsedOfOneAndAHalfMillionNanosecondsReads1500Ms) {
    GlContext context;
    ASSERT_TRUE(context.ok());
    LoadCardClock();
    ASSERT_EQ(CardClockMissing(), nullptr);
    cardClockResult = OneAndAHalfMs;
    CardClock clock;
    std::vector<double> times;
    StartCardTimer(&clock, &times);
    glClear(GL_COLOR_BUFFER_BIT);
    StopCardTimer(&clock);
    CollectCardTimes(&clock, true);
    cardClockResult = nullptr;
    ReleaseCardClock(&clock);
    ASSERT_EQ(times, std::vector<double>{1.5}) << "milliseconds from the query's nanoseconds";

    DisplayWait off;
    off.interval[0] = off.interval[1] = 0;
    const std::unique_ptr<Results> run = MadeUpRun(times, off);
    const std::string console =
        Printed("bench_answers_card.txt", [&](FILE* out) { PrintTables(*run, out); });
    const size_t table = console.find("on the card's own clock (timer queries)");
    ASSERT_NE(table, std::string::npos) << console;
    const size_t rows = console.find("\n  256 ", table);
    ASSERT_NE(rows, std::string::npos);
    const std::string row = console.substr(rows + 1, console.find('\n', rows + 1) - rows - 1);
    EXPECT_EQ(row, "  256  1.500  0.0  1.500  0.0  1.500  0.0  1.500  0.0  1.500  0.0  1.500  0.0");
    std::string csv;
    std::string page;
    Saved(*run, &csv, &page);
    EXPECT_NE(csv.find("gpu_copy_ms,pbo,256,,6,1.5000,1.5000,1.5000"), std::string::npos);
}

TEST(PrintTables, AWayTwentyPercentFasterReads1200InTheConsoleAndIsNamedFastest) {
    DisplayWait off;
    off.interval[0] = off.interval[1] = 0;
    const std::unique_ptr<Results> run = MadeUpRun({1.0}, off);
    const std::string console =
        Printed("bench_answers_ways.txt", [&](FILE* out) { PrintTables(*run, out); });
    const size_t all = console.find("\n  all ");
    ASSERT_NE(all, std::string::npos) << console;
    EXPECT_EQ(console.substr(all + 1, console.find('\n', all + 1) - all - 1),
              "  all  1.000  0.0  1.000  0.0  1.000  0.0  1.000  0.0  1.200  0.0");
    EXPECT_NE(Joined(console).find("Over every texture edge, the fastest way on this machine was "
                                   "pbo, glReadPixels into a pixel buffer object, then "
                                   "glTexSubImage2D: 1.20 [1.20-1.20] times glCopyTexImage2D's "
                                   "frame rate."),
              std::string::npos)
        << console;
}

TEST(ProgramAgainstReference, OneRunGivesTheSameFigureAndVerdictInTheConsoleThePageAndCompare) {
    DisplayWait off;
    off.interval[0] = off.interval[1] = 0;
    // The program's plain frame 5% faster than the reference's; in lines (kind 4) 2% slower, the
    // lowest of the kinds, whose interval held for the pick from 6 needs more than 6 rounds.
    const Variant programLines = 2 * 4;
    const std::unique_ptr<Results> run = MadeUpRun(
        {1.0}, off, {{program, 2.0 / 1.05}, {programLines, 3.0}, {programLines + 1, 2.94}});
    const std::string console =
        Joined(Printed("bench_answers_reference.txt", [&](FILE* out) { PrintTables(*run, out); }));
    const std::string answer =
        "program / plain reference frame rate: 1.050 [1.050-1.050], "
        "faster (plain frame); where it does worst: 0.980 (too few rounds for an "
        "interval), not judged (wireframe); copy time: 1.000 [1.000-1.000], the same";
    EXPECT_NE(console.find(answer), std::string::npos)
        << "the console's closing lines: " << console;
    EXPECT_NE(console.find("The ratios' verdicts, each at 95% on its own: plain faster;"),
              std::string::npos)
        << console;
    std::string csv;
    std::string page;
    Saved(*run, &csv, &page);
    EXPECT_NE(page.find("<li id=\"program-answer\">The program against the reference: " + answer),
              std::string::npos)
        << "the page's answer";
    const std::string headline = page.substr(page.find("<table id=\"headline-figures\">"));
    EXPECT_NE(headline.find("the program over the reference, plain</th><td class=\"number\">1.0500 "
                            "<small>\xC2\xB1"
                            "0.0%</small></td><td>1.0500-1.0500</td><td>faster</td>"),
              std::string::npos)
        << "the page's headline table: " << headline.substr(0, 2000);
    EXPECT_NE(headline.find("the program over the reference where it does worst, wireframe (its "
                            "interval allowing for the pick)</th><td class=\"number\">0.9800</td>"
                            "<td>too few rounds</td><td>not judged</td>"),
              std::string::npos)
        << "the page's headline table: " << headline.substr(0, 3000);
    EXPECT_NE(headline.find("the program&#39;s copy time over the reference&#39;s</th><td "
                            "class=\"number\">1.0000 <small>\xC2\xB1"
                            "0.0%</small></td><td>1.0000-1.0000</td><td>the same</td>"),
              std::string::npos)
        << "the page's headline table: " << headline.substr(0, 3000);
    // The run compared with itself drawn again: each side gives the same answer.
    FILE* a = fopen("bench_answers_a.csv", "wb");
    FILE* b = fopen("bench_answers_b.csv", "wb");
    ASSERT_TRUE(a != nullptr && b != nullptr);
    fwrite(csv.data(), 1, csv.size(), a);
    std::string other = csv;
    other.replace(other.find("2026-12-30"), 10, "2026-12-31");
    fwrite(other.data(), 1, other.size(), b);
    fclose(a);
    fclose(b);
    Comparison comparison;
    std::string why;
    const bool compared =
        CompareRuns("bench_answers_a.csv", "bench_answers_b.csv", &comparison, &why);
    remove("bench_answers_a.csv");
    remove("bench_answers_b.csv");
    ASSERT_TRUE(compared) << why;
    const std::string text = Joined(ComparisonText(comparison));
    EXPECT_NE(text.find("B: bench_answers_b.csv"), std::string::npos) << text;
    for (const char* side : {"A: ", "B: "}) {
        const size_t at = text.find(side);
        EXPECT_NE(text.find(answer, at), std::string::npos) << "compare, run " << side << text;
    }
}

TEST(PrintTables, NoSpreadBesideACopyTimeThatReadsZero) {
    DisplayWait off;
    off.interval[0] = off.interval[1] = 0;
    const std::unique_ptr<Results> run = MadeUpRun({1.0}, off, {}, 0.00001);
    const std::string console =
        Printed("bench_answers_zero.txt", [&](FILE* out) { PrintTables(*run, out); });
    const size_t table = console.find("The time each says its copy");
    ASSERT_NE(table, std::string::npos) << console;
    const size_t row = console.find("\n  256 ", table);
    ASSERT_NE(row, std::string::npos) << console;
    EXPECT_EQ(console.substr(row + 1, console.find('\n', row + 1) - row - 1),
              "  256  0.000    -  0.000    -  1.000  0.0")
        << "the copy times at edge 256";
    std::string csv;
    std::string page;
    Saved(*run, &csv, &page);
    EXPECT_EQ(page.find("0.0000 <small>"), std::string::npos)
        << "a spread beside 0.0000 on the page";
}
