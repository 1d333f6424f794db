// Writes the frame benchmark's CSV (bench/csv/bench_csv.h) for a run.
#pragma once

#include <cstdio>

struct MachineDescription;
struct Results;

// Every row of the run to out: the machine, what each name means, the ways skipped or failed,
// the display wait, then every figure with its interval and its rounds. False when writing
// failed.
bool WriteCsv(const Results& results, const MachineDescription& machine, FILE* out);
