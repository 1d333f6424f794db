// A line after each round of the frame benchmark, with about how long the rounds have left, so
// that a run of minutes is never silent; the same in the benchmark's window title, where the
// user looks while the window covers the console, and the start-up and rebuild runs counted in
// their windows' titles after the rounds. One short line each, readable in a console and in a
// file the output is redirected to.
#pragma once

#include <string>
#include <vector>

#include "bench/stop/stop_rule.h"
#include "common/platform.h"

// The title of the window of the start-up or rebuild run of the given number (from 1) of runs:
// "frame_bench: start-up runs, 3 of 10".
std::string ChildRunTitle(bool startUp, int run, int runs);

class RunProgress {
  public:
    // For rounds within the limits, each of a block of frames per variant at every one of
    // edgeCount edges: says what is coming, and that the time budget is short where it may end
    // the rounds before an interval, and shows the warm-up round or the first round in the
    // title of window (none when null).
    void Start(const StopLimits& limits, int frames, int edgeCount, bool warmUp, HWND window);
    // Starts the clock of the timed rounds, after the warm-up: the budget is theirs.
    void RoundsStart();
    // Seconds since RoundsStart.
    double Elapsed() const;
    // Reports that the timed rounds that took roundSeconds were measured, how many headline
    // figures are still wider than +-2%, about how long the rounds have left (ForecastSeconds,
    // and the most, RoundsLeftSeconds), and why the rounds end if they do; after the first, the
    // budgets that give an interval and a sure end at its pace, where the budget is short; once,
    // where the limits will end the rounds before +-2%, what they will reach (LimitsFirstText).
    void RoundDone(const std::vector<double>& roundSeconds, const StopDecision& decision);
    // Says that the given numbers of rebuild and start-up runs follow.
    void ChildrenStart(int rebuildRuns, int startUpRuns) const;
    // Sets the window's title.
    void Title(const char* text);

  private:
    StopLimits limits;
    HWND window = nullptr;
    double startSeconds = 0.0;
    bool shortBudget = false;     // the opening lines said the budget may be short
    bool limitsFirstSaid = false; // a round's line said the limits end the rounds before +-2%
};

// The line of a round on how long the rounds have left: "about 1:10 left (at most 3:40)", or
// "at most 3:40 left" without a forecast (forecast below 0).
std::string LeftText(double forecast, double most);

// The opening warning of a time budget that may end the rounds before an interval, for blocks of
// frames; empty when the budget is long enough.
std::string ShortBudgetText(const StopLimits& limits, int frames);
// After the first round (roundSeconds holds it), the budgets that give an interval and a sure end
// at its pace where the budget is short of the sure end's; where it is not but the opening lines
// warned, that it has room; empty otherwise.
std::string FirstPaceText(const StopLimits& limits, const std::vector<double>& roundSeconds,
                          bool warned);
