/*
 * Replaces the plain and nothrow forms of global operator new with ones that raise a counter and
 * then call malloc, and the matching deletes with ones that call free. Where the build wraps the C
 * allocators, a second counter rises in the wrappers. Neither counter is reset or lowered by a
 * free, so the allocations of a stretch of work are the difference between two readings.
 */
#include "bench/support/allocation_counter.h"

#include <atomic>
#include <cstdlib>
#include <new>

namespace {

// Initialized at compile time, so allocations made by static constructors before main are counted
// too.
std::atomic<uint64_t> allocations{0};
std::atomic<uint64_t> cAllocations{0};

void* Allocate(std::size_t size) {
    // Relaxed order loses no increment between threads; it only gives up ordering other memory. A
    // failed allocation counts as well, since this runs before malloc.
    allocations.fetch_add(1, std::memory_order_relaxed);
    // malloc(0) may return null, which would look like exhausted memory below.
    void* block = std::malloc(size != 0 ? size : 1);
    if (block == nullptr) {
        throw std::bad_alloc();
    }
    return block;
}

void* AllocateNoThrow(std::size_t size) noexcept {
    allocations.fetch_add(1, std::memory_order_relaxed);
    return std::malloc(size != 0 ? size : 1);
}

} // namespace

uint64_t AllocationCount() {
    return allocations.load(std::memory_order_relaxed);
}

uint64_t CAllocationCount() {
    return cAllocations.load(std::memory_order_relaxed);
}

#if VELLICOR_WRAPPED_MALLOC
bool CAllocationsCounted() {
    return true;
}

// The linker sends every call of malloc, calloc and realloc here; the real ones keep their
// names with the prefix.
extern "C" {
// C linkage keeps these names unmangled, so they match the linker's.
void* __real_malloc(std::size_t size);
void* __real_calloc(std::size_t count, std::size_t size);
void* __real_realloc(void* block, std::size_t size);

void* __wrap_malloc(std::size_t size) {
    cAllocations.fetch_add(1, std::memory_order_relaxed);
    // Calling malloc here would come back to this wrapper without end.
    return __real_malloc(size);
}

void* __wrap_calloc(std::size_t count, std::size_t size) {
    cAllocations.fetch_add(1, std::memory_order_relaxed);
    return __real_calloc(count, size);
}

void* __wrap_realloc(void* block, std::size_t size) {
    // Counts once per call, whether the block moves or grows in place.
    cAllocations.fetch_add(1, std::memory_order_relaxed);
    return __real_realloc(block, size);
}
}
#else
bool CAllocationsCounted() {
    return false;
}
#endif

void* operator new(std::size_t size) {
    return Allocate(size);
}

void* operator new[](std::size_t size) {
    return Allocate(size);
}

void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    return AllocateNoThrow(size);
}

void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
    return AllocateNoThrow(size);
}

void operator delete(void* block) noexcept {
    std::free(block);
}

void operator delete[](void* block) noexcept {
    std::free(block);
}

void operator delete(void* block, std::size_t) noexcept {
    std::free(block);
}

void operator delete[](void* block, std::size_t) noexcept {
    std::free(block);
}

// Runs when a constructor throws inside a nothrow new expression.
void operator delete(void* block, const std::nothrow_t&) noexcept {
    std::free(block);
}

void operator delete[](void* block, const std::nothrow_t&) noexcept {
    std::free(block);
}
