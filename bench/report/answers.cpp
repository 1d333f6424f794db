/*
 * Turns measured figures into sentences about which way of copying is fastest. FastestWays picks
 * the way with the highest median frame rate and adds those the verdict rule can't place below it;
 * FastestWaySentence words that result and sets each named way against ways[0], the program's own.
 * Missing figures are passed over rather than treated as zero.
 */
#include "bench/report/answers.h"

#include <cstdio>

namespace {

std::string Fixed(double value, int decimals) {
    char text[64];
    snprintf(text, sizeof text, "%.*f", decimals, value);
    return text;
}

} // namespace

std::string WithInterval(const Interval& interval, int decimals) {
    if (!interval.sure) {
        return Fixed(interval.median, decimals) + " (too few rounds for an interval)";
    }
    // A dash between the ends reads as a minus before a negative one.
    const char* to = interval.low < 0.0 ? " to " : "-";
    return Fixed(interval.median, decimals) + " [" + Fixed(interval.low, decimals) + to +
           Fixed(interval.high, decimals) + "]";
}

std::vector<size_t> FastestWays(const std::vector<Figure>& figures,
                                const std::vector<WayWords>& ways, int edge) {
    std::vector<const Figure*> fps;
    // ways.size() stands for no best yet, and still does after the loop if no way has a figure at
    // this edge.
    size_t best = ways.size();
    for (size_t w = 0; w < ways.size(); ++w) {
        fps.push_back(FindFigure(figures, "fps", ways[w].variant, edge));
        // The strict comparison keeps the earlier way when two medians are equal.
        if (fps[w] != nullptr &&
            (best == ways.size() || fps[w]->interval.median > fps[best]->interval.median)) {
            best = w;
        }
    }
    std::vector<size_t> tied;
    if (best == ways.size()) {
        return tied;
    }
    tied.push_back(best);
    for (size_t w = 0; w < ways.size(); ++w) {
        // The ratio pairs the two ways' rounds instead of comparing medians. Every verdict but
        // Lower counts as a tie, so a way that can't be told apart from the best stays in.
        if (w != best && fps[w] != nullptr &&
            Judge(PairedRatio(fps[w]->rounds, fps[best]->rounds)) != Verdict::Lower) {
            tied.push_back(w);
        }
    }
    return tied;
}

std::string FastestWaySentence(const std::vector<Figure>& figures,
                               const std::vector<WayWords>& ways, int edge, const char* plusMinus) {
    const std::vector<size_t> tied = FastestWays(figures, ways, edge);
    const std::string at = "At the program's default texture edge of " + std::to_string(edge);
    if (tied.empty()) {
        return at + ", no way of copying was measured.";
    }
    const Figure* own = FindFigure(figures, "fps", ways[0].variant, edge);
    std::string names;
    for (size_t i = 0; i < tied.size(); ++i) {
        // Three tied ways read "A, B and C", two read "A and B".
        names += (i == 0 ? "" : i + 1 == tied.size() ? " and " : ", ") + ways[tied[i]].variant;
    }
    std::string sentence = at + ", ";
    // Here own can't be null: way 0 is in tied only if the same lookup found its figure.
    if (tied.size() == 1 && tied[0] == 0) {
        return sentence + "the program's own way, glCopyTexImage2D, was the fastest on this " +
               "machine beyond this run's noise: " + WithInterval(own->interval, 0) +
               " frames a second.";
    }
    if (tied.size() == 1) {
        sentence += "the fastest way on this machine was " + ways[tied[0]].variant + ", " +
                    ways[tied[0]].how;
    } else {
        sentence += "the ways tied for fastest, the same within this run's noise, were " + names;
    }
    if (own == nullptr) {
        return sentence + "; glCopyTexImage2D, the program's way, was not timed.";
    }
    const std::string ownFps = WithInterval(own->interval, 0);
    sentence += ". Against glCopyTexImage2D (" + ownFps + " frames a second), the program's way:";
    for (const size_t w : tied) {
        if (w == 0) {
            sentence += " glCopyTexImage2D itself;";
            continue;
        }
        const Figure* ratio = FindFigure(figures, "way_fps_ratio", ways[w].variant, edge);
        // A way without a ratio is still named among the tied, but gets no clause of its own.
        if (ratio == nullptr) {
            continue;
        }
        const Verdict verdict = Judge(ratio->interval);
        sentence += " " + ways[w].variant + " ";
        if (verdict == Verdict::Higher) {
            sentence += "faster by " + WithInterval(ratio->interval, 2);
        } else if (verdict == Verdict::Lower) {
            sentence += "slower, " + WithInterval(ratio->interval, 2) + " times its rate";
        } else if (verdict == Verdict::Same) {
            sentence +=
                "the same within this run's noise (" + NoiseText(ratio->interval, plusMinus) + ")";
        } else {
            sentence += WithInterval(ratio->interval, 2) + " times its rate";
        }
        sentence += ";";
    }
    // Each clause ends in a semicolon, and the last one becomes the full stop. If no clause was
    // added, the colon after "the program's way" is replaced instead.
    sentence.back() = '.';
    return sentence;
}
