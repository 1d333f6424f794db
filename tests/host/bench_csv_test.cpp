// The frame benchmark's CSV and the figures it holds: rows written and read back alike, the same
// file as a spreadsheet saves it again, the files it refuses with their reasons, and every
// figure formed from its rounds, ratios round by round.
#include "bench/csv/bench_csv.h"

#include <cmath>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "bench/figures/answers.h"
#include "bench/figures/round_figures.h"

namespace {

// Four rows that between them need each kind of treatment: text holding commas and quotes, a
// figure with an interval, one round of the same figure without an interval, and a text whose
// comma alone calls for quoting.
std::vector<BenchRow> SomeRows() {
    // Round 0 stands for the figure over all its rounds and is written as an empty field, while
    // round 1 is written as 1. The last argument is the number of decimals, so 512.345 goes out as
    // 512.35.
    BenchRow fps = NumberRow("fps", "program", 256, 0, 30, 512.345, 2);
    fps.hasInterval = true;
    fps.low = 500.0;
    fps.high = 520.5;
    return {TextRow("machine", "renderer", "llvmpipe (LLVM 15.0.6, 256 bits) \"quoted\""), fps,
            NumberRow("fps", "program", 256, 1, 10, 511.0, 2),
            TextRow("skipped", "pbo", "no GL_ARB_pixel_buffer_object, so none")};
}

} // namespace

TEST(BenchCsv, ReadsBackWhatItWritesAndWhatASpreadsheetSavesAgain) {
    const std::string written = CsvText(SomeRows());
    // The text is compared up to, but without, the line break before the first single round. In
    // the format row 7 is the number of lines in the whole file (header, format row, four rows,
    // end row) and 4 is the format version. Quotes inside a text are doubled, and a missing
    // interval or edge leaves its field empty.
    EXPECT_EQ(written.substr(0, written.find("\nfps,program,256,1")),
              std::string(benchCsvHeader) +
                  "\nformat,frame_bench,,,7,4,,\n"
                  "machine,renderer,,,,\"llvmpipe (LLVM 15.0.6, 256 bits) \"\"quoted\"\"\",,\n"
                  "fps,program,256,,30,512.35,500.00,520.50");
    // A UTF-8 byte order mark first, then CR LF at every line end, as spreadsheets on Windows save
    // a CSV.
    std::string resaved = "\xEF\xBB\xBF";
    for (const char c : written) {
        resaved += c == '\n' ? std::string("\r\n") : std::string(1, c);
    }
    // A spreadsheet that quotes every text cell.
    resaved.replace(resaved.find("skipped,pbo"), 11, "\"skipped\",\"pbo\"");
    for (const std::string& text : {written, resaved}) {
        std::vector<BenchRow> rows;
        std::string why;
        // ASSERT, because the checks below index into rows.
        ASSERT_TRUE(ParseBenchCsv(text, &rows, &why)) << why;
        // The format row and the end row are checked by the parser but not handed back, so the
        // four rows of SomeRows are what remains.
        ASSERT_EQ(rows.size(), 4u);
        EXPECT_EQ(rows[0].valueText, "llvmpipe (LLVM 15.0.6, 256 bits) \"quoted\"");
        EXPECT_FALSE(rows[0].numeric);
        EXPECT_TRUE(rows[1].numeric && rows[1].hasInterval);
        EXPECT_EQ(rows[1].edge, 256);
        EXPECT_EQ(rows[1].round, 0);
        // The value read back is the rounded one from the text, not the 512.345 that went in.
        EXPECT_DOUBLE_EQ(rows[1].value, 512.35);
        EXPECT_DOUBLE_EQ(rows[1].high, 520.5);
        EXPECT_EQ(rows[2].round, 1);
        EXPECT_FALSE(rows[2].hasInterval);
        EXPECT_EQ(rows[3].measure, "skipped");
        EXPECT_EQ(rows[3].valueText, "no GL_ARB_pixel_buffer_object, so none");
        // Written again, the rows give the first text byte for byte, even from the resaved copy.
        // That needs each parsed row to keep its number of decimals, or 511.00 would come back
        // shorter.
        EXPECT_EQ(CsvText(rows), written);
    }
}

TEST(BenchCsv, EndsWithARowThatCountsTheRowsBeforeIt) {
    const std::string written = CsvText(SomeRows());
    // The search starts one character before the final line break, so it finds the break that ends
    // the row before; what follows is the last row. Its 6 counts the header, the format row and
    // the four rows.
    EXPECT_EQ(written.substr(written.rfind('\n', written.size() - 2) + 1),
              "end,frame_bench,,,,6,,\n");
}

// The rows of a small whole file, each on its line: the header, the format row, two rows of a
// figure and the end row.
std::string Whole(const std::string& median, const std::string& round) {
    // Both counts are fixed: 6 lines in all, 5 of them before the end row. Each argument must
    // therefore be exactly one row without its line break. The machine row adds a quoted text with
    // a comma in it, which a change of separator must leave alone.
    return std::string(benchCsvHeader) + "\nformat,frame_bench,,,6,4,,\n" + median + "\n" + round +
           "\nmachine,renderer,,,,\"llvmpipe (LLVM 15.0.6, 256 bits)\",,\n" +
           "end,frame_bench,,,,5,,\n";
}

TEST(BenchCsv, ReadsAEuropeanSpreadsheetsSemicolonsAndDecimalCommas) {
    const std::string plain =
        Whole("fps,program,256,,30,512.35,500.00,520.50", "fps,program,256,1,10,511.00,,");
    // Rewrites the plain text as such a spreadsheet would: first the separators, then the decimal
    // points. In the other order the new decimal commas would themselves become semicolons.
    const auto semicolons = [](std::string text, bool quoted) {
        std::string out;
        bool inQuote = false;
        for (const char c : text) {
            // Each quote flips the state, so the comma in "llvmpipe (LLVM 15.0.6, 256 bits)" stays
            // a comma.
            inQuote = c == '"' ? !inQuote : inQuote;
            out += !inQuote && c == ',' ? ';' : c;
        }
        // Each of these numbers stands exactly once in the plain text, so replacing the first
        // match is enough. A number missing from the text would make replace throw, so this list
        // has to follow the rows given to Whole.
        for (const char* number : {"512.35", "500.00", "520.50", "511.00"}) {
            std::string comma = number;
            comma[comma.find('.')] = ',';
            if (quoted) {
                comma = "\"" + comma + "\"";
            }
            out.replace(out.find(number), std::string(number).size(), comma);
        }
        return out;
    };
    const auto windows = [](const std::string& text) {
        std::string out = "\xEF\xBB\xBF";
        for (const char c : text) {
            out += c == '\n' ? std::string("\r\n") : std::string(1, c);
        }
        return out;
    };
    // The rows of the plain file are the measure for all four variants, which differ in quoting of
    // the numbers and in line ends.
    std::vector<BenchRow> expected;
    std::string why;
    ASSERT_TRUE(ParseBenchCsv(plain, &expected, &why)) << why;
    for (const std::string& text :
         {semicolons(plain, false), semicolons(plain, true), windows(semicolons(plain, false)),
          windows(semicolons(plain, true))}) {
        std::vector<BenchRow> rows;
        ASSERT_TRUE(ParseBenchCsv(text, &rows, &why)) << why << "\n" << text;
        // Comparing the rows as written text covers every field at once, and shows that a decimal
        // comma does not survive into the rows.
        EXPECT_EQ(CsvText(rows), CsvText(expected)) << text;
        ASSERT_EQ(rows.size(), 3u);
        EXPECT_DOUBLE_EQ(rows[0].value, 512.35);
        EXPECT_DOUBLE_EQ(rows[0].high, 520.5);
        EXPECT_EQ(rows[2].valueText, "llvmpipe (LLVM 15.0.6, 256 bits)");
    }
}

TEST(BenchCsv, RefusesOtherFilesWithOneLineSayingWhy) {
    const std::string header = std::string(benchCsvHeader) + "\n";
    const std::string whole =
        Whole("fps,program,256,,30,512.35,500.00,520.50", "fps,program,256,1,10,511.00,,");
    const auto withValue = [](const std::string& value) {
        return Whole("fps,program,256,,30," + value + ",500.00,520.50",
                     "fps,program,256,1,10,511.00,,");
    };
    const std::string valueMust =
        " where a figure's value must stand, and that is no finite decimal number";
    const struct {
        std::string text;
        std::string why;
    } table[] = {
        {"", "it is empty"},
        {"\xEF\xBB\xBF", "it is empty"},
        {"name,age\nAnn,3\n", "it is not a frame benchmark CSV"},
        {header + "fps,program,1,,30,600,,\n", "it is not a frame benchmark CSV"},
        {"measure,variant,edge,samples,value\nfps,program,1,300,693.45\n",
         "it is a frame benchmark CSV of format version 1, and this frame_bench reads version 4 "
         "only"},
        {header + "format,frame_bench,,,,2,,\nfps,program,1,,30,600,,\n",
         "it is a frame benchmark CSV of format version 2, and this frame_bench reads version 4 "
         "only"},
        {header + "format,frame_bench,,,3,3,,\nfps,program,1,,30,600,,\nend,frame_bench,,,,2,,\n",
         "it is a frame benchmark CSV of format version 3, whose figures over the edges are "
         "medians, not geometric means; this frame_bench reads version 4 only"},
        // Cut at a row's end, inside a row, and with the end row gone.
        {whole.substr(0, whole.find("fps,program,256,1")),
         "cut short after line 3 (the run wrote 6)"},
        {whole.substr(0, whole.find(",10,511")), "cut short after line 3 (the run wrote 6)"},
        {whole.substr(0, whole.find("end,")), "cut short after line 5 (the run wrote 6)"},
        {whole.substr(0, whole.size() - 3), "cut short after line 5 (the run wrote 6)"},
        {std::string(whole).erase(whole.find("fps,program,256,1"), 31),
         "it has 4 rows before its end row, and the run wrote 5: rows were taken out or added"},
        {header + "format,frame_bench,,,5,4,,\nfps,program,1,,30,600\nend,frame_bench,,,,3,,\n",
         "line 3 is not a row of the frame benchmark's 8 fields"},
        {header + "format,frame_bench,,,5,4,,\nfps,program,x,,30,600,,\nend,frame_bench,,,,3,,\n",
         "line 3 is not a row of the frame benchmark's 8 fields"},
        {header + "format,frame_bench,,,5,4,,\nmachine,renderer,,,,\"open quote,,\n"
                  "end,frame_bench,,,,3,,\n",
         "line 3 is not a row of the frame benchmark's 8 fields"},
        // Where a figure's value must stand: not a finite decimal number.
        {withValue("nan"), "line 3 holds \"nan\"" + valueMust},
        {withValue("inf"), "line 3 holds \"inf\"" + valueMust},
        {withValue("1e999"), "line 3 holds \"1e999\"" + valueMust},
        {withValue("0x1p9"), "line 3 holds \"0x1p9\"" + valueMust},
        {withValue(""), "line 3 holds \"\"" + valueMust},
        {Whole("fps,program,256,,30,512.35,500.00,520.50", "fps,program,256,1,10,-nan,,"),
         "line 4 holds \"-nan\"" + valueMust},
        {Whole("fps,program,256,,30,512.35,500.00,inf", "fps,program,256,1,10,511.00,,"),
         "line 3 holds \"inf\" where an interval's end must stand, and that is no finite decimal "
         "number"},
    };
    for (const auto& row : table) {
        std::vector<BenchRow> rows;
        std::string why;
        EXPECT_FALSE(ParseBenchCsv(row.text, &rows, &why)) << row.text;
        EXPECT_EQ(why, row.why) << row.text;
    }
    // A number in scientific notation is still a finite decimal number.
    std::vector<BenchRow> rows;
    // 5.1235e2 is 512.35, so the exponent alone is no ground for refusal, unlike the hexadecimal
    // 0x1p9 in the table.
    std::string why;
    EXPECT_TRUE(ParseBenchCsv(withValue("5.1235e2"), &rows, &why)) << why;
}

TEST(RoundFigures, TakesEachBlocksMedianAsARoundAndPairsRatiosRoundByRound) {
    // Two kinds, program and reference each, two edges, blocks of three frames, two rounds.
    // Frame times in ms; each block's median is its middle value once sorted.
    RoundInput input;
    input.blockFrames = 3;
    input.edges = {1, 2};
    // Times are held by edge, then frame after frame through all rounds: six frames in blocks of
    // three make two rounds. Every variant gets the same copy times, so each copy ratio must come
    // out as 1.
    const auto variant = [](const char* name, std::vector<double> edge1,
                            std::vector<double> edge2) {
        RoundInput::Variant v;
        v.name = name;
        v.frameMs = {edge1, edge2};
        v.copyMs = {{1, 1, 1, 2, 2, 2}, {1, 1, 1, 4, 4, 4}};
        return v;
    };
    // The program's first block at edge 1, {2, 9, 1}, has the median 2 but the mean 4, so a mean
    // taken by mistake would show.
    input.variants = {variant("program", {2, 9, 1, 4, 4, 5}, {2, 2, 2, 8, 1, 8}),
                      variant("reference", {4, 4, 4, 2, 2, 2}, {4, 4, 4, 4, 4, 4}),
                      variant("program-help", {5, 5, 5, 5, 5, 5}, {5, 5, 5, 5, 5, 5}),
                      variant("reference-help", {10, 10, 10, 10, 10, 10}, {5, 5, 5, 5, 5, 5})};
    // The card's clock timed the reference's copy at edge 2 only.
    input.variants[1].gpuMs = {{}, {0.5, 0.1, 0.2, 0.3, 0.3, 0.9}};
    // The numbers are indices into input.variants: plain sets 0 against 1, help sets 2 against 3.
    // Reordering the variants above means changing these too.
    input.kinds = {{"plain", 0, 1}, {"help", 2, 3}};
    input.ways = {{1, -1}};
    const std::vector<Figure> figures = RoundFigures(input);
    // A missing figure is reported and gives an empty list, so the comparison fails without
    // reading through a null pointer. ASSERT_NE cannot be used here, since the lambda returns a
    // value.
    const auto rounds = [&](const char* measure, const char* variant, int edge) {
        const Figure* f = FindFigure(figures, measure, variant, edge);
        EXPECT_NE(f, nullptr) << measure << " " << variant << " " << edge;
        return f == nullptr ? std::vector<double>() : f->rounds;
    };
    using Rounds = std::vector<double>;
    // Program at edge 1: block medians 2 and 4 ms.
    EXPECT_EQ(rounds("frame_ms", "program", 1), (Rounds{2, 4}));
    // 1000 divided by the block's median in ms: 1000 / 2 and 1000 / 4.
    EXPECT_EQ(rounds("fps", "program", 1), (Rounds{500, 250}));
    EXPECT_EQ(rounds("copy_ms", "program", 2), (Rounds{1, 4}));
    EXPECT_EQ(rounds("gpu_copy_ms", "reference", 2), (Rounds{0.2, 0.3}));
    // Without samples there is no figure at all, rather than one of zero.
    EXPECT_EQ(FindFigure(figures, "gpu_copy_ms", "reference", 1), nullptr);
    EXPECT_EQ(FindFigure(figures, "gpu_copy_ms", "program", 2), nullptr);
    // Round by round: 4 / 2 and 2 / 4; the ratio of the medians (3 / 3) would be 1.
    EXPECT_EQ(rounds("fps_ratio", "program", 1), (Rounds{2, 0.5}));
    // The reference's time over the program's, so above 1 the program is faster. At edge 2 that is
    // 4 / 2 and 4 / 8.
    EXPECT_EQ(rounds("fps_ratio", "program", 2), (Rounds{2, 0.5}));
    EXPECT_EQ(rounds("copy_ratio", "program", 2), (Rounds{1, 1}));
    // Over the edges: in each round, the geometric mean of the two edges.
    const auto expectNear = [](const Rounds& got, const Rounds& want, const char* what) {
        // ASSERT leaves only this lambda, which is enough to keep the loop from reading past the
        // shorter list.
        ASSERT_EQ(got.size(), want.size()) << what;
        for (size_t i = 0; i < got.size(); ++i) {
            EXPECT_NEAR(got[i], want[i], 1e-9) << what << ", round " << i + 1;
        }
    };
    // Edge 0 marks a figure over all edges. In round 2 the program runs at 250 and 125 fps, giving
    // the square root of 31250, about 176.8.
    expectNear(rounds("kind_program_fps", "plain", 0), {500, std::sqrt(250.0 * 125)},
               "kind_program_fps");
    // Help's ratio is 10 / 5 = 2 at edge 1 and 5 / 5 = 1 at edge 2, in both rounds.
    expectNear(rounds("kind_ratio", "help", 0), {std::sqrt(2.0), std::sqrt(2.0)}, "kind_ratio");
    // Help's program runs at 200 fps throughout. Against plain that is 200 / 500 at both edges in
    // round 1, then 0.8 and 1.6 in round 2.
    expectNear(rounds("kind_of_plain", "help", 0), {0.4, std::sqrt(200.0 / 250 * 200.0 / 125)},
               "kind_of_plain");
    // The CSV keeps every round, and the figures read back from it are the same.
    const std::vector<Figure> back = FiguresOfRows(FigureRows(figures, input.blockFrames));
    for (const Figure& f : figures) {
        const Figure* b = FindFigure(back, f.measure, f.variant, f.edge);
        ASSERT_NE(b, nullptr) << f.measure << " " << f.variant;
        // The number of rounds is compared just for figures flagged as having rows for their
        // rounds; the median is compared for every figure.
        if (f.roundRows) {
            EXPECT_EQ(b->rounds.size(), f.rounds.size()) << f.measure << " " << f.variant;
        }
        // The CSV keeps a frame rate to two decimals.
        EXPECT_NEAR(b->interval.median, f.interval.median, 5e-3) << f.measure << " " << f.variant;
    }
}

TEST(FastestWaySentence, NamesTheFastestWayAndSaysWhenTheProgramsOwnWasNotTimed) {
    // Twelve rounds within 2% of fps, with fps itself as their median. For 500 they run from 490
    // to 510 and for 300 from 294 to 306, so the two ways never overlap.
    const auto around = [](double fps) {
        std::vector<double> rounds;
        for (int i = 0; i < 12; ++i) {
            rounds.push_back(fps * (1.0 + 0.01 * ((i * 7) % 5 - 2)));
        }
        return rounds;
    };
    // Each entry pairs a variant's name in the figures with the words for it in the sentence. The
    // reference is the program's own way, and it has no figure in timed below.
    const std::vector<WayWords> ways = {
        {"reference", "glCopyTexImage2D"}, {"blit", "a blit"}, {"pbo", "a pixel buffer"}};
    const std::vector<Figure> timed = {MakeFigure("fps", "blit", 256, around(500), 2),
                                       MakeFigure("fps", "pbo", 256, around(300), 2)};
    const std::string at = "At the program's default texture edge of 256, ";
    // The program's own way failed on the card: the others are still compared.
    EXPECT_EQ(FastestWaySentence(timed, ways, 256),
              at + "the fastest way on this machine was blit, a blit; glCopyTexImage2D, the "
                   "program's way, was not timed.");
    EXPECT_EQ(FastestWaySentence({}, ways, 256), at + "no way of copying was measured.");
}
