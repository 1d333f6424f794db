// The frame benchmark's rounds: every planned block of every variant at every edge, each after
// one untimed frame that settles the context switch, a warm-up round thrown away, and the
// rounds drawn until the stop rule ends them; the frames, the allocations and the failures each
// block brings go into the results.
#pragma once

#include "bench/measure/plain_reference.h"
#include "bench/measure/results.h"
#include "bench/measure/round_plan.h"
#include "bench/report/run_progress.h"
#include "bench/run/run_options.h"
#include "bench/support/window_placement.h"

struct Bench {
    RunOptions options;
    PlainReference plain;
    Results results;
    WindowPlacement window;
    RunProgress progress;
    bool stopped = false;
    Series warmUpFrames; // where the warm-up's frames go, each block's over the last's

    // Before any timing: every way the reference's context offers must give glCopyTexImage2D's
    // texels on this card, or it fails.
    void CheckWays();
    // The warm-up round, then the rounds until the stop rule ends them or a window is closed;
    // the run's record (rounds, seconds, why it ended) goes into the results.
    void MeasureFrames();

    // The steps of a round (bench/run/run_rounds.cpp says what each does).
    void WarmUp(const int* order);
    void DrawRound(const PlannedBlock* blocks, int planned, const int* order, int round, bool kept);
    void Block(const PlannedBlock& block, int edgeIndex, int round, bool kept);
    double Frame(Variant variant, int edge);
    Series& SeriesOf(const PlannedBlock& block, int edgeIndex);
    void MakeRoom(Series* into) const;
    void EndBlock(Variant variant, int edge);
};
