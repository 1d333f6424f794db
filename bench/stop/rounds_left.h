// About how long the frame benchmark's rounds have left, as the progress lines say it: a forecast
// from the spread so far and the stop rule, and the most they may take.
#pragma once

#include <string>
#include <vector>

#include "bench/stop/stop_rule.h"

// The seconds the rounds have left after the timed rounds that took roundSeconds: each round
// ahead takes the pace of the rounds so far of its kind (RoundSecondsAhead), and they go on to
// the most rounds, or while the next would end within the budget, as DecideStop ends them. 0
// once reason ends them. Figures that all get within +-2% may end them sooner, so it is an
// estimate, not a bound.
double RoundsLeftSeconds(const StopLimits& limits, const std::vector<double>& roundSeconds,
                         StopReason reason);

// The seconds the rounds are forecast to have left: those up to the round after which the rule
// would end sure (decision.roundsToBeSure), at the pace of RoundSecondsAhead, but never past
// RoundsLeftSeconds. Below 0 while no forecast can be made (a headline figure has no interval
// yet); 0 once decision.reason ends the rounds.
double ForecastSeconds(const StopLimits& limits, const std::vector<double>& roundSeconds,
                       const StopDecision& decision);

// The fewest seconds of budget that give rounds rounds at the pace of roundSeconds, in whole tens
// upward: the budget lets a round start only when it would end within it.
int BudgetForRounds(const std::vector<double>& roundSeconds, int rounds);

// Where the rule would end sure only after the rounds the limits allow (decision.roundsToBeSure
// beyond decision.roundsAllowed): which limit ends the rounds first and what the widest headline
// figure will reach by then at the pace and spread so far, with the rounds +-2% needs; empty
// otherwise, and while there is no forecast.
std::string LimitsFirstText(const StopLimits& limits, const StopDecision& decision);
