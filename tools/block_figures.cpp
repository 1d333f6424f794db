// Which block figure makes the headline ratios steadiest: reads the frames that
// frame_bench --test-frames-file FILE wrote and forms the 11 headline figures again with each
// block figure (the median the run uses, the fastest frame, the mean of the fastest fifth), from
// the first 5, 10 and 20 frames of each block where the blocks hold that many.
//   block_figures FILE...
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "bench/figures/round_input_text.h"
#include "bench/stop/stop_rule.h"

namespace {

// Pairs a function that reduces one block's frames to a single number with the label printed in
// the first column. PrintRows puts the function into the input, so RoundFigures forms its figures
// with it.
struct Candidate {
    const char* name;
    BlockFigure figure;
};

// A row added here is picked up by the loop in main without other changes; labels longer than
// eight characters would push the columns out of line.
const Candidate candidates[] = {
    {"median", MedianOf},
    {"minimum", MinimumOf},
    {"fifth", FastestFifthMean},
};

const size_t blockSizes[] = {5, 10, 20};

// The sample standard deviation of the logs of the figure's positive per-round values, in
// percent; negative with fewer than two.
double PerRoundSpread(const std::vector<double>& rounds) {
    // Logs make the spread relative, so figures of different size can be compared. Rounds of 1.00
    // and 1.02 have logs 0 and 0.0198, which gives a spread of about 1.40 percent.
    std::vector<double> logs;
    for (const double r : rounds) {
        // Zero and negative values have no finite log and would spoil the mean, so the spread may
        // rest on fewer rounds than were passed in.
        if (r > 0.0) {
            logs.push_back(std::log(r));
        }
    }
    // One value would make the divisor below zero. A real spread is a square root and can't be
    // negative, so PrintRows can tell this mark from a result and print "?".
    if (logs.size() < 2) {
        return -1.0;
    }
    double mean = 0.0;
    for (const double l : logs) {
        mean += l;
    }
    mean /= static_cast<double>(logs.size());
    double squares = 0.0;
    for (const double l : logs) {
        squares += (l - mean) * (l - mean);
    }
    return 100.0 * std::sqrt(squares / static_cast<double>(logs.size() - 1));
}

std::string Fixed(double value, int decimals, bool known) {
    // Callers may pass a placeholder as value as long as known is false, since it is then not
    // formatted.
    if (!known) {
        return "?";
    }
    char text[32];
    snprintf(text, sizeof text, "%.*f", decimals, value);
    return text;
}

// The block sizes to try: 5, 10 and 20 where the blocks hold that many, and the whole block
// where it is none of these.
std::vector<size_t> SizesFor(size_t blockFrames) {
    std::vector<size_t> sizes;
    bool whole = false;
    for (const size_t size : blockSizes) {
        if (size <= blockFrames) {
            sizes.push_back(size);
            whole = whole || size == blockFrames;
        }
    }
    // Blocks of 12 frames give 5, 10 and 12; blocks of 20 give 5, 10 and 20 without a repeat;
    // blocks of 3 give only 3.
    if (!whole) {
        sizes.push_back(blockFrames);
    }
    return sizes;
}

void PrintHeader() {
    printf("Each headline figure formed again from each block figure (median: the run's own;\n"
           "minimum: the fastest frame; fifth: the mean of the fastest fifth of the frames),\n"
           "using the first N frames of each block. estimate: the figure; +-%%: half its 95%%\n"
           "interval in percent; spread%%: the standard deviation over the rounds of the log of\n"
           "its per-round values, in percent (? where too few rounds). Each summary gives the\n"
           "median and the largest spread over the headline figures, how many are within +-2%%,\n"
           "and the rounds the widest needs for +-2%%: (+-%% / 2)^2 x rounds.\n\n");
    printf("%-8s %4s  %-44s %10s %8s %8s\n", "block", "N", "headline figure", "estimate", "+-%",
           "spread%");
}

// The rows of one block figure at one block size, and their summary.
void PrintRows(const RoundInput& input, const Candidate& candidate, size_t size) {
    // Works on a copy, because main passes the same input again for the next figure and size.
    RoundInput read = input;
    read.blockFigure = candidate.figure;
    read.usedFrames = size;
    std::vector<double> spreads;
    int within = 0;
    int headline = 0;
    // Stays negative when no headline interval is sure, and the rounds needed then print as "?".
    double widest = -1.0;
    size_t widestRounds = 0;
    bool anyUnsure = false;
    for (const Figure& f : RoundFigures(read)) {
        if (!IsHeadline(f)) {
            continue;
        }
        ++headline;
        const double spread = PerRoundSpread(f.rounds);
        const double noise = NoisePercent(f.interval);
        if (spread >= 0.0) {
            spreads.push_back(spread);
        }
        // The conditional applies to the whole && test, so this adds 1 or 0. An unsure figure
        // still counts in headline but not as within.
        within += f.interval.sure && noise <= surePercent ? 1 : 0;
        anyUnsure = anyUnsure || !f.interval.sure;
        // The round count is kept with the widest noise, as the two must come from the same figure
        // for the estimate below.
        if (f.interval.sure && noise > widest) {
            widest = noise;
            widestRounds = f.rounds.size();
        }
        printf("%-8s %4zu  %-44s %10.4f %8s %8s\n", candidate.name, size,
               (f.measure + " " + f.variant).c_str(), f.interval.median,
               Fixed(noise, 2, f.interval.sure).c_str(), Fixed(spread, 2, spread >= 0.0).c_str());
    }
    const double median = MedianOf(spreads);
    double largest = 0.0;
    for (const double s : spreads) {
        largest = std::max(largest, s);
    }
    // Noise shrinks with the square root of the rounds. With surePercent at 2, a widest noise of 4
    // over 30 rounds needs (4 / 2)^2 x 30 = 120 rounds. A single unsure figure makes this "?",
    // since it might be the widest.
    const std::string needed = anyUnsure || widest < 0.0
                                   ? "?"
                                   : Fixed(widest / surePercent * (widest / surePercent) *
                                               static_cast<double>(widestRounds),
                                           0, true);
    printf("%-8s %4zu  summary: spread median %s, largest %s; %d of %d within +-2%%; "
           "rounds for +-2%%: %s\n",
           candidate.name, size, Fixed(median, 2, !spreads.empty()).c_str(),
           Fixed(largest, 2, !spreads.empty()).c_str(), within, headline, needed.c_str());
}

// Leaves text untouched when the file can't be opened. An empty file returns true with empty text,
// so judging the content is left to ReadRoundInput.
bool ReadFile(const char* path, std::string* text) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        return false;
    }
    std::ostringstream all;
    all << in.rdbuf();
    *text = all.str();
    return true;
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        fprintf(stderr, "usage: block_figures FILE...  (files of frame_bench "
                        "--test-frames-file FILE)\n");
        return 2;
    }
    // Every file is read before anything is printed, so one bad file ends the run without a
    // partial table on stdout.
    std::vector<RoundInput> inputs;
    for (int i = 1; i < argc; ++i) {
        std::string text;
        std::string why;
        RoundInput input;
        if (!ReadFile(argv[i], &text)) {
            fprintf(stderr, "block_figures: %s: cannot be read\n", argv[i]);
            return 1;
        }
        if (!ReadRoundInput(text, &input, &why)) {
            fprintf(stderr, "block_figures: %s: %s\n", argv[i], why.c_str());
            return 1;
        }
        inputs.push_back(input);
    }
    PrintHeader();
    for (size_t i = 0; i < inputs.size(); ++i) {
        const RoundInput& input = inputs[i];
        size_t rounds = 0;
        for (const RoundInput::Variant& v : input.variants) {
            if (!v.frameMs.empty()) {
                // Whole division turns a frame count into rounds: 600 frames in blocks of 20 are
                // 30 rounds. The largest count over the variants is shown.
                rounds = std::max(rounds, v.frameMs[0].size() / input.blockFrames);
            }
        }
        // inputs[0] came from argv[1], hence the shift by one. It holds because a file that fails
        // ends the run instead of being skipped.
        printf("\n%s: blocks of %zu frames, %zu rounds\n", argv[i + 1], input.blockFrames, rounds);
        // Size is the outer loop so that the block figures for the same N are printed next to each
        // other.
        for (const size_t size : SizesFor(input.blockFrames)) {
            for (const Candidate& candidate : candidates) {
                PrintRows(input, candidate, size);
            }
        }
    }
    return 0;
}
