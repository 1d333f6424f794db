// Counts the program's heap allocations: the global allocation functions are replaced in the
// benchmark build by ones that count, then allocate as usual.
#pragma once

#include <cstdint>

// Calls of operator new (every form) since the process started.
uint64_t AllocationCount();
