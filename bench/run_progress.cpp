// Progress lines of the frame benchmark's rounds.
#include "bench/run_progress.h"

#include <cmath>
#include <cstdio>
#include <string>

#include "common/platform.h"

namespace {

double NowSeconds() {
    LARGE_INTEGER frequency;
    LARGE_INTEGER count;
    QueryPerformanceFrequency(&frequency);
    QueryPerformanceCounter(&count);
    return static_cast<double>(count.QuadPart) / static_cast<double>(frequency.QuadPart);
}

// "m:ss".
std::string Clock(double seconds) {
    const long whole = std::lround(seconds);
    char text[32];
    snprintf(text, sizeof text, "%ld:%02ld", whole / 60, whole % 60);
    return text;
}

} // namespace

void RunProgress::Start(int edgeCount) {
    edges = edgeCount;
    startSeconds = NowSeconds();
    printf("Measuring at %d texture edges, a line after each; the start-up runs follow.\n",
           edgeCount);
    fflush(stdout);
}

void RunProgress::EdgeDone(int edgeIndex) {
    const int done = edgeIndex + 1;
    const double elapsed = NowSeconds() - startSeconds;
    // The edges so far at their mean pace; larger edges draw slower, so it is a lower bound.
    const double left = elapsed / done * (edges - done);
    printf("  edge %3d done (%2d of %d), %s so far, about %s left\n", 1 << edgeIndex, done, edges,
           Clock(elapsed).c_str(), Clock(left).c_str());
    fflush(stdout);
}
