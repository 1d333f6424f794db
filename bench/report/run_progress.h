// A line after each round of the frame benchmark, with the time the rest will take, so that a
// run of minutes is never silent; the same in the benchmark's window title, where the user
// looks while the window covers the console. One short line each, readable in a console and in
// a file the output is redirected to.
#pragma once

#include "bench/report/stop_rule.h"
#include "common/platform.h"

class RunProgress {
  public:
    // Starts the clock for rounds within the limits, each of a block of frames per variant at
    // every one of edgeCount edges, says what is coming, and shows the first round in the
    // title of window (none when null).
    void Start(const StopLimits& limits, int frames, int edgeCount, HWND window);
    // Seconds since Start.
    double Elapsed() const;
    // Reports that the round of the given index was measured, how many headline figures are
    // still wider than +-2%, and why the rounds end if they do.
    void RoundDone(int round, const StopDecision& decision);

  private:
    void Title(const char* text);
    StopLimits limits;
    HWND window = nullptr;
    double startSeconds = 0.0;
};
