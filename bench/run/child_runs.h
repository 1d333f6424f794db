// The start-up and F1 rebuild measurements, each in a child process of this executable: the
// parent's side that starts them and reads what they wrote, and the child's side that measures.
#pragma once

#include <string>

#include "bench/measure/results.h"

// Made to fail by --test-fail-child: the next start-up child, given a result file it cannot
// write, fails as a child that cannot measure does.
extern bool failNextChild;

std::string ExecutablePath();

// The child's side of a start-up or rebuild measurement, of the program or the reference, each
// in a window of its own: open, draw and swap one frame, and for a rebuild do it all again after
// closing, as F1 does; then write the milliseconds since the process was created, or those of
// the rebuild, to resultPath.
int ChildRun(const char* measurement, const char* which, const char* resultPath, const char* title);

// A start-up or rebuild of program and reference, alternating, each in a process of its own
// whose window's title counts the runs.
bool MeasureInChildren(const char* measurement, int runs, Pair* into);
