// Progress lines and window title of the frame benchmark's rounds.
#include "bench/report/run_progress.h"

#include <cmath>
#include <cstdio>
#include <string>

#include "bench/common/bench_console.h"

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

void RunProgress::Start(int roundCount, int frames, int edgeCount, HWND titled) {
    rounds = roundCount;
    window = titled;
    startSeconds = NowSeconds();
    char text[256];
    snprintf(text, sizeof text,
             "Measuring %d round%s, each of %d frames per variant at every one of the %d texture "
             "edges, a line after each round; the start-up runs follow. The window's title "
             "shows the progress too.",
             roundCount, roundCount == 1 ? "" : "s", frames, edgeCount);
    PrintWrapped(stdout, text);
    fflush(stdout);
    snprintf(text, sizeof text, "frame_bench: round 1 of %d", rounds);
    Title(text);
}

void RunProgress::RoundDone(int round) {
    const int done = round + 1;
    const double elapsed = NowSeconds() - startSeconds;
    // Every round draws the same frames, so the rounds so far give the pace of the rest.
    const std::string left = Clock(elapsed / done * (rounds - done));
    printf("  round %3d of %d done, %s so far, about %s left\n", done, rounds,
           Clock(elapsed).c_str(), left.c_str());
    fflush(stdout);
    if (done < rounds) {
        char text[96];
        snprintf(text, sizeof text, "frame_bench: round %d of %d, about %s left", done + 1, rounds,
                 left.c_str());
        Title(text);
    }
}

void RunProgress::Title(const char* text) {
    if (window != nullptr) {
        SetWindowTextA(window, text);
    }
}
