// Reads and checks the frame benchmark's options.
#include "bench/run/run_options.h"

#include <algorithm>
#include <cctype>
#include <cstdio>

#include "bench/report/output_files.h"

namespace {

// A whole number an option takes, and what its line calls it.
struct NumberOption {
    const char* name;
    const char* unit;
    // The largest value accepted; the smallest is 1 for each option.
    int most;
};

// An option added here also needs a branch in Take, which puts any name but --seconds and --rounds
// into frames.
const NumberOption numberOptions[] = {
    {"--seconds", "seconds", mostSeconds},
    {"--rounds", "rounds", mostRoundsAsked},
    {"--frames", "frames", mostFrames},
};

bool IsHelp(const std::string& word) {
    return word == "--help" || word == "-h" || word == "/?";
}

// Windows compares file names without regard to case.
bool SameName(const std::string& a, const std::string& b) {
    if (a.size() != b.size()) {
        return false;
    }
    for (size_t i = 0; i < a.size(); ++i) {
        // The cast matters for letters beyond ASCII: where char is signed they are negative, and
        // tolower is undefined for such values.
        if (std::tolower(static_cast<unsigned char>(a[i])) !=
            std::tolower(static_cast<unsigned char>(b[i]))) {
            return false;
        }
    }
    return true;
}

// Reads word as a whole number from 1 to option.most; false with the line why otherwise.
bool ReadNumber(const NumberOption& option, const std::string& word, int* value, std::string* why) {
    const std::string range = " (1 to " + std::to_string(option.most) + ")";
    // A leading minus is skipped here and refused further down, so that "-5" is answered with "too
    // few" and not with "not a number". A lone "-" is not skipped and fails as no number.
    const size_t digits = word.size() > 1 && word[0] == '-' ? 1 : 0;
    // False for an empty word, which the loop below would otherwise let through as a number.
    bool whole = word.size() > digits;
    for (size_t i = digits; i < word.size(); ++i) {
        whole = whole && std::isdigit(static_cast<unsigned char>(word[i])) != 0;
    }
    if (!whole) {
        *why = "frame_bench: " + std::string(option.name) + " " + word + ": not a number of " +
               option.unit + range;
        return false;
    }
    // Digits beyond the range saturate: any number past it is refused the same way.
    long long number = 0;
    // With a most of 1000, "99999" goes 9, 99, 999, 1001, 1001: it stops one past the range, so no
    // length of input can overflow.
    for (size_t i = digits; i < word.size(); ++i) {
        number = std::min(number * 10 + (word[i] - '0'), static_cast<long long>(option.most) + 1);
    }
    // A minus is refused whatever follows it, "-0" included.
    if (digits == 1 || number < 1 || number > option.most) {
        *why = "frame_bench: " + std::string(option.name) + " " + word + ": too " +
               (digits == 1 || number < 1 ? "few " : "many ") + option.unit + range;
        return false;
    }
    *value = static_cast<int>(number);
    return true;
}

// Takes the value of a number option into options.
void Take(const NumberOption& option, int value, RunOptions* options) {
    const std::string name = option.name;
    if (name == "--seconds") {
        options->limits.seconds = value;
    } else if (name == "--rounds") {
        options->limits.mostRounds = value;
    } else {
        options->frames = value;
    }
}

// "a, b, c", or with last between the last two: "a, b and c".
std::string Listed(const std::vector<std::string>& words, const char* last = ", ") {
    std::string text;
    for (size_t i = 0; i < words.size(); ++i) {
        // The first word gets no separator, which is tested first so that a single word does not
        // start with last.
        text += (i == 0 ? "" : i + 1 == words.size() ? last : ", ") + words[i];
    }
    return text;
}

} // namespace

OptionsVerdict ReadRunOptions(const std::vector<std::string>& args,
                              const std::vector<std::string>& wayNames, RunOptions* options,
                              std::string* why) {
    // Help is looked for before anything is checked, so it wins over a wrong option and even where
    // a value should stand, as in "--csv --help".
    for (const std::string& word : args) {
        if (IsHelp(word)) {
            return OptionsVerdict::Help;
        }
    }
    // Options take effect from left to right, and a later one overrides an earlier one. On Wrong,
    // those before the faulty word have already been written to options.
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& word = args[i];
        const bool hasValue = i + 1 < args.size();
        const NumberOption* number = nullptr;
        for (const NumberOption& option : numberOptions) {
            number = word == option.name ? &option : number;
        }
        if (number != nullptr) {
            int value = 0;
            if (!hasValue) {
                *why = "frame_bench: " + word + ": no number of " + number->unit +
                       " after it (1 to " + std::to_string(number->most) + ")";
                return OptionsVerdict::Wrong;
            }
            // ++i steps over the value, so that the loop does not read it as an option next.
            if (!ReadNumber(*number, args[++i], &value, why)) {
                return OptionsVerdict::Wrong;
            }
            Take(*number, value, options);
        } else if (word == "--quick") {
            // "--quick --rounds 20" allows 20 rounds, but "--rounds 20 --quick" only one. The time
            // budget is left as it was.
            options->limits.mostRounds = 1;
            options->frames = 2;
            options->startups = 1;
            options->rebuilds = 1;
            options->quick = true;
        } else if (word == "--csv") {
            if (!hasValue || args[i + 1].empty()) {
                *why = "frame_bench: --csv: no file name after it (--csv FILE)";
                return OptionsVerdict::Wrong;
            }
            options->csv = args[++i];
            // Catches a forgotten file name, as in "--csv --quick", where the next option would be
            // taken for it. A name with a single dash is accepted.
            if (options->csv.compare(0, 2, "--") == 0) {
                *why = "frame_bench: --csv " + options->csv +
                       ": a file name must follow --csv, not an option";
                return OptionsVerdict::Wrong;
            }
            // The page's name is derived from the CSV's, so a CSV whose name already ends in .html
            // could be the same file as its page.
            const std::string page = WithExtension(options->csv, ".html");
            if (SameName(page, options->csv)) {
                *why = "frame_bench: --csv " + options->csv +
                       ": the CSV and its page would both be " + page;
                return OptionsVerdict::Wrong;
            }
        } else if (word == "--compare") {
            *why = "frame_bench: --compare: give it alone: frame_bench --compare A.csv B.csv";
            return OptionsVerdict::Wrong;
        } else if (word == "--test-display-wait") {
            options->testDisplayWait = true;
        } else if (word == "--test-fail-child") {
            options->testFailChild = true;
        } else if (word == "--test-frames-file") {
            if (!hasValue || args[i + 1].empty() || args[i + 1].compare(0, 2, "--") == 0) {
                *why = "frame_bench: --test-frames-file: no file name after it";
                return OptionsVerdict::Wrong;
            }
            options->testFramesFile = args[++i];
        } else if (word == "--test-break-way" || word == "--test-break-way-late") {
            // Stays false when no word follows, so a missing name and an unknown one get the same
            // line, which lists the ways that exist. hasValue is tested before args[i + 1] is
            // read.
            bool known = false;
            for (const std::string& name : wayNames) {
                known = known || (hasValue && args[i + 1] == name);
            }
            if (!known) {
                *why = "frame_bench: " + word + " " + (hasValue ? args[i + 1] : "") +
                       ": no such way of copying (" + Listed(wayNames) + ")";
                return OptionsVerdict::Wrong;
            }
            options->testBrokenWay = args[++i];
            // word still refers to the option itself, although i now stands on the way's name.
            options->testBrokenWayLate = word == "--test-break-way-late";
        } else {
            *why = "frame_bench: " + word + ": no such option; frame_bench --help lists them";
            return OptionsVerdict::Wrong;
        }
    }
    return OptionsVerdict::Run;
}

OptionsVerdict ReadCompareOptions(const std::vector<std::string>& args, std::string* pathA,
                                  std::string* pathB, std::string* why) {
    for (const std::string& word : args) {
        if (IsHelp(word)) {
            return OptionsVerdict::Help;
        }
    }
    // Runs before the files are counted, so "--compare A.csv --quick" is told of the stray option
    // and not that there are too few or too many files. Words with a single dash pass as file
    // names.
    for (const std::string& word : args) {
        if (word.compare(0, 2, "--") == 0) {
            *why = "frame_bench: " + word +
                   ": give --compare alone: frame_bench --compare A.csv B.csv";
            return OptionsVerdict::Wrong;
        }
    }
    const std::string needs = "frame_bench: --compare needs two CSV files, A and B: ";
    if (args.size() < 2) {
        *why = needs + (args.empty() ? "both are missing" : "B is missing");
        return OptionsVerdict::Wrong;
    }
    if (args.size() > 2) {
        // Names the words from the third on: for A B C D the line ends in "C and D are too many".
        const std::vector<std::string> extra(args.begin() + 2, args.end());
        *why = needs + Listed(extra, " and ") +
               (extra.size() == 1 ? " is one too many" : " are too many");
        return OptionsVerdict::Wrong;
    }
    *pathA = args[0];
    *pathB = args[1];
    return OptionsVerdict::Run;
}

std::string UsageText() {
    // A default record supplies the values in brackets, so the text follows the defaults in
    // RunOptions.
    const RunOptions defaults;
    char text[2048];
    // The values after the text must keep the order of its placeholders: for --seconds, --rounds
    // and --frames in turn, the most and then the default. The default budget is a double and
    // needs %.0f, and a percent sign to be printed is written twice. snprintf cuts the text at
    // 2047 characters, so a longer text needs a larger buffer.
    snprintf(text, sizeof text,
             "usage: frame_bench [--quick] [--seconds N] [--rounds N] [--frames N]\n"
             "                   [--csv FILE]\n"
             "       frame_bench --compare A.csv B.csv\n"
             "Measures how fast this computer draws vellicor.exe's frames, against a plain\n"
             "copy of the same drawing. Run it in the folder that holds data\\.\n"
             "  --quick        one round of 2 frames, to see that it runs (figures too few)\n"
             "  --seconds N    the rounds' time budget, 1 to %d seconds (%.0f)\n"
             "  --rounds N     the most rounds, 1 to %d (%d); fewer once all are +-2%%\n"
             "  --frames N     frames per variant and edge in a round, 1 to %d (%d)\n"
             "  --csv FILE     the figures to FILE, the page to the same name with .html\n"
             "  --compare A.csv B.csv  two runs compared; the page compare.html beside B\n"
             "  --help, -h, /? this text\n"
             "A run writes frame_bench.csv and frame_bench.html beside frame_bench.exe\n"
             "(frame_bench-quick.csv and frame_bench-quick.html for --quick). It never\n"
             "writes over a file: where either name is taken, both go under the next free\n"
             "one, frame_bench-1.csv and frame_bench-1.html, then -2, and so on. Its last\n"
             "lines name both files.\n",
             mostSeconds, defaults.limits.seconds, mostRoundsAsked, defaults.limits.mostRounds,
             mostFrames, defaults.frames);
    return text;
}
