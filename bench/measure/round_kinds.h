// The two kinds of round of the frame benchmark: those that also draw the variants drawn every
// other round, and the shorter ones that do not. Apart from the round's plan, which needs the
// GL, so that the stop rule knows a round's kind natively too.
#pragma once

// Whether the round (from 0) draws the variants drawn every other round: the first and every odd
// one, so that the floor of ten rounds gives them six, enough for an interval.
inline bool DrawsEveryOtherRound(int round) {
    return round == 0 || round % 2 == 1;
}
