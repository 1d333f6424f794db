// A line after each round of the frame benchmark, with the time the rest will take, so that a
// run of minutes is never silent; the same in the benchmark's window title, where the user
// looks while the window covers the console. One short line each, readable in a console and in
// a file the output is redirected to.
#pragma once

#include "common/platform.h"

class RunProgress {
  public:
    // Starts the clock for a run of the given rounds, each of a block of frames per variant at
    // every one of edgeCount edges, says what is coming, and shows the first round in the
    // title of window (none when null).
    void Start(int roundCount, int frames, int edgeCount, HWND window);
    // Reports that the round of the given index was measured.
    void RoundDone(int round);

  private:
    void Title(const char* text);
    int rounds = 0;
    HWND window = nullptr;
    double startSeconds = 0.0;
};
