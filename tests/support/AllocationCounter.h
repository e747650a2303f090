#pragma once
// Counts heap allocations completely: malloc, calloc, realloc, the aligned allocators and,
// through them, every operator new, including those made inside libraries (Bullet, the C++
// library). Linking this into a program replaces the C allocator's entry points with
// counting ones that forward to the C library's own.
#include <cstdint>

namespace test_support {

struct AllocationCount {
    std::int64_t malloc = 0;
    std::int64_t calloc = 0;
    std::int64_t realloc = 0;
    std::int64_t aligned = 0;  // aligned_alloc, posix_memalign, memalign, valloc, pvalloc
    std::int64_t cppNew = 0;   // operator new of any form (counted here, not again as malloc)

    std::int64_t total() const { return malloc + calloc + realloc + aligned + cppNew; }
    AllocationCount operator-(const AllocationCount& o) const {
        return {malloc - o.malloc, calloc - o.calloc, realloc - o.realloc, aligned - o.aligned, cppNew - o.cppNew};
    }
    AllocationCount& operator+=(const AllocationCount& o) {
        malloc += o.malloc;
        calloc += o.calloc;
        realloc += o.realloc;
        aligned += o.aligned;
        cppNew += o.cppNew;
        return *this;
    }
};

// Allocations made so far by the calling thread. Driver and audio threads allocate on their
// own schedule; a frame runs on one thread, so this is the count that belongs to it.
AllocationCount ThreadAllocations();
// Allocations made so far by every thread of the process.
AllocationCount ProcessAllocations();

}  // namespace test_support
