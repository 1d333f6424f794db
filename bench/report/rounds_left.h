// About how long the frame benchmark's rounds have left, as the progress lines say it.
#pragma once

#include "bench/report/stop_rule.h"

// The seconds the rounds have left after done rounds that took elapsed seconds: every round
// draws the same frames, so they give the pace, and the rounds go on to the most rounds, or
// while the next would end within the budget, as DecideStop ends them. 0 once reason ends
// them. Figures that all get within +-2% may end them sooner, so it is an estimate, not a
// bound.
double RoundsLeftSeconds(const StopLimits& limits, int done, double elapsed, StopReason reason);
