// The report page and its building blocks: text escaped wherever it goes into the markup, the
// CSV read back with any variant it holds and every variant plotted, and the words for a
// software renderer.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

#include <gtest/gtest.h>

#include "bench/support/software_renderer.h"
#include "bench/csv/bench_csv.h"
#include "bench/report/html_report.h"
#include "bench/report/svg_plot.h"
#include "tests/fixtures/scratch_folder.h"

namespace {

// Writes the text to the file and returns its path.
std::string WriteFile(const std::string& path, const std::string& text) {
    // Binary mode keeps each line break as the single byte given, on Windows too.
    FILE* out = fopen(path.c_str(), "wb");
    // EXPECT lets the function go on, hence the null check after it; ASSERT would not compile in a
    // function that returns a value. The path is returned even if the file could not be opened.
    EXPECT_NE(out, nullptr);
    if (out != nullptr) {
        fputs(text.c_str(), out);
        fclose(out);
    }
    return path;
}

} // namespace

TEST(EscapeMarkup, WritesEveryMarkupCharacterAsAReference) {
    // The ampersand of a reference just written must not be escaped again: < gives &lt; and not
    // &amp;lt;.
    EXPECT_EQ(EscapeMarkup("<a href=\"x\">&'ok"), "&lt;a href=&quot;x&quot;&gt;&amp;&#39;ok");
}

TEST(LinePlotSvg, EscapesTheSeriesNames) {
    const std::string name = "GL <3 & \"quotes\"";
    const std::string svg = LinePlotSvg({"plot-x", "edge", "fps", {{name, {{1, 2}, {2, 3}}, {}}}});
    // The name stands inside a quoted attribute, so a bare quote in it would end the attribute
    // early.
    EXPECT_NE(svg.find("data-variant=\"GL &lt;3 &amp; &quot;quotes&quot;\""), std::string::npos);
    EXPECT_EQ(svg.find("<3"), std::string::npos);
}

TEST(ReportPage, PlotsTheWaysAndEscapesEveryTextOfTheCsv) {
    const ScratchFolder scratch;
    // The 15 in the format row counts all lines and the 14 in the end row those before it. Adding
    // or removing a row here means changing both, or the reader refuses the file.
    const std::string csv = WriteFile(
        scratch.Path("frame_bench.csv"),
        std::string(benchCsvHeader) +
            "\nformat,frame_bench,,,15,4,,\n"
            "way,reference,,,,glCopyTexImage2D,,\nway,blit,,,,glBlitFramebuffer <into> it,,\n"
            "variant,blit,,,,\"the <blit>, \"\"quoted\"\"\",,\n"
            "fps,program,1,,30,690.00,680.00,700.00\nfps,program,2,,30,680.00,,\n"
            "fps,blit,1,,30,500.00,,\nfps,blit,2,,30,510.00,,\n"
            "fps,blit,2,1,10,505.00,,\n"
            "copy_ms,blit,1,,30,0.3000,,\ncopy_ms,blit,2,,30,0.3100,,\n"
            "kind_program_fps,plain,,,30,685.00,,\n"
            "skipped,pixel-buffer,,,,the context has no <pixel buffer> objects,,\n"
            "end,frame_bench,,,,14,,\n");
    // The machine's description reaches the page by its own argument and not through the CSV, so
    // its escaping is tested separately, with all five markup characters in one name.
    MachineDescription machine;
    machine.renderer = "R<&>\"'";
    machine.vendor = "GDI Generic";
    std::string page;
    // The first argument is the file that is read; the second is only the name shown on the page,
    // so it may hold characters that no real file here has.
    ASSERT_TRUE(ReportPageHtml(csv, "results\\run<1>.csv", machine, &page));
    const size_t ways = page.find("id=\"plot-ways\"");
    ASSERT_NE(ways, std::string::npos);
    // The search starts at the ways plot, so a mention of blit earlier in the page cannot satisfy
    // it.
    EXPECT_NE(page.find("data-variant=\"blit\"", ways), std::string::npos);
    // The CSV's doubled quotes are undone first and the plain text is then escaped for the markup.
    EXPECT_NE(page.find("<tr><th>blit</th><td>the &lt;blit&gt;, &quot;quoted&quot;</td></tr>"),
              std::string::npos);
    EXPECT_NE(page.find("<td>R&lt;&amp;&gt;&quot;&#39;</td>"), std::string::npos);
    EXPECT_EQ(page.find("R<"), std::string::npos);
    EXPECT_EQ(page.find("<script"), std::string::npos);
    EXPECT_NE(page.find("<li>pixel-buffer: the context has no &lt;pixel buffer&gt; objects</li>"),
              std::string::npos);
    // The footer names the CSV as it was given.
    EXPECT_NE(page.find("from the figures in results\\run&lt;1&gt;.csv, beside this page."),
              std::string::npos);
}

TEST(ReportPage, IsNamedForItsCsvBesideIt) {
    // Only an ending after the last folder separator is replaced. The dot in runs.old belongs to
    // the folder, so .html is added to run1, and in C:run.2.csv just the last dot counts.
    const char* const cases[][2] = {
        {"frame_bench.csv", "frame_bench.html"},
        {"frame_bench-quick.csv", "frame_bench-quick.html"},
        {"results\\run1.csv", "results\\run1.html"},
        {"Z:\\runs\\run1", "Z:\\runs\\run1.html"},
        {"runs.old/run1", "runs.old/run1.html"},
        {"C:run.2.csv", "C:run.2.html"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ReportPagePath(c[0]), c[1]) << c[0];
    }
}

TEST(SoftwareNote, NamesWindowsOwnOpenGlAndMesasSoftwareAndNothingElse) {
    struct Case {
        const char* renderer;
        const char* vendor;
        const char* note; // its start, or empty
    };
    // The last case shows that the renderer's name alone is not enough: GDI Generic needs the
    // matching vendor too.
    const Case cases[] = {
        {"GDI Generic", "Microsoft Corporation", "This is Windows' own software OpenGL 1.1"},
        {"llvmpipe (LLVM 15.0.6, 256 bits)", "Mesa/X.org", "This is Mesa's software renderer"},
        {"softpipe", "Mesa", "This is Mesa's software renderer"},
        {"NVIDIA GeForce RTX 3060/PCIe/SSE2", "NVIDIA Corporation", ""},
        {"GDI Generic", "Another vendor", ""},
    };
    for (const Case& c : cases) {
        const std::string note = SoftwareNote(c.renderer, c.vendor);
        // Only the start of the note is compared. For an empty expectation that holds for any
        // note, so the next check is the one that catches a note where none belongs.
        EXPECT_EQ(note.substr(0, strlen(c.note)), c.note) << c.renderer << ", " << c.vendor;
        EXPECT_EQ(note.empty(), *c.note == 0) << c.renderer << ", " << c.vendor;
    }
}

// A run's CSV with the program's and the reference's figures at edge 256 over eight rounds, the
// copy times as given.
std::string CopyRun(double programMs, double referenceMs) {
    std::string rows;
    const auto figure = [&](const char* measure, const char* variant, double value) {
        char row[160];
        // Round 0 writes the row with an empty round field, the figure over all rounds; 1 to 8
        // write the single rounds, all with the same value.
        for (int round = 0; round <= 8; ++round) {
            const std::string roundText = round == 0 ? "" : std::to_string(round);
            // Four decimals make 0.0001 ms the smallest step a copy time can show in the file.
            snprintf(row, sizeof row, "%s,%s,256,%s,30,%.4f,,\n", measure, variant,
                     roundText.c_str(), value);
            rows += row;
        }
    };
    figure("fps", "program", 500.0);
    figure("fps", "reference", 490.0);
    figure("fps_ratio", "program", 500.0 / 490.0 * 1.0001);
    figure("copy_ms", "program", programMs);
    figure("copy_ms", "reference", referenceMs);
    // The program's time over the reference's, the other way round from fps_ratio's times: above 1
    // the program's copy is slower.
    figure("copy_ratio", "program", programMs / referenceMs);
    // The figures over every edge that the answer on the program rests on.
    for (int round = 0; round <= 8; ++round) {
        const std::string roundText = round == 0 ? "" : std::to_string(round);
        char row[160];
        snprintf(
            row, sizeof row, "kind_ratio,plain,,%s,30,%.4f,,\ncopy_ratio,program,,%s,30,%.4f,,\n",
            roundText.c_str(), 500.0 / 490.0 * 1.0001, roundText.c_str(), programMs / referenceMs);
        rows += row;
    }
    // Every row ends in a line break, so counting the breaks counts the rows: 2 + 6 x 9 + 18 = 74.
    const std::string text = std::string(benchCsvHeader) + "\nformat,frame_bench,,,15,4,,\n" + rows;
    // The end row counts the rows before it.
    return text + "end,frame_bench,,,," +
           std::to_string(std::count(text.begin(), text.end(), '\n')) + ",,\n";
}

TEST(ReportPage, JudgesNoCopyTimeATickOfTheClockFromTheReferences) {
    // 0.0005 against 0.0004 is a ratio of 1.25 but one step of the clock, so it is not judged, nor
    // is one step the other way. At 0.0006 the gap is two steps and the ratio of 1.5 is given; its
    // interval has no width because all rounds are alike.
    const struct {
        double programMs;
        double referenceMs;
        const char* says;
    } cases[] = {{0.0005, 0.0004, "not judged: both within the clock&#39;s resolution (0.0001 ms)"},
                 {0.0003, 0.0004, "not judged: both within the clock&#39;s resolution (0.0001 ms)"},
                 {0.0006, 0.0004, "copy time: 1.500 [1.500-1.500], slower"}};
    for (const auto& k : cases) {
        const ScratchFolder scratch;
        const std::string csv =
            WriteFile(scratch.Path("frame_bench.csv"), CopyRun(k.programMs, k.referenceMs));
        std::string page;
        ASSERT_TRUE(ReportPageHtml(csv, "frame_bench.csv", MachineDescription(), &page));
        const size_t answer = page.find("copy time: ");
        // Without this stop a missing answer would make substr throw on npos.
        ASSERT_NE(answer, std::string::npos) << k.programMs;
        // The text up to the next tag, so that the words are looked for in this one sentence and
        // not in the rest of the page.
        const std::string sentence = page.substr(answer, page.find('<', answer) - answer);
        EXPECT_NE(sentence.find(k.says), std::string::npos) << sentence;
    }
}
