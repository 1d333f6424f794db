// The comparison in words: the console's lines and the sentences the console and the page share.
#include <algorithm>
#include <cmath>
#include <cstdio>

#include "bench/compare/compare.h"
#include "bench/compare/compare_words.h"
#include "bench/figures/answers.h"

namespace {

// Gives the value of the first machine row whose key matches exactly, or an empty string when the
// run has no such row. ComparisonText prints the result unchecked, so a missing renderer or date
// leaves a gap in its line and nothing fails.
std::string MachineValue(const RunFile& run, const std::string& key) {
    for (const auto& m : run.machine) {
        if (m.first == key) {
            return m.second;
        }
    }
    return "";
}

// The text in lines of at most 79 columns, broken at spaces.
std::string Wrapped(const std::string& text) {
    constexpr size_t columns = 79;
    std::string out;
    std::string line;
    size_t start = 0;
    // The bound includes text.size(), so an empty text still gets one pass and comes out as a
    // single newline. After the last word end is text.size(), which puts start one past it and
    // ends the loop.
    while (start <= text.size()) {
        size_t end = text.find(' ', start);
        end = end == std::string::npos ? text.size() : end;
        const std::string word = text.substr(start, end - start);
        // The 1 is the joining space: a line of 70 with a word of 8 makes 79 and fits, while a
        // word of 9 starts a new line. The test for an empty line keeps a word too long for a line
        // from first writing out a blank one.
        if (!line.empty() && line.size() + 1 + word.size() > columns) {
            out += line + "\n";
            line = word;
        } else {
            line += (line.empty() ? "" : " ") + word;
        }
        start = end + 1;
    }
    return out + line + "\n";
}

// Counts by the printed word, not by the Verdict value, because the word also carries the figure's
// kind: a rise may read faster, slower or higher.
struct Tally {
    int faster = 0, slower = 0, same = 0, tooFew = 0, higher = 0, lower = 0, belowClock = 0;
};

// The two callables let one loop serve each tally: keep picks the figures, word picks the 95% or
// the controlled verdict. Each comparison adds 0 or 1, so a figure lands in one count at most, and
// a word that matches none of the seven would drop out of the totals without notice.
template <typename Keep, typename WordOf> Tally Count(const Comparison& c, Keep keep, WordOf word) {
    Tally t;
    for (const ComparedFigure& f : c.figures) {
        if (!keep(f)) {
            continue;
        }
        const std::string w = word(f);
        t.faster += w == "faster";
        t.slower += w == "slower";
        t.higher += w == "higher";
        t.lower += w == "lower";
        t.same += w == "~";
        t.tooFew += w == "?";
        t.belowClock += w == "<clock";
    }
    return t;
}

// The factor and its interval with two decimals, or three where two would show an end of the
// interval at 1.00 that is not 1; the interval empty where there is none.
std::pair<std::string, std::string> FactorText(const Interval& factor) {
    // True for an end such as 0.997, which two decimals would print as 1.00 as if the interval
    // reached no change. An end of exactly 1 may print that way.
    const auto two = [](double v) { return std::fabs(v - 1.0) < 0.005 && v != 1.0; };
    // One precision serves the factor and both ends: with ends 0.972 and 0.997 all three get three
    // decimals, with 0.91 and 0.98 all three get two.
    const int decimals = factor.sure && (two(factor.low) || two(factor.high)) ? 3 : 2;
    if (!factor.sure) {
        return {Fixed(factor.median, decimals), ""};
    }
    return {Fixed(factor.median, decimals),
            " [" + Fixed(factor.low, decimals) + "-" + Fixed(factor.high, decimals) + "]"};
}

// How the whole machine moved, in every comparison that has its frame rates; empty otherwise.
std::string MachineSentence(const MachineChange& m) {
    // No samples means there is no factor to speak of. The empty result tells OpeningSentences to
    // leave the sentence out.
    if (m.factor.samples == 0) {
        return "";
    }
    const auto factor = FactorText(m.factor);
    std::string s =
        "B's computer ran about " + factor.first + " times as fast as A's overall" + factor.second;
    // Tested before named, because a factor without an interval can be said neither to lie within
    // the noise nor to stand out from it. FactorText's second part is empty here, so the words
    // follow straight on from "overall".
    if (!m.factor.sure) {
        s += ", with too few rounds for an interval.";
    } else if (!m.named) {
        s += ": within the runs' own noise, so the machine did not measurably change.";
    } else {
        s += " (every kind's frame rates together, round by round); the ratios below cancel "
             "most of that.";
        // With no judged ratios neither branch adds anything, so the text never claims that none
        // of 0 ratios changed.
        if (m.ratios > 0 && m.ratiosChanged == 0) {
            s += " None of the " + std::to_string(m.ratios) +
                 " ratios within each run changed: the machine changed, whether its other load, "
                 "its clock or a driver that moves all drawing, not the program against the "
                 "reference or the ways against each other.";
        } else if (m.ratios > 0) {
            s += " Beyond the machine, " + std::to_string(m.ratiosChanged) + " of the " +
                 std::to_string(m.ratios) + " ratios within each run changed too.";
        }
    }
    // Independent of the branches above: the noise can differ even where the factor itself shows
    // no measurable change.
    if (m.noiseDiffers) {
        char spread[160];
        snprintf(spread, sizeof spread,
                 " The runs' own noise differs: their rounds' overall frame rates spread +-%.1f%% "
                 "in A and +-%.1f%% in B, so the machine's load differed between them.",
                 m.spreadA, m.spreadB);
        s += spread;
    }
    return s;
}

} // namespace

// Builds the sentences in reading order: the warnings that limit what follows, then the machine's
// change, then what the change column means. The last is added unconditionally, so the result is
// never empty.
std::vector<std::string> OpeningSentences(const Comparison& c) {
    std::vector<std::string> sentences;
    std::vector<std::string> few;
    for (const RunFile* run : {&c.a, &c.b}) {
        // A run's rounds are the most that any of its figures has, so falling short here means no
        // figure of that run has enough. One short run suffices for the sentence, since a change
        // needs both.
        if (run->rounds < changeRoundsNeeded) {
            few.push_back(std::string(run == &c.a ? "A" : "B") + " has " +
                          std::to_string(run->rounds) + (run->rounds == 1 ? " round" : " rounds"));
        }
    }
    if (!few.empty()) {
        sentences.push_back(Listed(few) + ", too few to judge a change: an interval of the " +
                            "change needs " + std::to_string(changeRoundsNeeded) +
                            " rounds or more in each run, so every figure reads ? and none has a "
                            "verdict.");
    }
    if (!c.missingHeadline.empty()) {
        sentences.push_back(c.missingHeadline);
    }
    const std::string machine = MachineSentence(c.machine);
    if (!machine.empty()) {
        sentences.push_back(machine);
    }
    // The smallest change that can read changed however steady both runs' rounds are.
    const auto least = [](double sd) {
        // The spread is of a logarithm, and the change is the difference of two runs' logarithms,
        // hence the square root of 2; 1.959964 is the normal distribution's two-sided 95% point,
        // and exp turns the result back into a ratio. For 0.007: 1.959964 x 1.4142 x 0.007 =
        // 0.0194, and exp gives 1.0196, printed as 2.0%. The other two constants give 4.5% and
        // 5.1%.
        return Fixed(100.0 * (std::exp(1.959964 * std::sqrt(2.0) * sd) - 1.0), 1) + "%";
    };
    // A small standard deviation of a logarithm is nearly a relative one, so 0.016 is simply
    // printed as 1.6%.
    const auto percent = [](double sd) { return Fixed(100.0 * sd, 1) + "%"; };
    sentences.push_back(
        "The change is B over A: the typical ratio of a round of B to a round of A, over all "
        "pairs of rounds (their median), with its 95% interval. It can differ from B's median "
        "over A's, since it weighs every round of one run against every round of the other, "
        "not only the middle ones. The interval also allows for two runs of one build "
        "differing by more than their rounds show, as measured between quiet runs of one "
        "build on the developers' machine: " +
        percent(betweenRunSdOfRatios) + " for the ratios within each run, " +
        percent(betweenRunSdOfHelpAndCopy) + " for the help panels' and the copy time's, " +
        percent(betweenRunSdOfRates) +
        " for the frame rates and times (one standard deviation). So a change under about " +
        least(betweenRunSdOfRatios) + ", " + least(betweenRunSdOfHelpAndCopy) + " or " +
        least(betweenRunSdOfRates) + " reads ~ however steady the rounds of both runs are.");
    return sentences;
}

std::vector<std::string> TallySentences(const Comparison& c) {
    const auto all = [](const ComparedFigure&) { return true; };
    const auto ratio = [](const ComparedFigure& f) { return IsRatio(f.measure); };
    // The 95% and the controlled tallies run over the same figures and differ only in the word
    // asked for; the third tally narrows the 95% one to the ratios.
    const Tally own = Count(c, all, VerdictWord);
    const Tally controlled = Count(c, all, ControlledWord);
    const Tally ratios = Count(c, ratio, VerdictWord);
    // Figures that read ? or <clock have no verdict, so they leave the judged count: 100 figures
    // with 4 and 6 of those leave 90.
    const int judged = static_cast<int>(c.figures.size()) - own.tooFew - own.belowClock;
    // Leaves out belowClock, which marks times and not ratios. The subtraction for absoluteJudged
    // relies on that: with 90 judged and 40 ratios, 3 of them ?, 37 ratios are judged and 53 frame
    // rates and times remain.
    const int ratioCount =
        ratios.faster + ratios.slower + ratios.higher + ratios.lower + ratios.same + ratios.tooFew;
    const int ratiosJudged = ratioCount - ratios.tooFew;
    const int absoluteJudged = judged - ratiosJudged;
    const auto counts = [](const Tally& t) {
        std::string text =
            std::to_string(t.faster) + " faster in B, " + std::to_string(t.slower) + " slower, ";
        // Higher and lower are named only when some figure reads so; both appear together even if
        // one of them is 0.
        if (t.higher + t.lower > 0) {
            text += std::to_string(t.higher) + " higher, " + std::to_string(t.lower) + " lower, ";
        }
        return text + std::to_string(t.same) + " no change beyond the noise (~)";
    };
    std::vector<std::string> sentences;
    std::string own95 =
        std::to_string(c.figures.size()) + " figures in both runs: each at 95% on its own, " +
        counts(own) + ", " + std::to_string(own.tooFew) + " with too few rounds to tell (?)" +
        (own.belowClock == 0
             ? std::string(".")
             : ", and " + std::to_string(own.belowClock) +
                   " times not judged, both runs' values within " + Fixed(clockResolutionMs, 4) +
                   " ms, the "
                   "clock's resolution, of each other or below it (<clock).");
    // The ratios' verdicts depend on each other only in pairs, so chance gives a count of about
    // a binomial's spread; the absolute figures share every round's load, so chance calls them
    // together or not at all.
    std::vector<std::string> chance;
    // Each family adds its clause only if it has judged figures, so either may be the only one and
    // become chance[0]. Both are therefore worded to follow "With no real change, ".
    if (ratiosJudged > 0) {
        chance.push_back("from 0 to " + std::to_string(MostRatiosChangedByChance(ratiosJudged)) +
                         " of the " + std::to_string(ratiosJudged) +
                         " judged ratios within each run would read changed by chance, in 19 "
                         "comparisons of 20 or more");
    }
    if (absoluteJudged > 0) {
        chance.push_back("the " + std::to_string(absoluteJudged) +
                         " judged frame rates and times move together with the machine's load, "
                         "so by chance anywhere from none to most of them can read changed at "
                         "once");
    }
    if (!chance.empty()) {
        own95 += " With no real change, " + chance[0] +
                 (chance.size() > 1 ? "; " + chance[1] : "") + ".";
    }
    sentences.push_back(own95);
    sentences.push_back(
        "Controlled for false discoveries in two families, the " + std::to_string(ratiosJudged) +
        " judged ratios within each run (Benjamini-Hochberg at 5%) and the " +
        std::to_string(absoluteJudged) +
        " judged frame rates and times (Benjamini-Yekutieli at 5%, a higher bar that holds "
        "however the load ties them together), that is with each figure's bar raised by how "
        "many are judged beside it and how many of them read changed: " +
        counts(controlled) +
        ". Each family keeps its false calls to 5% of its calls or fewer on average; with no "
        "real change at all, each calls none in about 19 comparisons of 20, and the two "
        "together none in 9 or more of 10.");
    // This total includes the ratios that read ?, unlike the judged count in the sentence before,
    // so the two numbers can differ.
    if (ratioCount > 0) {
        sentences.push_back(
            "Of the " + std::to_string(ratioCount) + (ratioCount == 1 ? " ratio" : " ratios") +
            " within each run, each at 95% on its own: " + std::to_string(ratios.same) +
            " no change (~), " + std::to_string(ratios.faster + ratios.higher) +
            " faster or higher, " + std::to_string(ratios.slower + ratios.lower) +
            " slower or lower, " + std::to_string(ratios.tooFew) + " too few rounds (?).");
    }
    // Counted whatever the verdict: such a figure also appears in the tallies above, judged on the
    // rounds that were left.
    const int atZero =
        static_cast<int>(std::count_if(c.figures.begin(), c.figures.end(),
                                       [](const ComparedFigure& f) { return f.roundsAtZero; }));
    if (atZero > 0) {
        sentences.push_back(std::to_string(atZero) + (atZero == 1 ? " figure" : " figures") +
                            " had rounds at 0 or below (a time of 0 is below the clock's "
                            "resolution), left out of " +
                            (atZero == 1 ? "its" : "their") + " change.");
    }
    return sentences;
}

std::string ComparisonText(const Comparison& c) {
    std::string text;
    for (const RunFile* run : {&c.a, &c.b}) {
        text += std::string(run == &c.a ? "A: " : "B: ") + run->path + "\n   " +
                MachineValue(*run, "renderer") + ", " + MachineValue(*run, "date") + "\n";
        if (!run->answer.empty()) {
            text += Wrapped("   " + run->answer);
        }
    }
    for (const std::string& sentence : OpeningSentences(c)) {
        text += Wrapped(sentence);
    }
    const auto cell = [](const Interval& i) {
        // The question mark stays when the median prints as something other than zero but has no
        // interval.
        char spread[8] = "?";
        // Tests the printed text and not the value, so a tiny median that rounds to zeros gets the
        // dash too. It comes before the interval test because a percentage of such a median would
        // say nothing useful.
        if (PrintsAsZero(Fixed(i.median, DecimalsFor(i.median)))) {
            snprintf(spread, sizeof spread, "-"); // a spread of zero means nothing
        } else if (i.sure) {
            snprintf(spread, sizeof spread, "%.0f", NoisePercent(i));
        }
        char out[48];
        // 7 + 1 + 3 makes 11 characters, the width of the table's A and B columns; change them
        // together.
        snprintf(out, sizeof out, "%7s %3s", Fixed(i.median, DecimalsFor(i.median)).c_str(),
                 spread);
        return std::string(out);
    };
    std::vector<std::string> caveats; // each caveat's words once, in the order of their rows
    // Builds either table and, as a side effect, collects caveats through the captured reference.
    // With headline true the rows are the headline figures with their 95% verdicts, otherwise the
    // kinds' frame rates with the controlled ones.
    const auto table = [&](bool headline) {
        char line[160];
        snprintf(line, sizeof line, "%-26s %11s %11s %19s\n", "figure", "A +-%", "B +-%",
                 "change, B / A");
        std::string t = line;
        std::vector<const ComparedFigure*> shown = HeadlineFigures(c);
        if (!headline) {
            shown.clear();
            for (const ComparedFigure& f : c.figures) {
                // Edge 0 marks a figure taken over all the edges, so the figures at single edges
                // stay out. The pointers refer into c.figures, which does not change here.
                if (f.edge == 0 &&
                    (f.measure == "kind_program_fps" || f.measure == "kind_reference_fps")) {
                    shown.push_back(&f);
                }
            }
        }
        for (const ComparedFigure* f : shown) {
            // The caveat marks the row; the words follow the table, since a row has no room.
            const bool caveat = LoadCaveat(c, *f);
            // LoadCaveat goes first because LoadCaveatText is null for a figure that has none, and
            // comparing a string with null is undefined. The search compares the words, so rows
            // that share a caveat print it once.
            if (caveat &&
                std::find(caveats.begin(), caveats.end(), LoadCaveatText(*f)) == caveats.end()) {
                caveats.push_back(LoadCaveatText(*f));
            }
            // The widths add up to the console's 79 columns: 26 + 11 + 11 + 19 with three spaces
            // is 70, then a space, a word of up to 6 and the 2 of the mark. Longer labels are cut
            // at 26 to keep the columns in line. The heading uses the same widths.
            snprintf(line, sizeof line, "%-26s %11s %11s %19s %s%s\n",
                     FigureLabel(*f, false).substr(0, 26).c_str(), cell(f->before).c_str(),
                     cell(f->after).c_str(), ChangeText(f->change).c_str(),
                     headline ? VerdictWord(*f) : ControlledWord(*f), caveat ? " *" : "");
            t += line;
        }
        return t;
    };
    text += Wrapped("The headline figures, ratios within each run, which cancel a uniform "
                    "slowdown, each judged at 95% on its own (so about 1 in 20 reads changed by "
                    "chance); +-% is half a run's own interval in percent of its median:");
    // Has to run before the loop below, since building this table is what fills caveats.
    text += table(true);
    for (const std::string& caveat : caveats) {
        text += Wrapped("* " + caveat);
    }
    if (HasHelpPanel(c)) {
        text += Wrapped(helpPanelWords);
    }
    text += Wrapped("Every kind's frame rate over the edges, which the machine's load moves too, "
                    "its verdict controlled for false discoveries:");
    text += table(false);
    for (const std::string& sentence : TallySentences(c)) {
        text += Wrapped(sentence);
    }
    return text;
}
