// A stopwatch in seconds on the performance counter, or on the millisecond clock where there is
// no counter.
#pragma once

#include <cstdint>

class IntervalTimer {
  public:
    // Chooses the mode and starts measuring.
    IntervalTimer();
    // Seconds since construction or the last Restart.
    float Elapsed();
    void Restart();

    int64_t frequency;    // ticks per second; 1000 on the millisecond clock
    float secondsPerTick; // 1 / frequency
    uint32_t startMillis; // millisecond clock at the start, fallback mode
    bool usesCounter;
    int64_t startCount; // counter at the start, counter mode
};

// Seconds between two counter readings; the product in double precision.
inline float CounterSeconds(int64_t startCount, int64_t nowCount, float secondsPerTick) {
    return static_cast<float>(static_cast<double>(nowCount - startCount) * secondsPerTick);
}

// Seconds between two millisecond-clock readings: the unsigned subtraction stays right across
// the clock's wrap at 2^32.
inline float MillisecondSeconds(uint32_t startMillis, uint32_t nowMillis, float secondsPerTick) {
    const uint32_t milliseconds = nowMillis - startMillis;
    return static_cast<float>(static_cast<double>(milliseconds) * secondsPerTick);
}
