// Progress lines and window title of the frame benchmark's rounds.
#include "bench/report/run_progress.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "bench/support/bench_console.h"
#include "bench/figures/intervals.h"
#include "bench/stop/rounds_left.h"

namespace {

// Tells the user, on the console and in the window title, how far the timed rounds have come and
// how long they may still take. Start keeps the limits, the window and whether it warned of a
// short budget, and RoundDone relies on all three, so Start has to come first. RoundsStart resets
// the clock that Elapsed reads, and RoundDone then prints the line of each round, the reason for
// an end and any advice on the budget. The free functions only build the texts.
double NowSeconds() {
    LARGE_INTEGER frequency;
    LARGE_INTEGER count;
    QueryPerformanceFrequency(&frequency);
    QueryPerformanceCounter(&count);
    // Both counts become doubles before the division; dividing them as integers would lose the
    // fraction of a second.
    return static_cast<double>(count.QuadPart) / static_cast<double>(frequency.QuadPart);
}

// "m:ss".
std::string Clock(double seconds) {
    // Rounding to whole seconds before the split keeps the seconds below 60: 59.6 s gives 1:00,
    // not 0:60. Minutes aren't folded into hours, so 3700 s reads 61:40.
    const long whole = std::lround(seconds);
    char text[32];
    snprintf(text, sizeof text, "%ld:%02ld", whole / 60, whole % 60);
    return text;
}

// A round of 5 frames a block took about 3 s on a quiet computer of 15 cores; a budget under
// twice the sure end's floor of rounds at that pace may well end before it on another.
constexpr double quietSecondsPerFrame = 0.6;

// The fewest rounds that give a 95% interval.
int IntervalRounds() {
    size_t rounds = 1;
    // A rank of 0 means that so few rounds give no interval, so the first count with another rank
    // is the fewest.
    while (SignedRankLowerRank(rounds) == 0) {
        ++rounds;
    }
    return static_cast<int>(rounds);
}

} // namespace

std::string LeftText(double forecast, double most) {
    // ForecastSeconds returns -1 when it has no forecast; the upper bound is then all there is to
    // say.
    if (forecast < 0.0) {
        return "at most " + Clock(most) + " left";
    }
    return "about " + Clock(forecast) + " left (at most " + Clock(most) + ")";
}

std::string ShortBudgetText(const StopLimits& limits, int frames) {
    // With fewestRounds 10 and 5 frames the threshold is 2 * 10 * 0.6 * 5 = 60 s: a budget of 60
    // passes silently, one of 59 is warned about.
    if (limits.seconds >= 2.0 * limits.fewestRounds * quietSecondsPerFrame * frames) {
        return "";
    }
    char text[512];
    snprintf(text, sizeof text,
             "--seconds %.0f may be too short: an interval needs %d rounds and a sure end %d, "
             "and a round of %d frames a block takes about %.0f s on a quiet computer of 15 "
             "cores, longer on a busy or slower one. After the first round a line says what "
             "this computer needs.",
             limits.seconds, IntervalRounds(), limits.fewestRounds, frames,
             quietSecondsPerFrame * frames);
    return text;
}

std::string FirstPaceText(const StopLimits& limits, const std::vector<double>& roundSeconds,
                          bool warned) {
    if (roundSeconds.empty()) {
        return "";
    }
    // The need is rounded up to whole tens before the comparison, so a budget of 55 s is called
    // short where the rounds need 52 s, since 60 is what gets suggested.
    const int sure = BudgetForRounds(roundSeconds, limits.fewestRounds);
    char text[512];
    if (limits.seconds < sure) {
        snprintf(text, sizeof text,
                 "At the first round's pace (%.1f s), intervals need about --seconds %d on this "
                 "computer, and a sure end --seconds %d at least.",
                 roundSeconds.front(), BudgetForRounds(roundSeconds, IntervalRounds()), sure);
        return text;
    }
    // Room is confirmed only to settle the opening warning; without one there is nothing to take
    // back.
    if (!warned) {
        return "";
    }
    snprintf(text, sizeof text,
             "At the first round's pace (%.1f s), --seconds %.0f has room for the %d rounds a "
             "sure end needs at least.",
             roundSeconds.front(), limits.seconds, limits.fewestRounds);
    return text;
}

std::string ChildRunTitle(bool startUp, int run, int runs) {
    return std::string("frame_bench: ") + (startUp ? "start-up" : "rebuild") + " runs, " +
           std::to_string(run) + " of " + std::to_string(runs);
}

void RunProgress::Start(const StopLimits& runLimits, int frames, int edgeCount, bool warmUp,
                        HWND titled) {
    limits = runLimits;
    window = titled;
    // Gives Elapsed a starting point at once. After a warm-up RoundsStart must be called again, or
    // the untimed round would count as time spent.
    RoundsStart();
    const int most = limits.mostRounds;
    char text[1024]; // the longer sentence is over 500 characters
    // True when mostRounds is no larger than fewestRounds, as with 8 and 10: the text then names a
    // fixed number of rounds instead of the conditions for an earlier end.
    if (std::min(limits.fewestRounds, most) == most) {
        snprintf(text, sizeof text,
                 "Measuring %d round%s, each of %d frames per variant at every one of the %d "
                 "texture edges%s, a line after each round; the start-up runs follow. The "
                 "window's title shows the progress too.",
                 most, most == 1 ? "" : "s", frames, edgeCount,
                 warmUp ? ", after one such round drawn untimed to warm up" : "");
    } else {
        snprintf(text, sizeof text,
                 "Measuring rounds of %d frames per variant at every one of the %d texture "
                 "edges, after one such round drawn untimed to warm up, until every headline "
                 "figure (the program over the reference for each "
                 "kind, each way over glCopyTexImage2D, each over the edges) is within +-%.0f%% "
                 "on two rounds in a row, after %d rounds at least, and for at most %d rounds or "
                 "%s; a line after each round with about how long the rounds have left and how "
                 "many figures are still wider; the start-up runs follow. The window's title "
                 "shows the progress too.",
                 frames, edgeCount, surePercent, limits.fewestRounds, most,
                 Clock(limits.seconds).c_str());
    }
    PrintWrapped(stdout, text);
    const std::string warning = ShortBudgetText(limits, frames);
    // Kept for RoundDone, which hands it to FirstPaceText after the first round.
    shortBudget = !warning.empty();
    if (shortBudget) {
        PrintWrapped(stdout, warning);
    }
    // Output redirected to a file is buffered in blocks; without the flush these lines could stay
    // unseen while the rounds run.
    fflush(stdout);
    Title(warmUp ? "frame_bench: warming up" : "frame_bench: round 1");
}

void RunProgress::RoundsStart() {
    startSeconds = NowSeconds();
}

double RunProgress::Elapsed() const {
    return NowSeconds() - startSeconds;
}

void RunProgress::RoundDone(const std::vector<double>& roundSeconds, const StopDecision& decision) {
    const int done = static_cast<int>(roundSeconds.size());
    // This is clock time since RoundsStart, while the time left is worked out from roundSeconds,
    // so the two needn't add up to the budget exactly.
    const double elapsed = Elapsed();
    const std::string left = LeftText(ForecastSeconds(limits, roundSeconds, decision),
                                      RoundsLeftSeconds(limits, roundSeconds, decision.reason));
    // A run too short for any interval has no figure to call wide.
    const bool noIntervals = SignedRankLowerRank(static_cast<size_t>(limits.mostRounds)) == 0;
    // Both the console line and the title use this text, so they agree on how many figures are
    // still wide.
    const std::string wider = noIntervals
                                  ? std::string("too few rounds for intervals")
                                  : std::to_string(decision.wider) + " of " +
                                        std::to_string(decision.headline) + " wider than +-2%";
    char head[64];
    snprintf(head, sizeof head, "  round %3d done, %s so far", done, Clock(elapsed).c_str());
    // A forecast with its bound outgrows a console line: the rest goes on the next, indented.
    PrintWrapped(stdout,
                 std::string(head) +
                     (decision.reason == StopReason::GoOn ? ", " + left + "; " : "; ") + wider,
                 4);
    // Only GoOn changes the title, as another round follows; the other reasons print why the
    // rounds end and leave the title as it was.
    switch (decision.reason) {
    case StopReason::GoOn: {
        // The title names the round about to run, one past the number done: after round 3 it says
        // round 4.
        const std::string title =
            "frame_bench: round " + std::to_string(done + 1) + "; " + wider + ", " + left;
        Title(title.c_str());
        break;
    }
    case StopReason::Sure:
        printf("The rounds end: every headline figure is within +-2%%.\n");
        break;
    case StopReason::Rounds:
        printf("The rounds end: %d round%s, as many as were asked for.\n", done,
               done == 1 ? "" : "s");
        break;
    case StopReason::Budget:
        printf("The rounds end: another would go past the time budget of %s.\n",
               Clock(limits.seconds).c_str());
        break;
    }
    const std::string limitsFirst = LimitsFirstText(limits, decision);
    // The flag is set only once a text has been printed, so a round with nothing to say doesn't
    // use up the single notice, and a later round can still give it.
    if (!limitsFirstSaid && !limitsFirst.empty()) {
        PrintWrapped(stdout, limitsFirst);
        limitsFirstSaid = true;
    }
    // The advice rests on the first round's pace alone, so it is given when roundSeconds holds
    // exactly one entry and not repeated.
    if (done == 1) {
        const std::string pace = FirstPaceText(limits, roundSeconds, shortBudget);
        if (!pace.empty()) {
            PrintWrapped(stdout, pace);
        }
    }
    fflush(stdout);
}

// Leaves this window's title alone, since the runs show their count in windows of their own, in
// the form ChildRunTitle builds.
void RunProgress::ChildrenStart(int rebuildRuns, int startUpRuns) const {
    PrintWrapped(stdout, "Then " + std::to_string(rebuildRuns) + " rebuild runs and " +
                             std::to_string(startUpRuns) +
                             " start-up runs, half of the program and half of the reference "
                             "in turns, each a process with a window of its own, whose title "
                             "counts them.");
    fflush(stdout);
}

void RunProgress::Title(const char* text) {
    // Start accepts a null window; progress then goes to the console only.
    if (window != nullptr) {
        SetWindowTextA(window, text);
    }
}
