// Progress lines and window title of the frame benchmark's rounds.
#include "bench/report/run_progress.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "bench/support/bench_console.h"
#include "bench/report/intervals.h"
#include "bench/report/rounds_left.h"

namespace {

double NowSeconds() {
    LARGE_INTEGER frequency;
    LARGE_INTEGER count;
    QueryPerformanceFrequency(&frequency);
    QueryPerformanceCounter(&count);
    return static_cast<double>(count.QuadPart) / static_cast<double>(frequency.QuadPart);
}

// "m:ss".
std::string Clock(double seconds) {
    const long whole = std::lround(seconds);
    char text[32];
    snprintf(text, sizeof text, "%ld:%02ld", whole / 60, whole % 60);
    return text;
}

} // namespace

std::string ChildRunTitle(bool startUp, int run, int runs) {
    return std::string("frame_bench: ") + (startUp ? "start-up" : "rebuild") + " runs, " +
           std::to_string(run) + " of " + std::to_string(runs);
}

void RunProgress::Start(const StopLimits& runLimits, int frames, int edgeCount, bool warmUp,
                        HWND titled) {
    limits = runLimits;
    window = titled;
    RoundsStart();
    const int most = limits.mostRounds;
    char text[1024]; // the longer sentence is over 500 characters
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
    const double elapsed = Elapsed();
    const std::string left =
        Clock(RoundsLeftSeconds(limits, roundSeconds, decision.reason)) + " left";
    // A run too short for any interval has no figure to call wide.
    const bool noIntervals = SignedRankLowerRank(static_cast<size_t>(limits.mostRounds)) == 0;
    const std::string wider = noIntervals
                                  ? std::string("too few rounds for intervals")
                                  : std::to_string(decision.wider) + " of " +
                                        std::to_string(decision.headline) + " wider than +-2%";
    if (decision.reason == StopReason::GoOn) {
        printf("  round %3d done, %s so far, about %s; %s\n", done, Clock(elapsed).c_str(),
               left.c_str(), wider.c_str());
    } else {
        printf("  round %3d done, %s so far; %s\n", done, Clock(elapsed).c_str(), wider.c_str());
    }
    switch (decision.reason) {
    case StopReason::GoOn: {
        const std::string title =
            "frame_bench: round " + std::to_string(done + 1) + "; " + wider + ", about " + left;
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
    fflush(stdout);
}

void RunProgress::ChildrenStart(int rebuildRuns, int startUpRuns) const {
    PrintWrapped(stdout, "Then " + std::to_string(rebuildRuns) + " rebuild runs and " +
                             std::to_string(startUpRuns) +
                             " start-up runs, half of the program and half of the reference "
                             "in turns, each a process with a window of its own, whose title "
                             "counts them.");
    fflush(stdout);
}

void RunProgress::Title(const char* text) {
    if (window != nullptr) {
        SetWindowTextA(window, text);
    }
}
