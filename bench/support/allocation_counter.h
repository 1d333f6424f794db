// Counts the program's heap allocations: the global allocation functions are replaced in the
// benchmark build by ones that count, then allocate as usual.
#pragma once

#include <cstdint>

// Calls of operator new (every form) since the process started.
uint64_t AllocationCount();

// Calls of malloc, calloc and realloc from the code linked into the benchmark (operator new's
// own included), where the build wraps them; always 0 where it does not.
uint64_t CAllocationCount();
// Whether CAllocationCount counts.
bool CAllocationsCounted();
