// The frame benchmark's command line: every option a user types, each value checked before
// anything is drawn, one line naming the option and the word for anything it cannot take, and
// the usage that --help prints. Pure text in, a record out: nothing here touches the system.
#pragma once

#include <string>
#include <vector>

#include "bench/stop/stop_rule.h"

// The ranges of the whole numbers the options take.
constexpr int mostSeconds = 86400;
constexpr int mostRoundsAsked = 1000;
constexpr int mostFrames = 1000;

struct RunOptions {
    // About 75 rounds here fill the 330 seconds. Ten rounds at least: below that the 95%
    // interval rests on the rounds' extremes or the next ones, and a few rounds that happen to
    // agree could end the run too early.
    StopLimits limits{10, 100, 330.0};
    // Five frames a block: the ratios' noise comes from the machine changing between blocks,
    // not from one frame to the next, so that 10 or 30 frames gave the same spread per round
    // here, in rounds twice or six times as long.
    int frames = 5;
    int startups = 5;
    int rebuilds = 5;
    bool quick = false;
    std::string csv; // as the user typed it; empty for the default name beside the executable
    // For tests only: swap as a driver that waits for a 60 Hz display, make the way of copying
    // of this name fail (late: only after its first frame at edge 512), and make the first
    // start-up child fail.
    bool testDisplayWait = false;
    std::string testBrokenWay;
    bool testBrokenWayLate = false;
    bool testFailChild = false;
    // For measuring the figures another way: the run's frames, as the figures take them, to
    // this file at its end (bench/figures/round_input_text.h).
    std::string testFramesFile;
};

enum class OptionsVerdict {
    Run,   // options holds what to measure
    Help,  // print the usage on standard output and end with 0
    Wrong, // print the line in why on standard error and end with 2
};

// Reads the arguments after the program's name. wayNames are the ways of copying that
// --test-break-way may name. On Wrong, why is one line without its line end, for example
// "frame_bench: --seconds abc: not a number of seconds (1 to 86400)".
OptionsVerdict ReadRunOptions(const std::vector<std::string>& args,
                              const std::vector<std::string>& wayNames, RunOptions* options,
                              std::string* why);

// Reads the arguments after --compare: the two runs' CSVs, A and B. Help when any of them asks
// for it, as for ReadRunOptions; Wrong, with one line in why, when a file is missing, one is too
// many, or an option stands among them.
OptionsVerdict ReadCompareOptions(const std::vector<std::string>& args, std::string* pathA,
                                  std::string* pathB, std::string* why);

// The text --help prints: a line for every option, the files a run writes and where.
std::string UsageText();
