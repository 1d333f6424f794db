// Two frame benchmark runs compared, as `frame_bench --compare A.csv B.csv` does it: for every
// figure both CSVs hold with its rounds, both values with their intervals, the change from A to
// B with its interval, and a verdict only where that interval excludes no change. The headline
// figures, the ratios within each run, which cancel a uniform slowdown, keep their own 95%
// verdicts; every figure's verdict is also controlled for false discoveries in one of two
// families: the ratios, and the frame rates and times that the machine's load moves together. A
// table for the console and a page of its own.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "bench/figures/round_figures.h"

struct ComparedFigure {
    std::string measure;
    std::string variant;
    int edge = 0;
    Interval before;                   // run A
    Interval after;                    // run B
    Interval change;                   // B over A
    Verdict verdict = Verdict::TooFew; // at 95%, the figure on its own
    double p = 1.0;                    // of the U test behind the change's interval
    // The verdict once false discoveries are controlled in the figure's family (see
    // ControlFalseDiscoveries): Same where the figure's p-value is not among the calls.
    Verdict controlled = Verdict::TooFew;
    bool roundsAtZero = false; // either run has rounds of 0 or below, left out of the change
    // A time whose two values lie within the clock's resolution (see BelowClock): not judged.
    bool belowClock = false;
};

struct RunFile {
    std::string path;
    std::vector<std::pair<std::string, std::string>> machine; // the machine rows, in order
    size_t rounds = 0;  // the most rounds any figure of the run has
    std::string answer; // the program against the reference, as the run itself gives it
};

// How the whole machine moved between the runs: B's frame rates over A's, all of them together,
// and whether the ratios within each run held meanwhile.
struct MachineChange {
    // The factor with its 95% interval, from each round's machine speed (see FindMachineChange);
    // sure is false where either run has too few rounds or no frame rate over the edges.
    Interval factor;
    bool named = false;        // the interval leaves out 1: the machine changed
    bool noiseDiffers = false; // one run's rounds swung more than twice as widely as the other's
    double spreadA = 0.0;      // each run's +-% of the median of its rounds' machine speeds
    double spreadB = 0.0;
    int ratiosChanged = 0; // within-run ratios called changed in their own family
    int ratios = 0;        // within-run ratios judged
};

struct Comparison {
    RunFile a;
    RunFile b;
    std::vector<ComparedFigure> figures;
    std::string missingHeadline; // a sentence naming the headline figures a file lacks, or empty
    MachineChange machine;
};

// The headline figures: every kind's program/reference ratio, every way's pooled ratio to
// glCopyTexImage2D, the reference drawn again against itself, and the copy time against the
// reference's, all over the edges.
bool IsHeadline(const ComparedFigure& figure);
// The headline figures of the comparison in the order it lists them: the kinds, the ways, the
// reference again, the copy.
std::vector<const ComparedFigure*> HeadlineFigures(const Comparison& comparison);
// Whether the headline figures hold a help panel's kind, whose ratio reads high by design.
bool HasHelpPanel(const Comparison& comparison);
// Whether the figure is a ratio formed within each run (a rise is neither faster nor slower).
bool IsRatio(const std::string& measure);
// Whether a rise of the figure is a slow-down: a time, or a ratio of copy times.
bool RiseIsSlower(const std::string& measure);

// How far two runs of one build on one machine differ beyond what their rounds show, as a
// standard deviation of a figure's logarithm (see WithBetweenRunSpread). Measured over 8 default
// runs of one build on the quiet development machine (llvmpipe, 15 cores): each figure's
// variance across the runs less its runs' own (from their intervals), pooled over the figures of
// a group. The ratios within each run: 0.47-0.58% over the 13 headline ones and 0.58-0.70% over
// the 120 at each edge; the help panels' and the copy time's ratios apart, 1.1-1.6%; the frame
// rates and times 1.4-1.8%. Each group takes its largest.
constexpr double betweenRunSdOfRatios = 0.007;
constexpr double betweenRunSdOfHelpAndCopy = 0.016;
constexpr double betweenRunSdOfRates = 0.018;
// The one of the three for the figure.
double BetweenRunSd(const std::string& measure, const std::string& variant);

// The figures both runs measured in rounds, each with its change, verdict and p-value, the
// change's interval and p-value widened by the runs' own offsets (BetweenRunSd), and the
// verdicts controlled for false discoveries in their families.
std::vector<ComparedFigure> CompareFigures(const std::vector<Figure>& a,
                                           const std::vector<Figure>& b);

// The false-discovery control, in two families of the figures that have a verdict, each of m
// judged: for the largest k whose k-th smallest p-value is at most rate k / m, the k smallest
// are called; each call keeps its direction, every other judged figure reads Same. The ratios
// within each run, which cancel a uniform slowdown, are one family at the rate itself
// (Benjamini-Hochberg); the frame rates and times, which every round's load moves together, are the
// other at the rate over 1 + 1/2 + ... + 1/m (Benjamini-Yekutieli), which holds under any
// dependence.
void ControlFalseDiscoveries(std::vector<ComparedFigure>* figures, double rate);

// The most of the judged ratios within each run that read changed at 95% by chance alone, with
// no real change, in 19 comparisons of 20 or more: the count runs from 0 to this. The ratios come
// in pairs that share rounds (a pooled ratio and its edges', the worst edge and that edge, a
// kind over plain and over its reference share the program's blocks), so the count spreads like
// twice a binomial count of half as many: twice the 95th percentile of Binomial(judged / 2
// rounded up, 5%). At 8 rounds the 95% verdicts are cautious, and the count often falls below a
// binomial's 5th percentile, so the range starts at 0.
int MostRatiosChangedByChance(int judged);

// The whole machine's change from A's figures to B's (each run's figures as RoundFigures or
// FiguresOfRows gives them), with the ratios' calls counted from the compared figures.
MachineChange FindMachineChange(const std::vector<Figure>& a, const std::vector<Figure>& b,
                                const std::vector<ComparedFigure>& figures);

// Whether the way reads the picture back into the processor's memory (readpixels and pbo), so
// that its ratio to glCopyTexImage2D, which stays on the card, moves with the processor's load.
bool UsesProcessorMemory(const ComparedFigure& figure);
// Whether the figure is a ratio of a help panel's kind, which the machine's load moves too: the
// reference draws the panel a character at a time.
bool IsHelpPanelRatio(const ComparedFigure& figure);
// Whether the figure's call reads with the caveat that it felt the load's change: a way's ratio
// that UsesProcessorMemory, a help panel's or the copy time's, called changed, where the machine
// changed or the runs' noise differs.
bool LoadCaveat(const Comparison& comparison, const ComparedFigure& figure);
// The caveat's words for the figure, as the console's note and the page's row both say them; null
// for a figure that has none.
const char* LoadCaveatText(const ComparedFigure& figure);

// Reads both CSVs and compares the figures they share. False, with one line in *why naming the
// file and the reason, when a file is refused, both hold the same run, or the two share no
// figure.
bool CompareRuns(const std::string& pathA, const std::string& pathB, Comparison* comparison,
                 std::string* why);

// "faster", "slower", "higher", "lower", "~" (no change beyond the noise), "<clock" (both values
// within the clock's resolution) or "?" (too few rounds), as the figure's kind reads a change above
// or below 1: its own 95% verdict, or the controlled one.
const char* VerdictWord(const ComparedFigure& figure);
const char* ControlledWord(const ComparedFigure& figure);

// The sentences both the console and the page say before the figures: which run has too few
// rounds, which headline figures the files lack, a change of the whole machine, and what the
// change column is. Empty sentences are left out.
std::vector<std::string> OpeningSentences(const Comparison& comparison);
// The tallies: the 95% verdicts with what chance alone gives in each family, the controlled
// verdicts, the ratios within each run on their own, and how many figures had rounds at 0.
std::vector<std::string> TallySentences(const Comparison& comparison);

// "1.002 [0.981-1.020]", or "1.002" where there is no interval: the change as the console and
// the page both print it.
std::string ChangeText(const Interval& change);
// The median and its interval with about four significant digits, or the median alone.
std::string ValueText(const Interval& value);

// "plain program/reference", "reference fps, edge 256": the figure in a few words.
std::string FigureLabel(const ComparedFigure& figure, bool inWords);

// The console's lines, each within 79 columns: both runs, the opening sentences, the headline
// figures, the kinds' frame rates, and the tallies.
std::string ComparisonText(const Comparison& comparison);

// The page: both runs' machines, the opening sentences, the headline figures as a chart and a
// table, the tallies and every figure, folded (compare_page.cpp).
std::string ComparisonPage(const Comparison& comparison);
