// The report page and its building blocks: text escaped wherever it goes into the markup, the
// CSV read back with any variant it holds and every variant plotted, and the words for a
// software renderer.
#include <cstdio>
#include <cstring>
#include <string>

#include <gtest/gtest.h>

#include "bench/common/software_renderer.h"
#include "bench/report/bench_csv.h"
#include "bench/report/html_report.h"
#include "bench/report/svg_plot.h"
#include "tests/fixtures/scratch_folder.h"

namespace {

// Writes the text to the file and returns its path.
std::string WriteFile(const std::string& path, const std::string& text) {
    FILE* out = fopen(path.c_str(), "wb");
    EXPECT_NE(out, nullptr);
    if (out != nullptr) {
        fputs(text.c_str(), out);
        fclose(out);
    }
    return path;
}

} // namespace

TEST(EscapeMarkup, WritesEveryMarkupCharacterAsAReference) {
    EXPECT_EQ(EscapeMarkup("<a href=\"x\">&'ok"), "&lt;a href=&quot;x&quot;&gt;&amp;&#39;ok");
}

TEST(LinePlotSvg, EscapesTheSeriesNames) {
    const std::string name = "GL <3 & \"quotes\"";
    const std::string svg = LinePlotSvg({"plot-x", "edge", "fps", {{name, {{1, 2}, {2, 3}}}}});
    EXPECT_NE(svg.find("data-variant=\"GL &lt;3 &amp; &quot;quotes&quot;\""), std::string::npos);
    EXPECT_EQ(svg.find("<3"), std::string::npos);
}

TEST(ReadBenchCsv, ReadsWindowsLineEndsAnyVariantAndTextValues) {
    const ScratchFolder scratch;
    const std::string path =
        WriteFile(scratch.Path("bench_report_test.csv"),
                  "measure,variant,edge,samples,value\r\nfps,program,1,300,693.45\r\n"
                  "copy_ms,blit-finished,512,300,0.2830\r\nrows_ms,reference,,10,0.0440\r\n"
                  "skipped,blit,,0,the context has no blit, so none\r\n");
    std::vector<BenchRow> rows;
    ASSERT_TRUE(ReadBenchCsv(path, &rows));
    ASSERT_EQ(rows.size(), 4u);
    EXPECT_FALSE(rows[3].numeric);
    EXPECT_EQ(rows[3].valueText, "the context has no blit, so none");
    EXPECT_TRUE(rows[2].numeric);
    EXPECT_EQ(rows[1].variant, "blit-finished");
    EXPECT_EQ(rows[1].edge, 512);
    EXPECT_EQ(rows[1].valueText, "0.2830");
    EXPECT_EQ(rows[2].edge, 0);
    EXPECT_DOUBLE_EQ(rows[0].value, 693.45);
}

TEST(ReportPage, PlotsEveryVariantOfTheCsvAndEscapesTheDriversStrings) {
    const ScratchFolder scratch;
    const std::string csv =
        WriteFile(scratch.Path("frame_bench.csv"),
                  "measure,variant,edge,samples,value\n"
                  "fps,program,1,300,690.00\nfps,program,2,300,680.00\n"
                  "fps,blit,1,300,500.00\nfps,blit,2,300,510.00\n"
                  "copy_ms,blit,1,300,0.3000\ncopy_ms,blit,2,300,0.3100\n"
                  "kind_program_fps,plain,,10,685.00\n"
                  "skipped,pixel-buffer,,0,the context has no <pixel buffer> objects\n");
    MachineDescription machine;
    machine.renderer = "R<&>\"'";
    machine.vendor = "GDI Generic";
    std::string page;
    ASSERT_TRUE(ReportPageHtml(csv, "results\\run<1>.csv", machine, &page));
    for (const char* plot : {"id=\"plot-fps\"", "id=\"plot-copy\""}) {
        const size_t at = page.find(plot);
        ASSERT_NE(at, std::string::npos) << plot;
        EXPECT_NE(page.find("data-variant=\"blit\"", at), std::string::npos) << plot;
    }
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
    const Case cases[] = {
        {"GDI Generic", "Microsoft Corporation", "This is Windows' own software OpenGL 1.1"},
        {"llvmpipe (LLVM 15.0.6, 256 bits)", "Mesa/X.org", "This is Mesa's software renderer"},
        {"softpipe", "Mesa", "This is Mesa's software renderer"},
        {"NVIDIA GeForce RTX 3060/PCIe/SSE2", "NVIDIA Corporation", ""},
        {"GDI Generic", "Another vendor", ""},
    };
    for (const Case& c : cases) {
        const std::string note = SoftwareNote(c.renderer, c.vendor);
        EXPECT_EQ(note.substr(0, strlen(c.note)), c.note) << c.renderer << ", " << c.vendor;
        EXPECT_EQ(note.empty(), *c.note == 0) << c.renderer << ", " << c.vendor;
    }
}
