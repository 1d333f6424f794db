// The frame benchmark's tables on standard output, in plain words.
#pragma once

#include <cstdio>

#include "bench/measure/results.h"

// Whether the frames wait for the display, as the line "waits for the display: ...".
void PrintDisplayWait(const DisplayWait& wait, FILE* to = stdout);
// What each variant and kind draws, in plain words, before any figure; and the ways skipped or
// failed on this card.
void PrintWhatIsMeasured(const Results& results, int frames, bool quick);
// The tables, then the closing lines: the run's check of itself, the figure of merit, the
// fastest way of copying, how far the headline figures got and what to do when they did not.
void PrintTables(const Results& results, FILE* to = stdout);
