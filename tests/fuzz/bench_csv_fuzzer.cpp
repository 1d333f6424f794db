// libFuzzer target for the frame benchmark's CSV reader: every input is a CSV someone sent, cut
// short or edited by hand. Reading it never crashes; what it reads, written again, reads back the
// same; the same text as a spreadsheet saves it (Windows line ends, a UTF-8 byte-order mark)
// reads alike; and the figures of whatever it read can be formed.
#include <cstdint>
#include <string>
#include <vector>

#include "bench/csv/bench_csv.h"
#include "bench/figures/round_figures.h"
#include "tests/fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    std::vector<BenchRow> rows;
    std::string why;
    const bool read = ParseBenchCsv(text, &rows, &why);
    FuzzCheck(read == why.empty(), "a refusal says why, and only a refusal");
    FuzzCheck(why.find('\n') == std::string::npos && why.size() < 200,
              "the reason is one short line");
    if (read) {
        const std::string again = CsvText(rows);
        std::vector<BenchRow> rowsAgain;
        FuzzCheck(ParseBenchCsv(again, &rowsAgain, &why) && CsvText(rowsAgain) == again,
                  "the rows read, written again, read back the same");
        FiguresOfRows(rows);
    }
    if (text.find('\r') == std::string::npos && text.compare(0, 3, "\xEF\xBB\xBF") != 0) {
        std::string resaved = "\xEF\xBB\xBF";
        for (const char c : text) {
            resaved += c == '\n' ? std::string("\r\n") : std::string(1, c);
        }
        std::vector<BenchRow> resavedRows;
        std::string resavedWhy;
        const bool resavedRead = ParseBenchCsv(resaved, &resavedRows, &resavedWhy);
        FuzzCheck(resavedRead == read && resavedWhy == why &&
                      (!read || CsvText(resavedRows) == CsvText(rows)),
                  "Windows line ends and a byte-order mark read alike");
    }
    return 0;
}
