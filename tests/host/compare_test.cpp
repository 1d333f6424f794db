// Two runs compared from their CSVs: a figure that changed beyond both runs' noise gets its
// verdict, one that did not gets "~", the page names both machines with every text escaped, and
// the files that cannot be compared are refused with the file and the reason.
#include "bench/report/compare.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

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

// Twelve rounds with a fixed spread of 2% either way, so that there is noise but the result is the
// same on every run. The factor steps through -2, 0, 2, -1, 1: Around(500) gives 490, 500, 510,
// 495, 505 and repeats. The median stays at the given value.
std::vector<double> Around(double value) {
    std::vector<double> rounds;
    for (int i = 0; i < 12; ++i) {
        rounds.push_back(value * (1.0 + 0.01 * ((i * 7) % 5 - 2)));
    }
    return rounds;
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
    // The figure that only the first run has is left out. The size must be certain before the loop
    // below indexes three figures.
    ASSERT_EQ(comparison.figures.size(), 3u);
    // A frame rate that falls from 500 to 100 and a time that doubles are both "slower", so the
    // direction depends on the measure. The ratio moves by 0.1%, well inside the 2% spread.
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
    // The change is B divided by A: 100 / 500 = 0.2.
    EXPECT_NEAR(comparison.figures[0].change.median, 0.2, 0.01);
    const std::string page = ComparisonPage(comparison);
    EXPECT_NE(page.find("<td>llvmpipe (LLVM 15.0.6, 256 bits)</td><td>softpipe &lt;&amp;&gt;</td>"),
              std::string::npos);
    // Finding the escaped name once is not enough; the raw one must appear nowhere on the page.
    EXPECT_EQ(page.find("softpipe <"), std::string::npos);
    const std::string text = ComparisonText(comparison);
    // The ratio counts among the three shared figures but as neither faster nor slower.
    EXPECT_NE(text.find("3 figures in both runs: 0 faster in B, 2 slower"), std::string::npos)
        << text;
}

TEST(CompareRuns, RefusesFilesItCannotCompareNamingTheFileAndWhy) {
    const ScratchFolder scratch;
    const std::string run =
        Write(scratch, "compare_run.csv", RunCsv("r", {{"fps,program", Around(1)}}));
    const std::string other =
        Write(scratch, "compare_other.csv", RunCsv("r", {{"fps,blit", Around(1)}}));
    const std::string text = Write(scratch, "compare_text.csv", "just some text\n");
    // The bad file is first in one row and second in the next, so the message must name the right
    // one. The last pair shares the measure "fps" but not the second label, which is not a match.
    const struct {
        std::string a, b, why;
    } table[] = {
        {text, run, text + ": it is not a frame benchmark CSV"},
        {run, scratch.Path("missing.csv"), scratch.Path("missing.csv") + ": it cannot be opened"},
        {run, other, run + " and " + other + " share no figure measured in rounds"},
    };
    for (const auto& row : table) {
        Comparison comparison;
        std::string why;
        EXPECT_FALSE(CompareRuns(row.a, row.b, &comparison, &why));
        EXPECT_EQ(why, row.why);
    }
}
