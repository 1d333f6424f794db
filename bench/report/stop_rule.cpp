// The frame benchmark's rule for ending its rounds, and the words on its headline figures.
#include "bench/report/stop_rule.h"

#include <algorithm>

// The edge is not looked at, so a way counts once for every edge it has a figure at.
bool IsHeadline(const Figure& figure) {
    return figure.measure == "kind_ratio" || figure.measure == "way_fps_ratio";
}

// Width alone is not enough: an interval not marked sure counts as wider however narrow it is.
// Exactly surePercent still passes.
bool WithinSure(const Figure& figure) {
    return figure.interval.sure && NoisePercent(figure.interval) <= surePercent;
}

StopDecision DecideStop(const std::vector<Figure>& figures, int roundsDone, double elapsedSeconds,
                        const StopLimits& limits) {
    StopDecision decision;
    // Counted before any reason is chosen, since RunProgress prints both numbers whether the run
    // ends or not.
    for (const Figure& figure : figures) {
        if (IsHeadline(figure)) {
            ++decision.headline;
            decision.wider += WithinSure(figure) ? 0 : 1;
        }
    }
    // Every round draws the same frames, so the rounds so far give the next one's length.
    const double nextEnds = roundsDone > 0 ? elapsedSeconds * (roundsDone + 1) / roundsDone : 0.0;
    // The order decides which reason is reported when several hold: the cap first, then narrow
    // intervals, then the budget. If none holds, the reason stays GoOn.
    if (roundsDone >= limits.mostRounds) {
        decision.reason = StopReason::Rounds;
    } else if (roundsDone >= std::min(limits.fewestRounds, limits.mostRounds) &&
               decision.headline > 0 && decision.wider == 0) {
        // At least one headline figure is required, because with none the count of wider ones is
        // zero as well and the run would pass as sure.
        decision.reason = StopReason::Sure;
    } else if (nextEnds > limits.seconds) {
        // After 5 rounds in 280 seconds the sixth would end at 336, past the default 330. Before
        // the first round the forecast is 0, so a positive budget cannot stop the run.
        decision.reason = StopReason::Budget;
    }
    return decision;
}

namespace {

// "a, b and c".
std::string Listed(const std::vector<std::string>& words) {
    std::string text;
    for (size_t i = 0; i < words.size(); ++i) {
        // The last word is tested after the first, so a single word gets no separator and two are
        // joined by "and" alone.
        text += (i == 0 ? "" : i + 1 == words.size() ? " and " : ", ") + words[i];
    }
    return text;
}

} // namespace

// Sorts the headline figures into kinds and ways, then adds one clause for each group that has
// wide figures, shortening to "every" where a whole group is wide.
std::string HeadlineSentence(const std::vector<Figure>& figures) {
    int headline = 0;
    int kindCount = 0;
    std::vector<std::string> kinds;
    struct Way {
        std::string name;
        int edges = 0;                 // its headline figures
        std::vector<std::string> wide; // the edges where it is wider, in the figures' order
    };
    std::vector<Way> ways;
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
            continue;
        }
        // Only the latest way is compared, so a way's figures must stand next to each other in the
        // list; otherwise it would be named in two clauses.
        if (ways.empty() || ways.back().name != figure.variant) {
            ways.push_back({figure.variant, 0, {}});
        }
        ++ways.back().edges;
        if (wide) {
            ways.back().wide.push_back(std::to_string(figure.edge));
        }
    }
    // Each wide figure left exactly one entry, a kind's name or a way's edge, so the sizes of
    // these lists add up to the count.
    int wider = static_cast<int>(kinds.size());
    for (const Way& way : ways) {
        wider += static_cast<int>(way.wide.size());
    }
    if (wider == 0) {
        return "All " + std::to_string(headline) + " headline figures within +-2%.";
    }
    std::string text = std::to_string(headline - wider) + " of " + std::to_string(headline) +
                       " headline figures within +-2%; still wider:";
    // A lone kind is named rather than called "every kind"; the test on the count also keeps the
    // clause out when there are no kinds at all.
    if (static_cast<int>(kinds.size()) == kindCount && kindCount > 1) {
        text += " the program over the reference for every kind;";
    } else if (!kinds.empty()) {
        text += " the program over the reference for " + Listed(kinds) + ";";
    }
    // Holds only if there are two ways or more and each is wide at all of its own edges; one
    // narrow figure brings back the clauses per way.
    bool everyWayEverywhere = ways.size() > 1;
    for (const Way& way : ways) {
        everyWayEverywhere =
            everyWayEverywhere && way.wide.size() == static_cast<size_t>(way.edges);
    }
    if (everyWayEverywhere) {
        text += " every way over glCopyTexImage2D at every edge;";
    }
    for (const Way& way : ways) {
        const size_t n = way.wide.size();
        if (n > 0 && !everyWayEverywhere) {
            text += " " + way.name + " over glCopyTexImage2D at " +
                    (n == static_cast<size_t>(way.edges)
                         ? std::string("every edge")
                         : (n == 1 ? "edge " : "edges ") + Listed(way.wide)) +
                    ";";
        }
    }
    // Each clause ends in a semicolon and at least one was added, as wider is above zero here, so
    // this turns the last semicolon into the full stop.
    text.back() = '.';
    return text;
}
