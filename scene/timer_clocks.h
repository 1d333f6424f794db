// The clocks the interval timer reads, replaceable so that a test can take the performance
// counter away or step it by hand; each defaults to the real call of its name.
#pragma once

#include "common/platform.h"

struct TimerClocksRecord {
    BOOL(WINAPI* queryFrequency)(LARGE_INTEGER* ticksPerSecond); // zero: no counter
    BOOL(WINAPI* queryCounter)(LARGE_INTEGER* count);
    DWORD(WINAPI* millisecondClock)();
};

extern TimerClocksRecord timerClocks;
