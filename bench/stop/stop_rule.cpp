// The frame benchmark's rule for ending its rounds, and the words on its headline figures.
#include "bench/stop/stop_rule.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

const char* StopReasonName(StopReason reason) {
    switch (reason) {
    case StopReason::GoOn:
        return "go on";
    case StopReason::Sure:
        return "sure";
    case StopReason::Rounds:
        return "rounds";
    case StopReason::Budget:
        return "budget";
    }
    return "go on";
}

bool IsHeadline(const Figure& figure) {
    return figure.edge == 0 &&
           (figure.measure == "kind_ratio" || figure.measure == "way_fps_ratio");
}

bool WithinSure(const Figure& figure) {
    return figure.interval.sure && NoisePercent(figure.interval) <= surePercent;
}

double RoundSecondsAhead(const std::vector<double>& roundSeconds, int round) {
    double kindSeconds = 0.0;
    int kindRounds = 0;
    double allSeconds = 0.0;
    for (size_t i = 0; i < roundSeconds.size(); ++i) {
        allSeconds += roundSeconds[i];
        if (DrawsEveryOtherRound(static_cast<int>(i)) == DrawsEveryOtherRound(round)) {
            kindSeconds += roundSeconds[i];
            ++kindRounds;
        }
    }
    if (kindRounds > 0) {
        return kindSeconds / kindRounds;
    }
    return roundSeconds.empty() ? 0.0 : allSeconds / static_cast<double>(roundSeconds.size());
}

double SecondsOfRounds(const std::vector<double>& roundSeconds, int from, int rounds) {
    double seconds = 0.0;
    for (int round = from; round < rounds; ++round) {
        seconds += RoundSecondsAhead(roundSeconds, round);
    }
    return seconds;
}

int RoundsWithinLimits(const StopLimits& limits, const std::vector<double>& roundSeconds) {
    double elapsed = 0.0;
    for (const double seconds : roundSeconds) {
        elapsed += seconds;
    }
    int round = static_cast<int>(roundSeconds.size());
    while (round < limits.mostRounds) {
        const double next = RoundSecondsAhead(roundSeconds, round);
        if (elapsed + next > limits.seconds) {
            break;
        }
        elapsed += next;
        ++round;
    }
    return round;
}

StopDecision DecideStop(const std::vector<Figure>& figures, const std::vector<double>& roundSeconds,
                        const StopLimits& limits, const StopDecision& before) {
    StopDecision decision;
    for (const Figure& figure : figures) {
        if (IsHeadline(figure)) {
            ++decision.headline;
            decision.wider += WithinSure(figure) ? 0 : 1;
        }
    }
    decision.allWithin = decision.headline > 0 && decision.wider == 0;
    const int roundsDone = static_cast<int>(roundSeconds.size());
    decision.roundsToBeSure =
        RoundsToBeSure(figures, roundsDone, std::min(limits.fewestRounds, limits.mostRounds));
    if (!roundSeconds.empty()) {
        decision.roundsAllowed = RoundsWithinLimits(limits, roundSeconds);
        decision.widestThen = WidestPercentAt(figures, roundsDone, decision.roundsAllowed);
    }
    double elapsedSeconds = 0.0;
    for (const double seconds : roundSeconds) {
        elapsedSeconds += seconds;
    }
    const double nextEnds = elapsedSeconds + RoundSecondsAhead(roundSeconds, roundsDone);
    if (roundsDone >= limits.mostRounds) {
        decision.reason = StopReason::Rounds;
    } else if (roundsDone >= std::min(limits.fewestRounds, limits.mostRounds) &&
               decision.allWithin && before.allWithin) {
        decision.reason = StopReason::Sure;
    } else if (nextEnds > limits.seconds) {
        decision.reason = StopReason::Budget;
    }
    return decision;
}

namespace {

// "a, b and c".
std::string Listed(const std::vector<std::string>& words) {
    std::string text;
    for (size_t i = 0; i < words.size(); ++i) {
        text += (i == 0 ? "" : i + 1 == words.size() ? " and " : ", ") + words[i];
    }
    return text;
}

// The headline figure in words: "help-slovak, the program over the reference" or "pbo over
// glCopyTexImage2D".
std::string Named(const Figure& figure) {
    return figure.measure == "kind_ratio" ? "the program over the reference for " + figure.variant
                                          : figure.variant + " over glCopyTexImage2D";
}

// The headline figure whose interval is widest, those without one first; null when none.
const Figure* Widest(const std::vector<Figure>& figures) {
    const Figure* widest = nullptr;
    for (const Figure& f : figures) {
        if (!IsHeadline(f)) {
            continue;
        }
        const bool wider = widest == nullptr || (widest->interval.sure && !f.interval.sure) ||
                           (widest->interval.sure == f.interval.sure &&
                            NoisePercent(f.interval) > NoisePercent(widest->interval));
        widest = wider ? &f : widest;
    }
    return widest;
}

} // namespace

std::string HeadlineSentence(const std::vector<Figure>& figures) {
    int headline = 0;
    int kindCount = 0;
    std::vector<std::string> kinds;
    int wayCount = 0;
    std::vector<std::string> ways;
    for (const Figure& figure : figures) {
        if (!IsHeadline(figure)) {
            continue;
        }
        ++headline;
        const bool wide = !WithinSure(figure);
        if (figure.measure == "kind_ratio") {
            ++kindCount;
            if (wide) {
                kinds.push_back(figure.variant);
            }
        } else {
            ++wayCount;
            if (wide) {
                ways.push_back(figure.variant);
            }
        }
    }
    const int wider = static_cast<int>(kinds.size() + ways.size());
    if (wider == 0) {
        return "All " + std::to_string(headline) + " headline figures within +-2%.";
    }
    std::string text = std::to_string(headline - wider) + " of " + std::to_string(headline) +
                       " headline figures within +-2%";
    const Figure* widest = Widest(figures);
    if (widest != nullptr && widest->interval.sure) {
        text += ", the widest " + NoiseText(widest->interval) + " (" + Named(*widest) + ")";
    }
    text += "; still wider:";
    if (static_cast<int>(kinds.size()) == kindCount && kindCount > 1) {
        text += " the program over the reference for every kind;";
    } else if (!kinds.empty()) {
        text += " the program over the reference for " + Listed(kinds) + ";";
    }
    if (static_cast<int>(ways.size()) == wayCount && wayCount > 1) {
        text += " every way over glCopyTexImage2D;";
    } else if (!ways.empty()) {
        text += " " + Listed(ways) + " over glCopyTexImage2D;";
    }
    text.back() = '.';
    return text;
}

namespace {

// A headline figure's half width after n rounds over what one over the root of n gives from its
// limit over many rounds: few rounds' signed-rank ranks fall on the outermost Walsh averages,
// which reach further. The mean over 20000 modelled runs of normal log ratios at each n from 6;
// beyond 20, about 1 + 1/n.
double FewRoundsWidening(int n) {
    static const double measured[] = {1.549, 1.229, 1.249, 1.211, 1.126, 1.153, 1.139, 1.100,
                                      1.079, 1.082, 1.097, 1.088, 1.065, 1.054, 1.057};
    const int first = 6;
    const int count = static_cast<int>(sizeof measured / sizeof measured[0]);
    if (n >= first && n < first + count) {
        return measured[n - first];
    }
    return n < first ? measured[0] : 1.0 + 1.0 / n;
}

// The spread of a half width from run to run, over its mean, after n rounds: 0.83 / sqrt(n) in
// the same modelled runs.
double WidthSpread(int n) {
    return 0.83 / std::sqrt(static_cast<double>(n));
}

// The mean of the largest of k standard normal draws, k from 1 to 11, and about so beyond.
double LargestOfNormals(int k) {
    static const double mean[] = {0.0,    0.5642, 0.8463, 1.0294, 1.1630, 1.2672,
                                  1.3522, 1.4236, 1.4850, 1.5388, 1.5864};
    return mean[std::min(std::max(k, 1), 11) - 1];
}

// The widest of k headline figures alike after n rounds over one figure's half width from the
// root of n: each one's widening, and the widest of k widths that vary from run to run.
double WidestWidening(int n, int k) {
    return FewRoundsWidening(n) * (1.0 + WidthSpread(n) * LargestOfNormals(k));
}

// The widest headline figure's half width at one round, were every round's as the root of the
// rounds has it, and how many figures are alike enough to be the widest; false without one.
bool WidestAtOne(const std::vector<Figure>& figures, int roundsNow, double* atOne, int* alike) {
    const Figure* widest = Widest(figures);
    if (widest == nullptr || !widest->interval.sure || roundsNow <= 0) {
        return false;
    }
    // The figures that could be the widest by their widths' own variation: those within two of
    // its spreads of it. The widest of several reads wider than their truth, the more so the fewer
    // the rounds; the forecast allows for both, now and at the rounds ahead.
    const double widestPercent = NoisePercent(widest->interval);
    *alike = 0;
    for (const Figure& f : figures) {
        *alike += IsHeadline(f) && f.interval.sure &&
                  NoisePercent(f.interval) * (1.0 + 2.0 * WidthSpread(roundsNow)) >= widestPercent;
    }
    *atOne = widestPercent * std::sqrt(double(roundsNow)) / WidestWidening(roundsNow, *alike);
    return true;
}

} // namespace

double WidestPercentAt(const std::vector<Figure>& figures, int roundsNow, int roundsThen) {
    double atOne = 0.0;
    int alike = 0;
    if (roundsThen <= 0 || !WidestAtOne(figures, roundsNow, &atOne, &alike)) {
        return 0.0;
    }
    return atOne * WidestWidening(roundsThen, alike) / std::sqrt(double(roundsThen));
}

int RoundsToBeSure(const std::vector<Figure>& figures, int roundsNow, int fewestRounds) {
    double atOne = 0.0;
    int alike = 0;
    if (!WidestAtOne(figures, roundsNow, &atOne, &alike)) {
        return 0;
    }
    // Within +-2% after m rounds once atOne WidestWidening(m) / sqrt(m) <= 2, which no m below
    // (atOne / 2)^2 reaches; held to the rounds so far, and below the most any run asks.
    const int most = 1000000;
    int within = static_cast<int>(
        std::min(std::max(std::ceil(atOne * atOne / 4.0 - 1e-9), double(roundsNow)), double(most)));
    while (within < most &&
           atOne * WidestWidening(within, alike) / std::sqrt(double(within)) > surePercent) {
        ++within;
    }
    // One more for the two in a row.
    return std::max(within + 1, fewestRounds);
}

int SecondsToBeSure(const std::vector<Figure>& figures, const RunRecord& run) {
    const int rounds = RoundsToBeSure(figures, run.rounds, run.fewestRounds);
    if (rounds <= 0) {
        return 0;
    }
    const double seconds =
        run.roundSeconds.empty()
            ? run.seconds / run.rounds * rounds
            : run.seconds + SecondsOfRounds(run.roundSeconds, run.rounds, rounds);
    // In whole tens of seconds, upward.
    return static_cast<int>(std::ceil(seconds / 10.0 - 1e-9)) * 10;
}

std::string BudgetAdvice(const std::vector<Figure>& figures, const RunRecord& run) {
    bool allWithin = true;
    for (const Figure& f : figures) {
        allWithin = allWithin && (!IsHeadline(f) || WithinSure(f));
    }
    if ((run.ended != "budget" && run.ended != "rounds") || allWithin ||
        !TooFewSentence(run).empty()) {
        return "";
    }
    std::string text = run.ended == "budget"
                           ? "The time budget ended the rounds first."
                           : "The most rounds asked for (--rounds " +
                                 std::to_string(run.mostRounds) + ") ended them first.";
    const int seconds = SecondsToBeSure(figures, run);
    if (seconds > 0 && seconds <= longestAdvisedSeconds) {
        return text + " From the spread so far, frame_bench --seconds " + std::to_string(seconds) +
               " would get every headline figure within +-2%. Close other programs while it "
               "runs: their load is what widens the figures.";
    }
    if (seconds > longestAdvisedSeconds) {
        text += " From the spread so far, +-2% would take more than " +
                std::to_string(longestAdvisedSeconds / 60) +
                " minutes: this computer is too busy for it.";
    }
    // The frames wait on the processor (the driver's work, and with a driver that draws on the
    // processor all of it), so its other users are what spread the rounds.
    return text + " What widens the figures is other programs using the processor (builds, "
                  "videos, busy browser pages): closing them beats waiting.";
}

std::string TooFewSentence(const RunRecord& run) {
    if (SignedRankLowerRank(static_cast<size_t>(std::max(run.rounds, 0))) > 0) {
        return "";
    }
    return "This run had " + std::to_string(run.rounds) + (run.rounds == 1 ? " round" : " rounds") +
           ": too few rounds to judge; a default run gives intervals.";
}
