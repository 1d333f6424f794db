// Writes and reads the frame benchmark's CSV.
#include "bench/csv/bench_csv.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <set>
#include <tuple>

const char benchCsvHeader[] = "measure,variant,edge,round,samples,value,low,high";

namespace {

constexpr size_t fieldCount = 8;
const char formatMeasure[] = "format";
const char formatVariant[] = "frame_bench";
const char endMeasure[] = "end";
// The header of the first format, which had no intervals and no round rows.
const char firstHeader[] = "measure,variant,edge,samples,value";

std::string Quoted(std::string text) {
    // A line end inside a text would end the row for most readers: a space instead.
    for (char& c : text) {
        c = c == '\r' || c == '\n' ? ' ' : c;
    }
    if (text.find_first_of(",\"") == std::string::npos) {
        return text;
    }
    std::string quoted = "\"";
    for (const char c : text) {
        quoted += c == '"' ? std::string("\"\"") : std::string(1, c);
    }
    return quoted + "\"";
}

std::string Number(double value, int decimals) {
    char text[64];
    snprintf(text, sizeof text, "%.*f", decimals, value);
    return text;
}

// Splits one line into its fields at each separator, a quoted field with its doubled quotes as
// one; false for a quote left open or text after a closing quote.
bool Fields(const std::string& line, char separator, std::vector<std::string>* fields) {
    fields->assign(1, std::string());
    size_t i = 0;
    while (i < line.size()) {
        const char c = line[i++];
        if (c == separator) {
            fields->emplace_back();
        } else if (c == '"' && fields->back().empty()) {
            bool closed = false;
            while (i < line.size() && !closed) {
                if (line[i] == '"' && i + 1 < line.size() && line[i + 1] == '"') {
                    fields->back() += '"';
                    i += 2;
                } else if (line[i] == '"') {
                    closed = true;
                    ++i;
                } else {
                    fields->back() += line[i++];
                }
            }
            if (!closed || (i < line.size() && line[i] != separator)) {
                return false;
            }
        } else {
            fields->back() += c;
        }
    }
    return true;
}

bool Digit(char c) {
    return c >= '0' && c <= '9';
}

// Whether the whole text is a decimal number as people write one: a sign, digits with a point
// among or before them, and an exponent; no "nan", "inf" or hexadecimal.
bool DecimalSyntax(const std::string& text) {
    size_t i = text.empty() || (text[0] != '+' && text[0] != '-') ? 0 : 1;
    size_t digits = 0;
    for (; i < text.size() && Digit(text[i]); ++i, ++digits) {
    }
    if (i < text.size() && text[i] == '.') {
        for (++i; i < text.size() && Digit(text[i]); ++i, ++digits) {
        }
    }
    if (digits == 0) {
        return false;
    }
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        ++i;
        i += i < text.size() && (text[i] == '+' || text[i] == '-') ? 1 : 0;
        const size_t exponent = i;
        for (; i < text.size() && Digit(text[i]); ++i) {
        }
        if (i == exponent) {
            return false;
        }
    }
    return i == text.size();
}

// The finite decimal number a whole field holds; false for an empty field, one with anything
// else in it, or one beyond the range of a double.
bool FiniteNumber(const std::string& text, double* value) {
    if (!DecimalSyntax(text)) {
        return false;
    }
    *value = strtod(text.c_str(), nullptr);
    return std::isfinite(*value);
}

// A field that must be empty or a whole number of a sensible size.
bool Count(const std::string& text, int* value) {
    *value = 0;
    if (text.empty()) {
        return true;
    }
    char* end = nullptr;
    const long number = strtol(text.c_str(), &end, 10);
    if (!Digit(text[0]) || *end != '\0' || number < 0 || number > 1000000000L) {
        return false;
    }
    *value = static_cast<int>(number);
    return true;
}

// A spreadsheet set to a locale that writes decimal commas saves 512.35 as "512,35": the number
// with its point again; any other text as it stands.
std::string WithDecimalPoint(const std::string& text) {
    const size_t comma = text.find(',');
    if (comma == std::string::npos || text.find(',', comma + 1) != std::string::npos) {
        return text;
    }
    std::string number = text;
    number[comma] = '.';
    return DecimalSyntax(number) ? number : text;
}

// The lines of the text without their line ends, "\r\n" or "\n"; *whole counts those that end
// with a line end.
std::vector<std::string> Lines(const std::string& text, size_t* whole) {
    std::vector<std::string> lines;
    *whole = 0;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) {
            end = text.size();
        } else {
            ++*whole;
        }
        std::string line = text.substr(start, end - start);
        if (!line.empty() && line.back() == '\r') {
            line.pop_back();
        }
        lines.push_back(line);
        start = end + 1;
    }
    return lines;
}

// The text's first characters, with "?" for any that would not print.
std::string Printable(const std::string& text, size_t length) {
    std::string shown;
    for (const char c : text.substr(0, length)) {
        shown += c >= ' ' && c < 127 ? c : '?';
    }
    return shown + (text.size() > length ? "..." : "");
}

// What a field of a refused line held, quoted.
std::string Shown(const std::string& text) {
    return "\"" + Printable(text, 24) + "\"";
}

// 17476 as "17,476".
std::string Grouped(size_t number) {
    std::string digits = std::to_string(number);
    for (size_t at = digits.size(); at > 3; at -= 3) {
        digits.insert(at - 3, ",");
    }
    return digits;
}

} // namespace

BenchRow NumberRow(const std::string& measure, const std::string& variant, int edge, int round,
                   size_t samples, double value, int decimals) {
    BenchRow row;
    row.measure = measure;
    row.variant = variant;
    row.edge = edge;
    row.round = round;
    row.samples = std::to_string(samples);
    row.valueText = Number(value, decimals);
    row.value = strtod(row.valueText.c_str(), nullptr);
    row.numeric = true;
    return row;
}

BenchRow TextRow(const std::string& measure, const std::string& variant, const std::string& text) {
    BenchRow row;
    row.measure = measure;
    row.variant = variant;
    row.valueText = text;
    return row;
}

std::string CsvLine(const BenchRow& row) {
    const auto place = [](int number) { return number > 0 ? std::to_string(number) : ""; };
    std::string line = Quoted(row.measure) + "," + Quoted(row.variant) + "," + place(row.edge) +
                       "," + place(row.round) + "," + Quoted(row.samples) + "," +
                       Quoted(row.valueText) + ",";
    if (row.hasInterval) {
        // As many decimals as the value has.
        const size_t point = row.valueText.find('.');
        const int decimals =
            point == std::string::npos ? 0 : static_cast<int>(row.valueText.size() - point - 1);
        line += (row.lowText.empty() ? Number(row.low, decimals) : Quoted(row.lowText)) + "," +
                (row.highText.empty() ? Number(row.high, decimals) : Quoted(row.highText));
    } else {
        line += ",";
    }
    return line;
}

std::string CsvText(const std::vector<BenchRow>& rows) {
    // The format row names how many lines the file has, and the end row how many come before
    // it, so that a reader tells a file cut short from a whole one.
    const size_t lines = rows.size() + 3;
    std::string text = std::string(benchCsvHeader) + "\n" + formatMeasure + "," + formatVariant +
                       ",,," + std::to_string(lines) + "," + std::to_string(benchCsvVersion) +
                       ",,\n";
    for (const BenchRow& row : rows) {
        text += CsvLine(row) + "\n";
    }
    return text + endMeasure + "," + formatVariant + ",,,," + std::to_string(lines - 1) + ",,\n";
}

namespace {

// The header and the format row: the separator the file uses and the count of lines the run
// wrote; false, saying why, for a file that is no frame benchmark CSV of this version.
bool FormatRead(const std::vector<std::string>& lines, char* separatorFound, int* lineCount,
                std::string* why) {
    // A spreadsheet may quote every text it saves again, and where the decimal mark is a comma
    // it puts semicolons between the fields.
    char separator = ',';
    std::string header;
    std::vector<std::string> f;
    for (const char candidate : {',', ';'}) {
        std::string named;
        if (Fields(lines[0], candidate, &f)) {
            for (const std::string& name : f) {
                named += (named.empty() ? "" : ",") + name;
            }
        }
        if (header.empty() && f.size() > 1 && (named == benchCsvHeader || named == firstHeader)) {
            separator = candidate;
            header = named;
        }
    }
    *separatorFound = separator;
    if (header == firstHeader) {
        *why = "it is a frame benchmark CSV of format version 1, and this frame_bench reads "
               "version " +
               std::to_string(benchCsvVersion) + " only";
        return false;
    }
    if (lines.size() < 2 || header != benchCsvHeader || !Fields(lines[1], separator, &f) ||
        f.size() != fieldCount || f[0] != formatMeasure || f[1] != formatVariant ||
        !Count(f[4], lineCount)) {
        *why = "it is not a frame benchmark CSV";
        return false;
    }
    if (f[5] == "3") {
        // Its figures over every edge would read as changed against this version's.
        *why = "it is a frame benchmark CSV of format version 3, whose figures over the edges are "
               "medians, not geometric means; this frame_bench reads version " +
               std::to_string(benchCsvVersion) + " only";
        return false;
    }
    if (f[5] != std::to_string(benchCsvVersion)) {
        *why = "it is a frame benchmark CSV of format version " + Printable(f[5], 20) +
               ", and this frame_bench reads version " + std::to_string(benchCsvVersion) + " only";
        return false;
    }
    return true;
}

bool Blank(const std::string& line, char separator) {
    return line.find_first_not_of(std::string(1, separator) + " ") == std::string::npos;
}

// The end row, the last line that is not blank, counts the rows before it: the line after the
// last row, or false, saying why, for a file cut short or whose rows were taken out or added.
bool EndRowRead(const std::vector<std::string>& lines, size_t wholeLines, char separator,
                int lineCount, size_t* lastFound, std::string* why) {
    size_t last = lines.size();
    while (last > 2 && Blank(lines[last - 1], separator)) {
        --last;
    }
    *lastFound = last;
    std::vector<std::string> f;
    int endCount = -1;
    if (last > 2 && Fields(lines[last - 1], separator, &f) && f.size() == fieldCount &&
        f[0] == endMeasure && f[1] == formatVariant && !f[5].empty()) {
        Count(f[5], &endCount);
    }
    const std::string wrote =
        lineCount > 0 ? " (the run wrote " + Grouped(static_cast<size_t>(lineCount)) + ")" : "";
    if (endCount < 0) {
        // A line without its line end, cut inside, is not read.
        const bool lastWhole = last <= wholeLines ||
                               (Fields(lines[last - 1], separator, &f) && f.size() == fieldCount);
        *why = "cut short after line " + Grouped(lastWhole ? last : last - 1) + wrote;
        return false;
    }
    size_t counted = 0;
    for (size_t i = 0; i + 1 < last; ++i) {
        counted += Blank(lines[i], separator) ? 0 : 1;
    }
    if (static_cast<size_t>(endCount) != counted) {
        *why = "it has " + Grouped(counted) + " rows before its end row, and the run wrote " +
               Grouped(static_cast<size_t>(endCount)) + ": rows were taken out or added";
        return false;
    }
    return true;
}

// The row of line number lineNumber; false, saying why, for a line that is no row of the format
// or whose interval's ends are not numbers.
bool RowRead(const std::string& line, size_t lineNumber, char separator, BenchRow* row,
             std::string* why) {
    std::vector<std::string> f;
    if (!Fields(line, separator, &f) || f.size() != fieldCount || !Count(f[2], &row->edge) ||
        !Count(f[3], &row->round)) {
        *why = "line " + Grouped(lineNumber) + " is not a row of the frame benchmark's " +
               std::to_string(fieldCount) + " fields";
        return false;
    }
    if (separator == ';') {
        for (size_t n = 5; n < fieldCount; ++n) {
            f[n] = WithDecimalPoint(f[n]);
        }
    }
    row->measure = f[0];
    row->variant = f[1];
    row->samples = f[4];
    row->valueText = f[5];
    row->numeric = FiniteNumber(row->valueText, &row->value);
    const bool lowGiven = !f[6].empty();
    const bool highGiven = !f[7].empty();
    row->hasInterval = FiniteNumber(f[6], &row->low) && FiniteNumber(f[7], &row->high);
    if ((lowGiven || highGiven) && !row->hasInterval) {
        const std::string& bad = lowGiven && !FiniteNumber(f[6], &row->low) ? f[6] : f[7];
        *why = "line " + Grouped(lineNumber) + " holds " + Shown(bad) +
               " where an interval's end must stand, and that is no finite decimal number";
        return false;
    }
    if (row->hasInterval) {
        row->lowText = f[6];
        row->highText = f[7];
    }
    return true;
}

// A figure's rows: its rounds, the row with its interval, and the median row of a figure that
// has rounds. Each must hold a number; the rows stop before the first that does not, and false
// says why.
bool FiguresAreNumbers(std::vector<BenchRow>* rows, const std::vector<size_t>& lineOf,
                       std::string* why) {
    std::set<std::tuple<std::string, std::string, int>> measured;
    for (const BenchRow& row : *rows) {
        if (row.round > 0) {
            measured.insert(std::make_tuple(row.measure, row.variant, row.edge));
        }
    }
    for (size_t i = 0; i < rows->size(); ++i) {
        const BenchRow& row = (*rows)[i];
        if (!row.numeric &&
            (row.round > 0 || row.hasInterval ||
             measured.count(std::make_tuple(row.measure, row.variant, row.edge)) > 0)) {
            *why = "line " + Grouped(lineOf[i]) + " holds " + Shown(row.valueText) +
                   " where a figure's value must stand, and that is no finite decimal number";
            rows->resize(i);
            return false;
        }
    }
    return true;
}

} // namespace

bool ParseBenchCsv(const std::string& text, std::vector<BenchRow>* rows, std::string* why) {
    const std::string mark = "\xEF\xBB\xBF";
    const bool marked = text.compare(0, mark.size(), mark) == 0;
    if (text.size() == (marked ? mark.size() : 0)) {
        *why = "it is empty";
        return false;
    }
    size_t wholeLines = 0;
    const std::vector<std::string> lines =
        Lines(marked ? text.substr(mark.size()) : text, &wholeLines);
    char separator = ',';
    int lineCount = 0;
    size_t last = 0;
    if (!FormatRead(lines, &separator, &lineCount, why) ||
        !EndRowRead(lines, wholeLines, separator, lineCount, &last, why)) {
        return false;
    }
    std::vector<size_t> lineOf;
    for (size_t i = 2; i + 1 < last; ++i) {
        if (Blank(lines[i], separator)) {
            continue;
        }
        BenchRow row;
        if (!RowRead(lines[i], i + 1, separator, &row, why)) {
            return false;
        }
        rows->push_back(row);
        lineOf.push_back(i + 1);
    }
    return FiguresAreNumbers(rows, lineOf, why);
}

bool ReadFileText(const std::string& path, std::string* text, std::string* why) {
    FILE* in = fopen(path.c_str(), "rb");
    if (in == nullptr) {
        *why = errno == ENOENT ? "there is no such file" : "it cannot be opened";
        return false;
    }
    char buffer[65536];
    size_t got;
    while ((got = fread(buffer, 1, sizeof buffer, in)) > 0) {
        text->append(buffer, got);
    }
    // Where a folder opens as a file, reading it fails so.
    const bool failed = ferror(in) != 0;
    const bool folder = failed && errno == EISDIR;
    fclose(in);
    if (failed) {
        *why = folder ? "it is a folder, not a file" : "it cannot be read";
        return false;
    }
    return true;
}

bool ReadBenchCsv(const std::string& path, std::vector<BenchRow>* rows, std::string* why) {
    std::string text;
    return ReadFileText(path, &text, why) && ParseBenchCsv(text, rows, why);
}
