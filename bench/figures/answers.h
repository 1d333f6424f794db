// The answers the frame benchmark gives in words, from its figures and by the verdict rule:
// which way of copying is fastest over the edges and at one edge, or which ways are tied for it,
// the run's check of itself, and the figures with their intervals as a sentence shows them. The
// console and the page say the same.
#pragma once

#include <string>
#include <vector>

#include "bench/measure/run_record.h"
#include "bench/figures/round_figures.h"

struct WayWords {
    std::string variant; // the variant timed as the program times its copy
    std::string how;     // a few words that fit in a sentence
};

// "1.22 [1.15-1.29]", or "1.22 (too few rounds for an interval)".
std::string WithInterval(const Interval& interval, int decimals);

// The ways at the edge whose frame rate no other way's beats beyond the noise: the fastest by
// its median, then every way the same as it by the verdict rule (none where there are too few
// rounds to judge). Indexes into ways, the fastest first; empty when the edge has no figures.
std::vector<size_t> FastestWays(const std::vector<Figure>& figures,
                                const std::vector<WayWords>& ways, int edge);

// The sentence that names the fastest way at the edge against glCopyTexImage2D (ways[0]).
std::string FastestWaySentence(const std::vector<Figure>& figures,
                               const std::vector<WayWords>& ways, int edge,
                               const char* plusMinus = "+-");

// The same over every edge, from each way's ratio to glCopyTexImage2D drawn beside it, pooled
// over the edges (way_fps_ratio at edge 0): the answer the run gives on the ways.
std::vector<size_t> FastestPooledWays(const std::vector<Figure>& figures,
                                      const std::vector<WayWords>& ways);
std::string FastestPooledSentence(const std::vector<Figure>& figures,
                                  const std::vector<WayWords>& ways, const char* plusMinus = "+-");

// For each headline figure whose ratio at one texture edge differs from that at another beyond
// the noise (the intervals of the lowest and the highest edge, each held for its pick, apart) and
// by a tenth or more: the sentence that its answer depends on the edge, with both ends, since
// the figure over every edge then hides it. None where no figure does so.
std::vector<std::string> EdgeDependenceSentences(const std::vector<Figure>& figures);

// Whether the reference against itself (again_ratio) reads different beyond the noise.
bool AgainDiffers(const std::vector<Figure>& figures);
// "The reference against itself: 1.003 [0.991-1.015], the same, as it must be.", or where it
// reads different, the warning that the machine's load was uneven and the verdicts are in doubt;
// empty without the figure.
std::string AgainSentence(const std::vector<Figure>& figures);

// "faster", "the same" or "slower" for a ratio by the verdict rule, "not judged" where it has too
// few rounds; a ratio of times (copy_ratio) that rises is slower. Every place that gives a ratio's
// verdict in words takes it from here.
std::string VerdictWords(const Interval& ratio, const std::string& measure);

// The kind where the program does worst against the reference: its kind_ratio over every edge,
// with the interval that allows for its having been picked as the lowest of the kinds. False
// without every kind's ratio.
bool WorstKind(const std::vector<Figure>& figures, Figure* worst);

// The one answer to "is the program as fast as the plain reference?", the same in the console's
// closing lines, the page and a comparison: "program / plain reference frame rate: 1.020
// [1.015-1.027], faster (plain frame); where it does worst: ...; copy time: ...". Empty without
// the figures.
std::string ProgramAgainstReference(const std::vector<Figure>& figures);
// Which figure answers that question and why.
extern const char whichFigureAnswers[];
// Why the program's help panel frames read faster than the reference's.
extern const char helpPanelWords[];

// Whether a figure printed as text reads as zero ("0.000"), where a spread beside it means nothing.
bool PrintsAsZero(const std::string& text);

// The run's record as its CSV rows give it.
RunRecord RunOfRows(const std::vector<BenchRow>& rows);
