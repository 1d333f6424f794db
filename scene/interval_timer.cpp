/*
 * Settles on one clock in the constructor and measures later intervals on that same clock. Both
 * modes keep a start reading and a seconds-per-tick factor, so Elapsed only subtracts and scales.
 * Elapsed leaves the start where it was; after construction, Restart alone moves it.
 */
#include "scene/interval_timer.h"

#include "common/platform.h"

#include <mmsystem.h>

#include "scene/timer_clocks.h"

TimerClocksRecord timerClocks = {QueryPerformanceFrequency, QueryPerformanceCounter, timeGetTime};

static int64_t ReadCounter() {
    LARGE_INTEGER count;
    timerClocks.queryCounter(&count);
    return count.QuadPart;
}

IntervalTimer::IntervalTimer() : startMillis(0), startCount(0) {
    LARGE_INTEGER ticksPerSecond;
    if (timerClocks.queryFrequency(&ticksPerSecond) != 0) {
        frequency = ticksPerSecond.QuadPart;
        startCount = ReadCounter();
        usesCounter = true;
        // Divided in double and rounded once to float: 10,000,000 ticks per second give about
        // 1e-7.
        secondsPerTick = static_cast<float>(1.0 / static_cast<double>(frequency));
    } else {
        usesCounter = false;
        startMillis = timerClocks.millisecondClock();
        frequency = 1000;
        secondsPerTick = 0.001f;
    }
}

float IntervalTimer::Elapsed() {
    if (usesCounter) {
        return CounterSeconds(startCount, ReadCounter(), secondsPerTick);
    }
    return MillisecondSeconds(startMillis, timerClocks.millisecondClock(), secondsPerTick);
}

void IntervalTimer::Restart() {
    if (usesCounter) {
        startCount = ReadCounter();
    } else {
        startMillis = timerClocks.millisecondClock();
    }
}
