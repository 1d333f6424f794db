// The frame benchmark's CSV, written and read back: one row per figure,
//   measure,variant,edge,round,samples,value,low,high
// A figure's median row leaves round empty and gives its 95% interval in low and high; each
// round's figure follows in a row of its own with its round number. The first row names the
// format's version; texts (the driver's strings, a skipped way's reason) are quoted as CSV
// quotes them.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

constexpr int benchCsvVersion = 4;
extern const char benchCsvHeader[]; // "measure,variant,edge,round,samples,value,low,high"

struct BenchRow {
    std::string measure;
    std::string variant;
    int edge = 0;  // 0 where the figure is not per texture edge
    int round = 0; // 0 for a figure over all rounds
    std::string samples;
    double value = 0.0;
    std::string valueText; // as the file writes it
    bool numeric = false;  // a number, not a text such as the reason a variant was skipped
    double low = 0.0;
    double high = 0.0;
    bool hasInterval = false; // low and high given
    std::string lowText;      // as the file writes them, when read from one
    std::string highText;
};

// The row of numbers with the value written with the given decimals, and the interval where
// there is one.
BenchRow NumberRow(const std::string& measure, const std::string& variant, int edge, int round,
                   size_t samples, double value, int decimals);
// A row whose value is a text.
BenchRow TextRow(const std::string& measure, const std::string& variant, const std::string& text);

// One line of the file for the row, without its line end.
std::string CsvLine(const BenchRow& row);

// The whole file: the header, the format row with the count of the file's lines, the rows, and
// the end row with the count of the lines before it.
std::string CsvText(const std::vector<BenchRow>& rows);

// Reads a file as the benchmark wrote it, or as a spreadsheet saved it again (Windows line ends,
// a UTF-8 byte-order mark, texts quoted, or semicolons between the fields and decimal commas).
// False, with one line saying why in *why, for a file that is empty, that is no frame benchmark
// CSV, that has another format version, that is cut short or lacks rows, whose rows are not
// rows of the format, or where a figure's value is not a finite decimal number.
bool ParseBenchCsv(const std::string& text, std::vector<BenchRow>* rows, std::string* why);
// The whole file at path; false, saying why in a few words, for a file that does not exist, one
// that cannot be opened or read, or a folder where the system opens one as a file (Windows does
// not: WhyCannotRead in output_files.h tells a folder there).
bool ReadFileText(const std::string& path, std::string* text, std::string* why);
bool ReadBenchCsv(const std::string& path, std::vector<BenchRow>* rows, std::string* why);

// The distinct values of a field over the rows that pass the filter, in their first order.
template <typename Field, typename Keep>
std::vector<std::string> Distinct(const std::vector<BenchRow>& rows, Field field, Keep keep) {
    std::vector<std::string> found;
    for (const BenchRow& row : rows) {
        if (keep(row)) {
            const std::string value = field(row);
            bool seen = false;
            for (const std::string& f : found) {
                seen = seen || f == value;
            }
            if (!seen) {
                found.push_back(value);
            }
        }
    }
    return found;
}
