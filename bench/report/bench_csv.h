// The frame benchmark's CSV, written and read back: one row per figure,
// measure,variant,edge,samples,value.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

struct Results;

// The CSV's lines of the rounds' results to out; false when writing failed.
bool WriteCsv(const Results& results, FILE* out);

struct BenchRow {
    std::string measure;
    std::string variant;
    int edge = 0; // 0 where the figure is not per texture edge
    std::string samples;
    double value = 0.0;
    std::string valueText; // as the file writes it
    bool numeric = false;  // a number, not a text such as the reason a variant was skipped
};

// Reads the rows after the header line; false when the file cannot be read or a line has fewer
// than five fields. A value may be a text, commas included.
bool ReadBenchCsv(const std::string& path, std::vector<BenchRow>* rows);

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
