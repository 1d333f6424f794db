// Reads the frame benchmark's CSV.
#include "bench/report/bench_csv.h"

#include <cstdio>
#include <cstdlib>

namespace {

// Splits one line at its commas; the fields hold no comma.
std::vector<std::string> Fields(const std::string& line) {
    std::vector<std::string> fields(1);
    for (const char c : line) {
        if (c == ',') {
            fields.emplace_back();
        } else {
            fields.back() += c;
        }
    }
    return fields;
}

// Reads one line without its line end; false at the end of the file.
bool ReadLine(FILE* in, std::string* line) {
    line->clear();
    int c;
    while ((c = fgetc(in)) != EOF && c != '\n') {
        *line += static_cast<char>(c);
    }
    if (!line->empty() && line->back() == '\r') {
        line->pop_back();
    }
    return c != EOF || !line->empty();
}

} // namespace

bool ReadBenchCsv(const std::string& path, std::vector<BenchRow>* rows) {
    FILE* in = fopen(path.c_str(), "rb");
    std::string line;
    if (in == nullptr) {
        return false;
    }
    bool ok = ReadLine(in, &line);
    while (ok && ReadLine(in, &line)) {
        if (line.empty()) {
            continue;
        }
        const std::vector<std::string> f = Fields(line);
        if (f.size() < 5) {
            ok = false;
            break;
        }
        BenchRow row;
        row.measure = f[0];
        row.variant = f[1];
        row.edge = static_cast<int>(strtol(f[2].c_str(), nullptr, 10));
        row.samples = f[3];
        row.valueText = f[4];
        for (size_t i = 5; i < f.size(); ++i) {
            row.valueText += "," + f[i];
        }
        char* end = nullptr;
        row.value = strtod(row.valueText.c_str(), &end);
        row.numeric = !row.valueText.empty() && *end == '\0';
        rows->push_back(row);
    }
    fclose(in);
    return ok;
}
