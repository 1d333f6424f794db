// Counts the allocations of operator new that are still live, in the test exe that links
// allocation_counter.cpp (it replaces the global operators, so one exe of its own).
#pragma once

#include <cstddef>

// Blocks from operator new (any form) not yet given back to operator delete.
long LiveAllocations();
