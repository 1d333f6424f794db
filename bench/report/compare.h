// Two frame benchmark runs compared, as `frame_bench --compare A.csv B.csv` does it: for every
// figure both CSVs hold with its rounds, both values with their intervals, the change from A to
// B with its interval, and a verdict only where that interval excludes no change. A table for
// the console and a page of its own.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "bench/report/round_figures.h"

struct ComparedFigure {
    std::string measure;
    std::string variant;
    int edge = 0;
    Interval before; // run A
    Interval after;  // run B
    Interval change; // B over A
    Verdict verdict = Verdict::TooFew;
};

struct RunFile {
    std::string path;
    std::vector<std::pair<std::string, std::string>> machine; // the machine rows, in order
};

struct Comparison {
    RunFile a;
    RunFile b;
    std::vector<ComparedFigure> figures;
};

// Reads both CSVs and compares the figures they share. False, with one line in *why naming the
// file and the reason, when a file is refused or the two share no figure.
bool CompareRuns(const std::string& pathA, const std::string& pathB, Comparison* comparison,
                 std::string* why);

// "faster", "slower", "higher", "lower", "~" (no change beyond the noise) or "?" (too few
// rounds), as the figure's kind reads a change above or below 1.
const char* VerdictWord(const ComparedFigure& figure);

// The console's lines, each within 79 columns: both runs, the tally of verdicts, and the headline
// figures.
std::string ComparisonText(const Comparison& comparison);

// The page: both runs' machines, the tally, the headline figures and every figure, folded.
std::string ComparisonPage(const Comparison& comparison);
