/*
 * Decides whether frames were held back by the display, once from the swap intervals read back and
 * once from the frame times, which are tested against whole periods of a refresh rate that must be
 * above zero, as CapRefreshHz ensures.
 */
#include "bench/measure/display_wait.h"

#include <cmath>

bool DisplayWaitOff(const DisplayWait& w) {
    // An interval that could not be read is -1 and so counts as not turned off.
    return w.interval[0] == 0 && w.interval[1] == 0;
}

int CapRefreshHz(const DisplayWait& w) {
    return w.refreshHz > 0 ? w.refreshHz : 60;
}

std::string DisplayWaitWords(const DisplayWait& w) {
    if (DisplayWaitOff(w)) {
        return "no (swap interval 0)";
    }
    const std::string rate =
        w.refreshHz > 0 ? std::to_string(w.refreshHz) + " Hz" : "the display's refresh rate";
    return "could not be turned off: the figures may be capped at " + rate;
}

bool NearWholePeriods(double frameMs, int refreshHz) {
    const double periodMs = 1000.0 / refreshHz;
    // At 60 Hz a period is 16.67 ms. A frame of 33 ms rounds to 2 periods and is 0.33 ms off where
    // 1 ms is allowed, so it passes; 20 ms rounds to 1 and is 3.33 ms off where 0.5 ms is allowed.
    // Less than half a period rounds to 0 and fails.
    const double periods = std::round(frameMs / periodMs);
    return periods >= 1.0 && std::fabs(frameMs - periods * periodMs) <= 0.03 * periods * periodMs;
}

bool LooksCapped(const std::vector<double>& frameMsPerEdge, int refreshHz) {
    // Without this test an empty list would pass the loop and be called capped.
    if (frameMsPerEdge.empty()) {
        return false;
    }
    for (const double ms : frameMsPerEdge) {
        if (!NearWholePeriods(ms, refreshHz)) {
            return false;
        }
    }
    return true;
}

std::string CapWarning(const std::string& variant, int refreshHz) {
    return "Warning: the frames waited for the display. The frames of the variant \"" + variant +
           "\" took a whole number of the display's " + std::to_string(refreshHz) +
           " Hz periods at every edge, so the figures are capped by the refresh rate and the "
           "ratios are not to be trusted. Turn \"vertical sync\" off in the graphics driver's "
           "settings, or set it to \"application-controlled\", and run it again.";
}
