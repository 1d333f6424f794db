/*
 * Turns a RoundInput into lines of text and parses such text back. RoundInputText appends one
 * record after another to a string. ReadRoundInput cuts the text into lines and hands the
 * frame_ms, copy_ms and gpu_ms lines to SeriesRead and the others to FieldRead, both of which fill
 * one shared RoundInput and return an empty string or what is wrong. Line order matters: edges
 * come before variants, a variant's own lines go into the last variant begun, and a line that
 * names a variant by index must follow it.
 */
#include "bench/figures/round_input_text.h"

#include <algorithm>
#include <charconv>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <system_error>

namespace {

const char* const firstLine = "round_input 1";

// The shortest digits that read back to the same double.
std::string NumberText(double value) {
    // The longest shortest form of a double, such as -2.2250738585072014e-308, takes 24
    // characters, so to_chars has room and its error code needs no check.
    char text[32];
    const std::to_chars_result written = std::to_chars(text, text + sizeof text, value);
    // to_chars writes no terminating zero, so the end pointer sets the length.
    return std::string(text, written.ptr);
}

// Appends one series as its key, the edge's index and the values: gpu_ms, 0 and {1.5, 2} give
// "gpu_ms 0 1.5 2". With no values the line ends after the index, which SeriesRead takes as an
// empty series.
void AddNumbers(std::string* text, const std::string& key, const std::vector<double>& values,
                size_t edge) {
    *text += key + " " + std::to_string(edge);
    for (const double v : values) {
        *text += " " + NumberText(v);
    }
    *text += "\n";
}

// The line's words, split at spaces.
std::vector<std::string> Words(const std::string& line) {
    std::vector<std::string> words;
    size_t at = line.find_first_not_of(' ');
    while (at != std::string::npos) {
        // The last word has no space after it; min turns npos into the line's end.
        const size_t end = std::min(line.find(' ', at), line.size());
        words.push_back(line.substr(at, end - at));
        at = line.find_first_not_of(' ', end);
    }
    return words;
}

// What follows the first words of the line and the space after them: a name, spaces and all.
std::string RestAfter(const std::string& line, size_t words) {
    // Steps over the given number of words, leaving at on the space behind them. For "kind 0 1 no
    // key" and 3 words it stops at 8, and the rest is "no key". Only one space is dropped, so a
    // name's own leading spaces survive; a line with nothing further gives an empty string.
    size_t at = 0;
    for (size_t i = 0; i < words; ++i) {
        at = line.find_first_not_of(' ', at);
        at = at == std::string::npos ? line.size() : line.find(' ', at);
        at = at == std::string::npos ? line.size() : at;
    }
    return at < line.size() ? line.substr(at + 1) : std::string();
}

// strtod rather than from_chars: libstdc++'s from_chars for doubles sets the C locale around
// each call, and frame_bench must import no locale functions that Windows 7 lacks. The program
// never changes the C locale, so the decimal point is a point.
bool ReadDouble(const std::string& word, double* value) {
    // strtod skips leading white space, and a word can begin with a tab since Words splits at
    // spaces only; such a word is refused here.
    if (word.empty() || std::isspace(static_cast<unsigned char>(word[0])) != 0) {
        return false;
    }
    char* end = nullptr;
    *value = std::strtod(word.c_str(), &end);
    return end == word.c_str() + word.size();
}

bool ReadInt(const std::string& word, int* value) {
    const char* end = word.data() + word.size();
    const std::from_chars_result read = std::from_chars(word.data(), end, *value);
    // Both tests are needed: "12x" reads as 12 but stops early, while a number too big for an int
    // consumes all its digits and sets ec.
    return read.ec == std::errc() && read.ptr == end;
}

// The line's words from the second on as whole numbers.
bool ReadInts(const std::vector<std::string>& words, std::vector<int>* values) {
    // Starts at 1 to pass over the key. A key alone succeeds with no values; after a failure
    // values holds just the numbers before the bad word.
    values->clear();
    for (size_t i = 1; i < words.size(); ++i) {
        int v = 0;
        if (!ReadInt(words[i], &v)) {
            return false;
        }
        values->push_back(v);
    }
    return true;
}

// Whether the index names one of the variants, or is -1 where none may be named.
bool NamesVariant(int index, const RoundInput& input, bool noneAllowed) {
    // The sign is tested before the cast, as a negative index would become a huge size_t. The
    // variants are those read so far: with two of them, 0 and 1 pass and 2 does not.
    return (noneAllowed && index == -1) ||
           (index >= 0 && static_cast<size_t>(index) < input.variants.size());
}

} // namespace

std::string RoundInputText(const RoundInput& input) {
    std::string text = std::string(firstLine) + "\n";
    text += "block_frames " + std::to_string(input.blockFrames) + "\n";
    text += "edges";
    for (const int edge : input.edges) {
        text += " " + std::to_string(edge);
    }
    text += "\n";
    for (const RoundInput::Variant& v : input.variants) {
        text += "variant " + v.name + "\n";
        text += "copies " + std::to_string(v.copies ? 1 : 0) + "\n";
        text += "own_figures " + std::to_string(v.ownFigures ? 1 : 0) + "\n";
        text += "rounds";
        for (const int r : v.rounds) {
            text += " " + std::to_string(r);
        }
        text += "\n";
        // Pointers, so that the series are not copied just to be written.
        const std::pair<const char*, const std::vector<std::vector<double>>*> series[] = {
            {"frame_ms", &v.frameMs}, {"copy_ms", &v.copyMs}, {"gpu_ms", &v.gpuMs}};
        for (const auto& s : series) {
            // The line carries the edge's index, not its size: with edges 1 2 4, the series for
            // edge 4 is written with a 2.
            for (size_t e = 0; e < s.second->size(); ++e) {
                AddNumbers(&text, s.first, (*s.second)[e], e);
            }
        }
    }
    // Written after the variants, because the reader checks these indexes against the variants it
    // already has. The name goes last since it may hold spaces.
    for (const RoundInput::Kind& k : input.kinds) {
        text += "kind " + std::to_string(k.program) + " " + std::to_string(k.reference) + " " +
                k.name + "\n";
    }
    for (const RoundInput::Way& w : input.ways) {
        text += "way " + std::to_string(w.variant) + " " + std::to_string(w.beside) + "\n";
    }
    text += "no_rows " + std::to_string(input.noRows) + "\n";
    text += "again " + std::to_string(input.again) + "\n";
    return text;
}

namespace {

// A frame_ms, copy_ms or gpu_ms line into the last variant: empty once read, else what is wrong.
std::string SeriesRead(const std::vector<std::string>& words, RoundInput* read) {
    const std::string& key = words[0];
    if (read->variants.empty()) {
        return key + " before any variant";
    }
    int edge = 0;
    // The bound also limits the resize below, so a huge index cannot ask for a huge vector.
    if (words.size() < 2 || !ReadInt(words[1], &edge) || edge < 0 ||
        static_cast<size_t>(edge) >= read->edges.size()) {
        return key + ": no edge index of the " + std::to_string(read->edges.size()) + " edges";
    }
    RoundInput::Variant& v = read->variants.back();
    std::vector<std::vector<double>>& series = key == "frame_ms"  ? v.frameMs
                                               : key == "copy_ms" ? v.copyMs
                                                                  : v.gpuMs;
    // Grows but never shrinks, so edges may come in any order: index 2 first makes three series,
    // two of them empty, and index 0 afterwards keeps all three.
    series.resize(std::max(series.size(), static_cast<size_t>(edge) + 1));
    std::vector<double>& values = series[static_cast<size_t>(edge)];
    // A second line for the same edge replaces the first one's values.
    values.clear();
    for (size_t i = 2; i < words.size(); ++i) {
        double value = 0.0;
        if (!ReadDouble(words[i], &value)) {
            return key + ": " + words[i] + " is not a number";
        }
        values.push_back(value);
    }
    return "";
}

// Any other line of the input: empty once read, else what is wrong.
std::string FieldRead(const std::string& line, const std::vector<std::string>& words,
                      RoundInput* read, bool* edgesRead) {
    const std::string& key = words[0];
    std::vector<int> ints;
    // A variant's or a kind's name may hold spaces: it is the rest of the line.
    if (key != "variant" && key != "kind" && !ReadInts(words, &ints)) {
        return key + ": not whole numbers";
    }
    // Each branch tests key, count, range and place together, so a known key used wrongly, such as
    // "copies 2", falls through to the final else.
    if (key == "block_frames" && ints.size() == 1 && ints[0] >= 1) {
        read->blockFrames = static_cast<size_t>(ints[0]);
    } else if (key == "edges" && !*edgesRead && read->variants.empty()) {
        // Taken once and before any variant, so that edge indexes already checked against this
        // list stay valid.
        read->edges = ints;
        *edgesRead = true;
    } else if (key == "variant" && *edgesRead && words.size() >= 2) {
        read->variants.emplace_back();
        read->variants.back().name = RestAfter(line, 1);
    } else if ((key == "copies" || key == "own_figures") && !read->variants.empty() &&
               ints.size() == 1 && (ints[0] == 0 || ints[0] == 1)) {
        (key == "copies" ? read->variants.back().copies : read->variants.back().ownFigures) =
            ints[0] == 1;
    } else if (key == "rounds" && !read->variants.empty()) {
        read->variants.back().rounds = ints;
    } else if (key == "kind" && words.size() >= 4) {
        RoundInput::Kind kind;
        // ReadInt must succeed before the indexes are checked, and the kind is added only after
        // both pass.
        if (!ReadInt(words[1], &kind.program) || !ReadInt(words[2], &kind.reference) ||
            !NamesVariant(kind.program, *read, false) ||
            !NamesVariant(kind.reference, *read, false)) {
            return "kind: no such variants";
        }
        kind.name = RestAfter(line, 3);
        read->kinds.push_back(kind);
    } else if (key == "way" && ints.size() == 2 && NamesVariant(ints[0], *read, false) &&
               NamesVariant(ints[1], *read, true)) {
        // The second index may be -1, for none; the first must name a variant.
        read->ways.push_back({ints[0], ints[1]});
    } else if ((key == "no_rows" || key == "again") && ints.size() == 1 &&
               NamesVariant(ints[0], *read, true)) {
        (key == "no_rows" ? read->noRows : read->again) = ints[0];
    } else {
        return "cannot be read: " + line;
    }
    return "";
}

} // namespace

bool ReadRoundInput(const std::string& text, RoundInput* input, std::string* why) {
    // Filled apart from the caller's input, which is assigned only at the end, so a refused text
    // leaves it as it was.
    RoundInput read;
    size_t next = 0;
    int number = 0;
    bool edgesRead = false;
    // Captures number by reference, so the message names the line being read; returning false lets
    // callers return its result directly.
    const auto wrong = [&](const std::string& what) {
        *why = "line " + std::to_string(number) + ": " + what;
        return false;
    };
    while (next < text.size()) {
        // A last line without a newline runs to the text's end, and next then lies past it, ending
        // the loop.
        const size_t end = std::min(text.find('\n', next), text.size());
        std::string line = text.substr(next, end - next);
        next = end + 1;
        ++number;
        // Text with CR LF line ends would otherwise fail the first-line comparison and leave a
        // '\r' on each last word.
        if (!line.empty() && line.back() == '\r') {
            line.pop_back();
        }
        if (number == 1) {
            if (line != firstLine) {
                return wrong("not a round input (its first line is not \"" +
                             std::string(firstLine) + "\")");
            }
            continue;
        }
        const std::vector<std::string> words = Words(line);
        // Blank lines are skipped after being counted, so reported line numbers match the text.
        if (words.empty()) {
            continue;
        }
        const std::string& key = words[0];
        const bool series = key == "frame_ms" || key == "copy_ms" || key == "gpu_ms";
        const std::string what =
            series ? SeriesRead(words, &read) : FieldRead(line, words, &read, &edgesRead);
        if (!what.empty()) {
            return wrong(what);
        }
    }
    if (number == 0) {
        ++number;
        return wrong("empty");
    }
    // Every variant has a series of each kind at every edge, as the figures read them.
    for (RoundInput::Variant& v : read.variants) {
        v.frameMs.resize(read.edges.size());
        v.copyMs.resize(read.edges.size());
    }
    *input = read;
    return true;
}
