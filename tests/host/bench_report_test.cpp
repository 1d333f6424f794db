// The report page and its building blocks: text escaped wherever it goes into the markup, the
// CSV read back with any variant it holds and every variant plotted, and the words for a
// software renderer.
#include <cstdio>
#include <cstring>
#include <string>

#include <gtest/gtest.h>

#include "bench/bench_csv.h"
#include "bench/html_report.h"
#include "bench/software_renderer.h"
#include "bench/svg_plot.h"

namespace {

std::string WriteFile(const std::string& name, const std::string& text) {
    const std::string path = testing::TempDir() + name;
    FILE* out = fopen(path.c_str(), "wb");
    EXPECT_NE(out, nullptr);
    if (out != nullptr) {
        fputs(text.c_str(), out);
        fclose(out);
    }
    return path;
}

std::string ReadFile(const std::string& path) {
    std::string text;
    if (FILE* in = fopen(path.c_str(), "rb")) {
        for (int c; (c = fgetc(in)) != EOF;) {
            text += static_cast<char>(c);
        }
        fclose(in);
    }
    return text;
}

} // namespace

TEST(EscapeMarkup, WritesEveryMarkupCharacterAsAReference) {
    EXPECT_EQ(EscapeMarkup("<a href=\"x\">&'ok"), "&lt;a href=&quot;x&quot;&gt;&amp;&#39;ok");
}

TEST(LinePlotSvg, EscapesTheSeriesNames) {
    const std::string name = "GL <3 & \"quotes\"";
    const std::string svg = LinePlotSvg({"plot-x", "edge", "fps", {{name, {{1, 2}, {2, 3}}, {}}}});
    EXPECT_NE(svg.find("data-variant=\"GL &lt;3 &amp; &quot;quotes&quot;\""), std::string::npos);
    EXPECT_EQ(svg.find("<3"), std::string::npos);
}

TEST(ReportPage, PlotsTheWaysAndEscapesEveryTextOfTheCsv) {
    const std::string folder = testing::TempDir();
    const std::string csv = WriteFile(
        "frame_bench.csv",
        std::string(benchCsvHeader) +
            "\nformat,frame_bench,,,,2,,\n"
            "way,reference,,,,glCopyTexImage2D,,\nway,blit,,,,glBlitFramebuffer <into> it,,\n"
            "variant,blit,,,,\"the <blit>, \"\"quoted\"\"\",,\n"
            "fps,program,1,,30,690.00,680.00,700.00\nfps,program,2,,30,680.00,,\n"
            "fps,blit,1,,30,500.00,,\nfps,blit,2,,30,510.00,,\n"
            "fps,blit,2,1,10,505.00,,\n"
            "copy_ms,blit,1,,30,0.3000,,\ncopy_ms,blit,2,,30,0.3100,,\n"
            "kind_program_fps,plain,,,30,685.00,,\n"
            "skipped,pixel-buffer,,,,the context has no <pixel buffer> objects,,\n");
    MachineDescription machine;
    machine.renderer = "R<&>\"'";
    machine.vendor = "GDI Generic";
    ASSERT_TRUE(ReportPage(csv, machine));
    EXPECT_EQ(ReportPagePath(csv), folder + "frame_bench.html");
    const std::string page = ReadFile(folder + "frame_bench.html");
    const size_t ways = page.find("id=\"plot-ways\"");
    ASSERT_NE(ways, std::string::npos);
    EXPECT_NE(page.find("data-variant=\"blit\"", ways), std::string::npos);
    EXPECT_NE(page.find("<tr><th>blit</th><td>the &lt;blit&gt;, &quot;quoted&quot;</td></tr>"),
              std::string::npos);
    EXPECT_NE(page.find("<td>R&lt;&amp;&gt;&quot;&#39;</td>"), std::string::npos);
    EXPECT_EQ(page.find("R<"), std::string::npos);
    EXPECT_EQ(page.find("<script"), std::string::npos);
    EXPECT_NE(page.find("<li>pixel-buffer: the context has no &lt;pixel buffer&gt; objects</li>"),
              std::string::npos);
    remove(csv.c_str());
    remove((folder + "frame_bench.html").c_str());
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
