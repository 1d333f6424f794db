/*
 * Turns the run's figures into the sentences, verdict words and run record that other code shows.
 * A question about the ways of copying goes from FindFigure, or from PooledRatios for all edges
 * together, through HighestAndTied, whose list of indexes the sentence functions put into words.
 * Those indexes count into ways, so each list built on the path keeps one slot per way, and
 * ways[0] has to be glCopyTexImage2D. Verdicts come from Judge, mostly by way of VerdictWords.
 * Nothing is kept between calls: each function works from its arguments alone, so calls may come
 * in any order.
 */
#include "bench/figures/answers.h"

#include <algorithm>
#include <cstdio>

namespace {

// Text beyond 63 characters would be cut by snprintf, not overrun the buffer. The return type
// copies the characters out before the local array goes.
std::string Fixed(double value, int decimals) {
    char text[64];
    snprintf(text, sizeof text, "%.*f", decimals, value);
    return text;
}

} // namespace

// Without a sure interval the low and high ends are only the range of what was seen, so they are
// left out and the reason is given in their place.
std::string WithInterval(const Interval& interval, int decimals) {
    if (!interval.sure) {
        return Fixed(interval.median, decimals) + " (too few rounds for an interval)";
    }
    // A dash between the ends reads as a minus before a negative one.
    const char* to = interval.low < 0.0 ? " to " : "-";
    // Testing low alone is enough, since high is never below it. With one decimal, 0.1 between
    // -0.5 and 0.2 gives "0.1 [-0.5 to 0.2]", and 1.2 between 1.1 and 1.3 gives "1.2 [1.1-1.3]".
    return Fixed(interval.median, decimals) + " [" + Fixed(interval.low, decimals) + to +
           Fixed(interval.high, decimals) + "]";
}

namespace {

// The figure with the highest estimate, then every other the same as it round by round; indexes,
// the highest first. Null figures are ways without one.
std::vector<size_t> HighestAndTied(const std::vector<const Figure*>& figures) {
    // One past the last index stands for "none found yet", and still does after the loop when
    // every entry is null.
    size_t best = figures.size();
    for (size_t w = 0; w < figures.size(); ++w) {
        // The test for "none yet" comes before best is used as an index. The comparison is strict,
        // so of equal medians the earlier way stays: 60, 75, 75 picks index 1.
        if (figures[w] != nullptr &&
            (best == figures.size() ||
             figures[w]->interval.median > figures[best]->interval.median)) {
            best = w;
        }
    }
    std::vector<size_t> tied;
    if (best == figures.size()) {
        return tied;
    }
    tied.push_back(best);
    for (size_t w = 0; w < figures.size(); ++w) {
        // Each way is judged against the best alone, so two ways in the list may still differ from
        // each other. PairedRatio sets round i against round i, so both must come from the same
        // rounds in order. Too few rounds give TooFew, not Same, and the list then holds the best
        // only. The ties follow in index order, not by their medians.
        if (w != best && figures[w] != nullptr &&
            Judge(PairedRatio(figures[w]->rounds, figures[best]->rounds)) == Verdict::Same) {
            tied.push_back(w);
        }
    }
    return tied;
}

} // namespace

std::vector<size_t> FastestWays(const std::vector<Figure>& figures,
                                const std::vector<WayWords>& ways, int edge) {
    std::vector<const Figure*> fps;
    for (const WayWords& way : ways) {
        // A way without a figure still takes a slot, as null, so that an index into fps is also an
        // index into ways.
        fps.push_back(FindFigure(figures, "fps", way.variant, edge));
    }
    return HighestAndTied(fps);
}

std::string FastestWaySentence(const std::vector<Figure>& figures,
                               const std::vector<WayWords>& ways, int edge, const char* plusMinus) {
    const std::vector<size_t> tied = FastestWays(figures, ways, edge);
    const std::string at = "At the program's default texture edge of " + std::to_string(edge);
    // This return also guards ways[0] below: an index in tied proves that ways is not empty.
    if (tied.empty()) {
        return at + ", no way of copying was measured.";
    }
    const Figure* own = FindFigure(figures, "fps", ways[0].variant, edge);
    std::string names;
    for (size_t i = 0; i < tied.size(); ++i) {
        // Joins the names as "a", "a and b" or "a, b and c". The first test wins for a single
        // name, which would otherwise count as the last and get " and ".
        names += (i == 0 ? "" : i + 1 == tied.size() ? " and " : ", ") + ways[tied[i]].variant;
    }
    std::string sentence = at + ", ";
    const Figure* best = FindFigure(figures, "fps", ways[tied[0]].variant, edge);
    // With too few rounds there is no verdict to give, so the sentence says only which way read
    // the fastest and claims no tie or lead.
    if (!best->interval.sure) {
        sentence += ways[tied[0]].variant + " read the fastest, at " +
                    WithInterval(best->interval, 0) + " frames a second";
        if (own != nullptr && tied[0] != 0) {
            sentence += ", against glCopyTexImage2D's " + WithInterval(own->interval, 0);
        }
        return sentence + ".";
    }
    // own cannot be null here: index 0 is in tied only because the same lookup found its figure at
    // this edge.
    if (tied.size() == 1 && tied[0] == 0) {
        return sentence + "the program's own way, glCopyTexImage2D, was the fastest on this " +
               "machine beyond this run's noise: " + WithInterval(own->interval, 0) +
               " frames a second.";
    }
    // Over every edge the same way, or the same ties, read fastest: name them without repeating
    // what they are.
    const bool asOverEveryEdge = FastestPooledWays(figures, ways) == tied;
    // The lists are compared whole, order included, so {2} here and {2, 3} over every edge do not
    // count as the same. The flag matters only for a single winner; a tie is always spelled out.
    if (tied.size() == 1) {
        sentence += asOverEveryEdge ? ways[tied[0]].variant + " was the fastest here too"
                                    : "the fastest way on this machine was " +
                                          ways[tied[0]].variant + ", " + ways[tied[0]].how;
    } else {
        sentence += "the ways tied for fastest, the same within this run's noise, were " + names;
    }
    if (own == nullptr) {
        return sentence + "; glCopyTexImage2D, the program's way, was not timed.";
    }
    sentence += ". glCopyTexImage2D, the program's way, drew " + WithInterval(own->interval, 0) +
                " frames a second;";
    // Every clause ends in a semicolon, as does the text before the loop, so whichever comes last
    // leaves one for the full stop to replace, even when no clause is added.
    for (const size_t w : tied) {
        if (w == 0) {
            continue;
        }
        // The tie was found from the fps rounds, but this ratio is a figure of its own. A way tied
        // with the fastest can therefore still read faster or slower than glCopyTexImage2D here,
        // and each verdict gets its own words.
        const Figure* ratio = FindFigure(figures, "way_fps_ratio", ways[w].variant, edge);
        if (ratio == nullptr) {
            continue;
        }
        const Verdict verdict = Judge(ratio->interval);
        sentence += " " + ways[w].variant + " ";
        if (verdict == Verdict::Same) {
            sentence +=
                "the same within this run's noise (" + NoiseText(ratio->interval, plusMinus) + ")";
        } else {
            sentence += WithInterval(ratio->interval, 2) + " times its rate";
            // TooFew adds no verdict, as WithInterval has already said why. A ratio of 1.22
            // [1.15-1.29] has its low end above 1 and becomes "1.22 [1.15-1.29] times its rate,
            // faster".
            if (verdict == Verdict::Higher || verdict == Verdict::Lower) {
                sentence += ", " + VerdictWords(ratio->interval, ratio->measure);
            }
        }
        sentence += ";";
    }
    sentence.back() = '.';
    return sentence;
}

namespace {

// Each way's rounds over glCopyTexImage2D pooled over the edges; glCopyTexImage2D's own are 1.
std::vector<Figure> PooledRatios(const std::vector<Figure>& figures,
                                 const std::vector<WayWords>& ways) {
    // One slot per way keeps the indexes those of ways. A slot that is never filled has no rounds,
    // which is how FastestPooledWays knows an unmeasured way.
    std::vector<Figure> pooled(ways.size());
    size_t rounds = 0;
    for (size_t w = 1; w < ways.size(); ++w) {
        const Figure* f = FindFigure(figures, "way_fps_ratio", ways[w].variant, 0);
        if (f != nullptr) {
            pooled[w] = *f;
            // PairedRatio stops at the shorter of its two lists, so the row of ones must be as
            // long as the longest way. With ways of 8 and 10 rounds, 10 ones let either be
            // compared over all its rounds.
            rounds = std::max(rounds, f->rounds.size());
        }
    }
    // The ones let glCopyTexImage2D compete like any other way: against a best way at 1.25 in a
    // round, its ratio there is 1 / 1.25 = 0.8. If no other way was measured slot 0 stays empty
    // too, so the result is "nothing measured" and not a win without a rival.
    if (rounds > 0 && !ways.empty()) {
        pooled[0] =
            MakeFigure("way_fps_ratio", ways[0].variant, 0, std::vector<double>(rounds, 1.0), 4);
    }
    return pooled;
}

} // namespace

std::vector<size_t> FastestPooledWays(const std::vector<Figure>& figures,
                                      const std::vector<WayWords>& ways) {
    const std::vector<Figure> pooled = PooledRatios(figures, ways);
    std::vector<const Figure*> measured;
    for (const Figure& f : pooled) {
        // f must be a reference, since the pointer has to reach the element in pooled and not a
        // copy. HighestAndTied returns indexes, so nothing points into pooled once it is gone.
        measured.push_back(f.rounds.empty() ? nullptr : &f);
    }
    return HighestAndTied(measured);
}

std::string FastestPooledSentence(const std::vector<Figure>& figures,
                                  const std::vector<WayWords>& ways, const char* plusMinus) {
    const std::vector<size_t> tied = FastestPooledWays(figures, ways);
    const std::string over = "Over every texture edge";
    if (tied.empty()) {
        return over + ", no way of copying was measured beside glCopyTexImage2D.";
    }
    // FastestPooledWays gives indexes only, so the same ratios are built again here for their
    // intervals.
    const std::vector<Figure> pooled = PooledRatios(figures, ways);
    const auto times = [&](size_t w) {
        return WithInterval(pooled[w].interval, 2) + " times glCopyTexImage2D's frame rate";
    };
    const size_t first = tied[0];
    // Too few rounds for a verdict: the best reading is named without a claim about noise.
    // glCopyTexImage2D gets no number, as it would be its ratio to itself.
    if (!pooled[first].interval.sure) {
        return first == 0
                   ? over + ", glCopyTexImage2D itself read the fastest."
                   : over + ", " + ways[first].variant + " read the fastest: " + times(first) + ".";
    }
    if (tied.size() == 1 && first == 0) {
        return over + ", the program's own way, glCopyTexImage2D, was the fastest on this " +
               "machine beyond this run's noise.";
    }
    if (tied.size() == 1) {
        return over + ", the fastest way on this machine was " + ways[first].variant + ", " +
               ways[first].how + ": " + times(first) + ".";
    }
    std::string sentence =
        over + ", the ways tied for fastest, the same within this run's noise, were ";
    for (size_t i = 0; i < tied.size(); ++i) {
        sentence += (i == 0 ? "" : i + 1 == tied.size() ? " and " : ", ") + ways[tied[i]].variant;
    }
    sentence += ", at";
    // The values run in the same order as the names above, which is all that tells the reader
    // which value belongs to which way.
    for (size_t i = 0; i < tied.size(); ++i) {
        sentence += (i == 0                 ? " "
                     : i + 1 == tied.size() ? " and "
                                            : ", ") +
                    WithInterval(pooled[tied[i]].interval, 2);
    }
    // The noise is that of the first way alone, half its interval's width as a percentage of its
    // median: 1.22 [1.15-1.29] gives 50 * 0.14 / 1.22, or 5.7%.
    return sentence + " times glCopyTexImage2D's frame rate (" +
           NoiseText(pooled[first].interval, plusMinus) + " for " + ways[first].variant + ").";
}

namespace {

// The ratio at each edge that the headline figure pools: each way's own, and for a kind its
// program variant's over the reference ("program" for the plain frame, "program-unlit" ...).
std::vector<const Figure*> EdgesOf(const std::vector<Figure>& figures, const Figure& pooled) {
    const bool kind = pooled.measure == "kind_ratio";
    const std::string measure = kind ? "fps_ratio" : pooled.measure;
    const std::string variant = !kind                       ? pooled.variant
                                : pooled.variant == "plain" ? std::string("program")
                                                            : "program-" + pooled.variant;
    std::vector<const Figure*> edges;
    for (const Figure& f : figures) {
        // The test on the edge keeps out the pooled figure itself, which has the same measure and
        // variant for a way but edge 0. The pointers reach into the caller's figures, in the order
        // they stand there.
        if (f.measure == measure && f.variant == variant && f.edge > 0) {
            edges.push_back(&f);
        }
    }
    return edges;
}

} // namespace

std::vector<std::string> EdgeDependenceSentences(const std::vector<Figure>& figures) {
    std::vector<std::string> sentences;
    for (const Figure& pooled : figures) {
        if (pooled.edge != 0 ||
            (pooled.measure != "kind_ratio" && pooled.measure != "way_fps_ratio")) {
            continue;
        }
        const std::vector<const Figure*> edges = EdgesOf(figures, pooled);
        // One edge alone has nothing to differ from, and an empty list would give the picks below
        // nothing to index.
        if (edges.size() < 2) {
            continue;
        }
        size_t highest = 0;
        for (size_t i = 1; i < edges.size(); ++i) {
            highest = edges[i]->interval.median > edges[highest]->interval.median ? i : highest;
        }
        const size_t lowest = LowestIndex(edges);
        const Interval low = PickedOf(edges, lowest, pooled.measure, pooled.variant).interval;
        const Interval high = PickedOf(edges, highest, pooled.measure, pooled.variant).interval;
        // Both tests must pass. Lowest 1.00 [0.98-1.02] and highest 1.15 [1.11-1.19] do: 1.02 is
        // below 1.11, and 1.15 is at least 1.10. A highest of 1.06 [1.04-1.08] is apart from the
        // lowest but under a tenth above it, so it is passed over.
        if (!low.sure || !high.sure || low.high >= high.low || high.median < 1.1 * low.median) {
            continue;
        }
        const std::string what = pooled.measure == "kind_ratio"
                                     ? "The program over the reference for " + pooled.variant
                                     : pooled.variant + " over glCopyTexImage2D";
        sentences.push_back(
            what + " depends on the texture edge, beyond the noise: " + Fixed(low.median, 3) +
            " at edge " + std::to_string(edges[lowest]->edge) + ", " + Fixed(high.median, 3) +
            " at edge " + std::to_string(edges[highest]->edge) + "; over every edge " +
            Fixed(pooled.interval.median, 3) + ", their geometric mean, hides that.");
    }
    return sentences;
}

// False also covers a missing figure and too few rounds, so it does not mean that the reference
// was found the same as itself.
bool AgainDiffers(const std::vector<Figure>& figures) {
    const Figure* again = FindFigure(figures, "again_ratio", "reference-again", 0);
    if (again == nullptr) {
        return false;
    }
    const Verdict verdict = Judge(again->interval);
    return verdict == Verdict::Higher || verdict == Verdict::Lower;
}

std::string AgainSentence(const std::vector<Figure>& figures) {
    const Figure* again = FindFigure(figures, "again_ratio", "reference-again", 0);
    if (again == nullptr) {
        return "";
    }
    const std::string reads = "the reference against itself: " + WithInterval(again->interval, 3);
    if (AgainDiffers(figures)) {
        return "Warning: " + reads +
               ", different, where it must be the same. The machine's load was uneven during "
               "the run, and the verdicts are in doubt; run it again with other programs "
               "closed. (At 95%, about one quiet run in twenty reads different by chance.)";
    }
    if (Judge(again->interval) == Verdict::Same) {
        return "The run's check of itself, " + reads + ", the same, as it must be.";
    }
    // Only a figure with too few rounds gets here, so the reading is given without a verdict.
    return "The run's check of itself, " + reads + ".";
}

std::string VerdictWords(const Interval& ratio, const std::string& measure) {
    // A rise in a frame rate is good, a rise in a time is bad. A copy_ratio of 0.90 [0.85-0.95] is
    // Lower and reads "faster"; a kind_ratio with those numbers reads "slower".
    const bool riseIsSlower = measure == "copy_ratio";
    switch (Judge(ratio)) {
    case Verdict::Higher:
        return riseIsSlower ? "slower" : "faster";
    case Verdict::Lower:
        return riseIsSlower ? "faster" : "slower";
    case Verdict::Same:
        return "the same";
    case Verdict::TooFew:
        break;
    }
    return "not judged";
}

bool WorstKind(const std::vector<Figure>& figures, Figure* worst) {
    std::vector<const Figure*> kinds;
    for (const Figure& f : figures) {
        if (f.measure == "kind_ratio" && f.edge == 0) {
            kinds.push_back(&f);
        }
    }
    // worst is written only when the answer is true, so a caller must check the result before
    // reading it. The kinds count as measured only if the plain frame is among them.
    if (kinds.empty() || FindFigure(figures, "kind_ratio", "plain", 0) == nullptr) {
        return false;
    }
    const size_t lowest = LowestIndex(kinds);
    *worst = PickedOf(kinds, lowest, "kind_ratio", kinds[lowest]->variant);
    return true;
}

std::string ProgramAgainstReference(const std::vector<Figure>& figures) {
    const Figure* plain = FindFigure(figures, "kind_ratio", "plain", 0);
    const Figure* copy = FindFigure(figures, "copy_ratio", "program", 0);
    Figure worst;
    // The order matters: WorstKind runs last and fills worst, and the lines below read it only
    // when all three parts are there.
    if (plain == nullptr || copy == nullptr || !WorstKind(figures, &worst)) {
        return "";
    }
    const auto said = [](const Figure& f) {
        return WithInterval(f.interval, 3) + ", " + VerdictWords(f.interval, f.measure);
    };
    // Copy times a tick of the clock apart, or under one, at every edge timed are neither faster
    // nor slower.
    const Verdict copyVerdict = Judge(copy->interval);
    // Starts true only where the ratio would be called faster or slower, since "the same" and "not
    // judged" claim no difference for the clock to undo.
    bool copyBelowClock = copyVerdict == Verdict::Higher || copyVerdict == Verdict::Lower;
    for (const Figure& f : figures) {
        if (f.measure == "copy_ms" && f.variant == "program" && f.edge > 0) {
            const Figure* reference = FindFigure(figures, "copy_ms", "reference", f.edge);
            // One edge whose times are further apart than the clock's step, or which has no
            // reference time, settles it and the ratio's own verdict stands. At a resolution of
            // 0.0001 ms, 0.0003 beside 0.0004 is within the step, while 0.0003 beside 0.0009 is
            // not.
            copyBelowClock = copyBelowClock && reference != nullptr &&
                             BelowClock(f.interval, reference->interval, clockResolutionMs);
            if (!copyBelowClock) {
                break;
            }
        }
    }
    const std::string copyWords =
        copyBelowClock ? WithInterval(copy->interval, 3) +
                             ", not judged: both within the clock's resolution (0.0001 ms)"
                       : said(*copy);
    return "program / plain reference frame rate: " + said(*plain) +
           " (plain frame); where it does worst: " + said(worst) + " (" + worst.variant +
           "); copy time: " + copyWords;
}

// A const array at namespace scope is private to its source file by default; the extern
// declaration in the included header is what lets other files link to it.
const char whichFigureAnswers[] =
    "The plain frame over every edge answers whether the program is as fast as the reference: "
    "it was fixed before the run, and it is the frame a user sees most.";

const char helpPanelWords[] =
    "With the help panel the program is faster by design: the reference draws the panel a "
    "character at a time as written, one display list each, while the program draws each "
    "language's panel whole from one display list made once.";

// Works on the printed text, so rounding counts: a value of 0.0004 printed as "0.000" is zero
// here. "-0.00" is zero as well, while "0.001" and text without a digit are not.
bool PrintsAsZero(const std::string& text) {
    return text.find_first_of("123456789") == std::string::npos &&
           text.find('0') != std::string::npos;
}

// Fields without a row keep RunRecord's defaults, unknown names are passed over, and the last of
// several rows for a field wins.
RunRecord RunOfRows(const std::vector<BenchRow>& rows) {
    RunRecord run;
    for (const BenchRow& row : rows) {
        if (row.measure != "run") {
            continue;
        }
        // The cast drops the fraction, so only the counts and the quick flag use whole; the two
        // times in seconds take the value as it is.
        const int whole = static_cast<int>(row.value);
        if (row.variant == "rounds") {
            run.rounds = whole;
        } else if (row.variant == "seconds") {
            run.seconds = row.value;
        } else if (row.variant == "budget_seconds") {
            run.budgetSeconds = row.value;
        } else if (row.variant == "fewest_rounds") {
            run.fewestRounds = whole;
        } else if (row.variant == "most_rounds") {
            run.mostRounds = whole;
        } else if (row.variant == "ended") {
            run.ended = row.valueText;
        } else if (row.variant == "quick") {
            run.quick = whole != 0;
        }
    }
    return run;
}
