// Writes and reads the frame benchmark's CSV.
#include "bench/report/bench_csv.h"

#include <cstdio>
#include <cstdlib>

// Turns benchmark rows into CSV text and back. A file starts with this header and a format row
// carrying the version, and ParseBenchCsv checks both before it takes any data row. Writing goes
// from NumberRow or TextRow through CsvLine to CsvText; reading splits the text into lines, then
// fields, then typed values. Rows keep their numbers as text too, so that a file read and written
// again shows the same digits.
const char benchCsvHeader[] = "measure,variant,edge,round,samples,value,low,high";

namespace {

// Must equal the number of names in benchCsvHeader, as rows with any other number of fields are
// refused.
constexpr size_t fieldCount = 8;
const char formatMeasure[] = "format";
const char formatVariant[] = "frame_bench";
// The header of the first format, which had no intervals and no round rows.
const char firstHeader[] = "measure,variant,edge,samples,value";

// Quotes only where a comma or a quote makes it necessary: a "b" becomes "a ""b""", while plain
// text passes unchanged.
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

// Splits one line into its fields, a quoted field with its doubled quotes as one; false for a
// quote left open or text after a closing quote.
bool Fields(const std::string& line, std::vector<std::string>* fields) {
    // Starts with one empty field, so an empty line yields one field and a trailing comma yields
    // an empty last one.
    fields->assign(1, std::string());
    size_t i = 0;
    while (i < line.size()) {
        const char c = line[i++];
        if (c == ',') {
            // A quote opens a quoted field only while the field is still empty; in 5"x the quote
            // is an ordinary character.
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
            // After the closing quote only a comma or the end of the line may follow, so "a"b is
            // refused.
            if (!closed || (i < line.size() && line[i] != ',')) {
                return false;
            }
        } else {
            fields->back() += c;
        }
    }
    return true;
}

// The number a whole field holds; false for an empty field or one with anything else in it.
bool WholeNumber(const std::string& text, double* value) {
    if (text.empty()) {
        return false;
    }
    char* end = nullptr;
    *value = strtod(text.c_str(), &end);
    // strtod stops at the first character it can't use, so reaching the terminator means the whole
    // field was read: 12.5 passes, 12.5ms does not.
    return *end == '\0';
}

// A field that must be empty or a whole number of a sensible size.
bool Count(const std::string& text, int* value) {
    *value = 0;
    // Blank counts as 0, the counterpart of CsvLine, which writes 0 as blank.
    if (text.empty()) {
        return true;
    }
    char* end = nullptr;
    const long number = strtol(text.c_str(), &end, 10);
    // The upper bound keeps the cast to int in range. It also catches overflow, since strtol then
    // returns the largest long, which lies above it.
    if (*end != '\0' || number < 0 || number > 1000000000L) {
        return false;
    }
    *value = static_cast<int>(number);
    return true;
}

// The lines of the text without their line ends, "\r\n" or "\n".
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    size_t start = 0;
    while (start < text.size()) {
        // A line end at the very end of the text adds no empty line after it, because start then
        // equals the size and the loop stops.
        size_t end = text.find('\n', start);
        if (end == std::string::npos) {
            end = text.size();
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
    // The value is read back from its rounded text, so a row in memory equals the same row read
    // from a file: 1.23456 at two decimals is held as 1.23.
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
        // For "12.50" the point is at 2 and the length is 5, so 5 - 2 - 1 gives two decimals.
        const int decimals =
            point == std::string::npos ? 0 : static_cast<int>(row.valueText.size() - point - 1);
        // Ends that came from a file are written back as they were read; only computed ones are
        // formatted here.
        line += (row.lowText.empty() ? Number(row.low, decimals) : Quoted(row.lowText)) + "," +
                (row.highText.empty() ? Number(row.high, decimals) : Quoted(row.highText));
    } else {
        // The line already ends in the comma after the value, so one more leaves low and high
        // empty and the row still has eight fields.
        line += ",";
    }
    return line;
}

std::string CsvText(const std::vector<BenchRow>& rows) {
    // The format row puts the version in the value column, field 5 counted from 0, where
    // ParseBenchCsv looks for it.
    std::string text = std::string(benchCsvHeader) + "\n" + formatMeasure + "," + formatVariant +
                       ",,,," + std::to_string(benchCsvVersion) + ",,\n";
    for (const BenchRow& row : rows) {
        text += CsvLine(row) + "\n";
    }
    return text;
}

bool ParseBenchCsv(const std::string& text, std::vector<BenchRow>* rows, std::string* why) {
    const std::string mark = "\xEF\xBB\xBF";
    // A UTF-8 byte order mark at the start would otherwise become part of the first header name
    // and make the comparison fail.
    const bool marked = text.compare(0, mark.size(), mark) == 0;
    const std::vector<std::string> lines = Lines(marked ? text.substr(mark.size()) : text);
    std::vector<std::string> f;
    // A spreadsheet may quote every text it saves again.
    std::string header;
    if (!lines.empty() && Fields(lines[0], &f)) {
        for (const std::string& name : f) {
            header += (header.empty() ? "" : ",") + name;
        }
    }
    // Tested before the general check, which would also refuse this header but without naming the
    // version.
    if (header == firstHeader) {
        *why = "it is a frame benchmark CSV of format version 1, and this frame_bench reads "
               "version " +
               std::to_string(benchCsvVersion) + " only";
        return false;
    }
    if (lines.size() < 2 || header != benchCsvHeader || !Fields(lines[1], &f) ||
        f.size() != fieldCount || f[0] != formatMeasure || f[1] != formatVariant) {
        *why = "it is not a frame benchmark CSV";
        return false;
    }
    // Compared as text, so only the exact spelling passes; the message quotes at most 20
    // characters of what was found.
    if (f[5] != std::to_string(benchCsvVersion)) {
        *why = "it is a frame benchmark CSV of format version " + f[5].substr(0, 20) +
               ", and this frame_bench reads version " + std::to_string(benchCsvVersion) + " only";
        return false;
    }
    for (size_t i = 2; i < lines.size(); ++i) {
        if (lines[i].empty()) {
            continue;
        }
        BenchRow row;
        if (!Fields(lines[i], &f) || f.size() != fieldCount || !Count(f[2], &row.edge) ||
            !Count(f[3], &row.round)) {
            *why = "line " + std::to_string(i + 1) + " is not a row of the frame benchmark's " +
                   std::to_string(fieldCount) + " fields";
            return false;
        }
        row.measure = f[0];
        row.variant = f[1];
        row.samples = f[4];
        row.valueText = f[5];
        row.numeric = WholeNumber(row.valueText, &row.value);
        // An interval needs both ends as numbers; with one of them blank or not a number, the row
        // counts as having none.
        row.hasInterval = WholeNumber(f[6], &row.low) && WholeNumber(f[7], &row.high);
        if (row.hasInterval) {
            row.lowText = f[6];
            row.highText = f[7];
        }
        // Rows are appended to what the caller passed in, and those before a bad line remain there
        // when false is returned.
        rows->push_back(row);
    }
    return true;
}

bool ReadBenchCsv(const std::string& path, std::vector<BenchRow>* rows, std::string* why) {
    // Binary mode keeps the bytes as they are on Windows; Lines drops the carriage returns itself.
    FILE* in = fopen(path.c_str(), "rb");
    if (in == nullptr) {
        *why = "it cannot be opened";
        return false;
    }
    std::string text;
    char buffer[65536];
    size_t got;
    while ((got = fread(buffer, 1, sizeof buffer, in)) > 0) {
        text.append(buffer, got);
    }
    // A read that fails part way leaves the text cut short, which the parser refuses.
    fclose(in);
    return ParseBenchCsv(text, rows, why);
}
