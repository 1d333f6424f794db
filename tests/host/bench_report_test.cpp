// The report page's building blocks: text escaped wherever it goes into the markup, and the
// CSV read back with any variant it holds.
#include <cstdio>
#include <string>

#include <gtest/gtest.h>

#include "bench/bench_csv.h"
#include "bench/svg_plot.h"

TEST(EscapeMarkup, WritesEveryMarkupCharacterAsAReference) {
    EXPECT_EQ(EscapeMarkup("<a href=\"x\">&'ok"), "&lt;a href=&quot;x&quot;&gt;&amp;&#39;ok");
}

TEST(LinePlotSvg, EscapesTheSeriesNames) {
    const std::string name = "GL <3 & \"quotes\"";
    const std::string svg = LinePlotSvg({"plot-x", "edge", "fps", {{name, {{1, 2}, {2, 3}}}}});
    EXPECT_NE(svg.find("data-variant=\"GL &lt;3 &amp; &quot;quotes&quot;\""), std::string::npos);
    EXPECT_EQ(svg.find("<3"), std::string::npos);
}

TEST(ReadBenchCsv, ReadsWindowsLineEndsAndAnyVariant) {
    const std::string path = testing::TempDir() + "bench_report_test.csv";
    FILE* out = fopen(path.c_str(), "wb");
    ASSERT_NE(out, nullptr);
    fputs("measure,variant,edge,samples,value\r\nfps,program,1,300,693.45\r\n"
          "copy_ms,blit-finished,512,300,0.2830\r\nrows_ms,reference,,10,0.0440\r\n",
          out);
    fclose(out);
    std::vector<BenchRow> rows;
    ASSERT_TRUE(ReadBenchCsv(path, &rows));
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[1].variant, "blit-finished");
    EXPECT_EQ(rows[1].edge, 512);
    EXPECT_EQ(rows[1].valueText, "0.2830");
    EXPECT_EQ(rows[2].edge, 0);
    EXPECT_DOUBLE_EQ(rows[0].value, 693.45);
    remove(path.c_str());
}
