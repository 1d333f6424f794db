// Stands in for the performance counter while it lives: a frequency of its own and a count that
// steps by a fixed number of ticks at every reading, so that every interval a timer measures is
// known in advance. An optional hook sees each reading first.
#pragma once

#include <cstdint>

#include "scene/timer_clocks.h"

class SteppedCounter {
  public:
    SteppedCounter(int64_t ticksPerSecond, int64_t ticksPerReading) : saved(timerClocks) {
        frequency = ticksPerSecond;
        step = ticksPerReading;
        count = 1000000;
        onReading = nullptr;
        timerClocks.queryFrequency = Frequency;
        timerClocks.queryCounter = Counter;
    }
    ~SteppedCounter() {
        timerClocks = saved;
        onReading = nullptr;
    }
    SteppedCounter(const SteppedCounter&) = delete;
    SteppedCounter& operator=(const SteppedCounter&) = delete;

    static inline void (*onReading)() = nullptr;

  private:
    static BOOL WINAPI Frequency(LARGE_INTEGER* ticksPerSecond) {
        ticksPerSecond->QuadPart = frequency;
        return TRUE;
    }
    static BOOL WINAPI Counter(LARGE_INTEGER* value) {
        if (onReading != nullptr) {
            onReading();
        }
        value->QuadPart = count;
        count += step;
        return TRUE;
    }
    static inline int64_t frequency = 0;
    static inline int64_t step = 0;
    static inline int64_t count = 0;
    TimerClocksRecord saved;
};
