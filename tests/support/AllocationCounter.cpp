/*
 * Replaces the C allocation functions and the global operator new and delete with versions that
 * tally the request and hand it to glibc. A tally goes to the calling thread's counters and to the
 * process-wide ones, and the two query functions at the end read these back. Callers measure a
 * stretch of code by subtracting an earlier reading from a later one, as the counters only rise
 * and freeing leaves them alone.
 */
#include "tests/support/AllocationCounter.h"

#include <atomic>
#include <cerrno>
#include <cstddef>
#include <new>

// glibc's own allocator, under the names it exports for wrappers like this one.
extern "C" {
void* __libc_malloc(std::size_t);
void* __libc_calloc(std::size_t, std::size_t);
void* __libc_realloc(void*, std::size_t);
void* __libc_memalign(std::size_t, std::size_t);
void __libc_free(void*);
}

namespace {

// kKinds stays last: it is the size of both counter arrays.
enum Kind { kMalloc, kCalloc, kRealloc, kAligned, kNew, kKinds };

// Plain zero-initialised thread-locals of the program itself: reaching them allocates nothing.
thread_local std::int64_t t_counts[kKinds];
std::atomic<std::int64_t> g_counts[kKinds];

// Runs before the allocation is tried, so a request that then fails for lack of memory is still
// counted. Relaxed order is enough because the counters guard no other data.
inline void Count(Kind k) {
    ++t_counts[k];
    g_counts[k].fetch_add(1, std::memory_order_relaxed);
}

}  // namespace

extern "C" {

void* malloc(std::size_t n) noexcept {
    Count(kMalloc);
    return __libc_malloc(n);
}

void* calloc(std::size_t n, std::size_t size) noexcept {
    Count(kCalloc);
    return __libc_calloc(n, size);
}

void* realloc(void* p, std::size_t n) noexcept {
    Count(kRealloc);
    return __libc_realloc(p, n);
}

void free(void* p) noexcept { __libc_free(p); }

void* memalign(std::size_t alignment, std::size_t n) noexcept {
    Count(kAligned);
    return __libc_memalign(alignment, n);
}

void* aligned_alloc(std::size_t alignment, std::size_t n) noexcept {
    Count(kAligned);
    return __libc_memalign(alignment, n);
}

// Bad alignments return before counting: 24 fails because 24 & 23 is 16, not 0. On either error
// *out is left as it was.
int posix_memalign(void** out, std::size_t alignment, std::size_t n) noexcept {
    if (alignment < sizeof(void*) || (alignment & (alignment - 1)) != 0) return EINVAL;
    Count(kAligned);
    void* p = __libc_memalign(alignment, n);
    if (!p) return ENOMEM;
    *out = p;
    return 0;
}

void* valloc(std::size_t n) noexcept {
    Count(kAligned);
    return __libc_memalign(4096, n);
}

void* pvalloc(std::size_t n) noexcept {
    Count(kAligned);
    // Rounds up to whole 4096-byte pages: 5000 becomes 8192, while 4096 stays.
    return __libc_memalign(4096, (n + 4095) & ~std::size_t{4095});
}

}  // extern "C"

// operator new straight onto glibc's allocator, so that it is told apart from C allocations.
namespace {
// Calls the __libc_ functions directly, since going through malloc above would count the block
// twice. The plain forms pass alignment 0, which selects __libc_malloc.
void* NewBlock(std::size_t n, std::size_t alignment) {
    Count(kNew);
    if (n == 0) n = 1;
    void* p = alignment > alignof(std::max_align_t) ? __libc_memalign(alignment, n) : __libc_malloc(n);
    if (!p) throw std::bad_alloc();
    return p;
}
}  // namespace

void* operator new(std::size_t n) { return NewBlock(n, 0); }
void* operator new[](std::size_t n) { return NewBlock(n, 0); }
void* operator new(std::size_t n, std::align_val_t a) { return NewBlock(n, static_cast<std::size_t>(a)); }
void* operator new[](std::size_t n, std::align_val_t a) { return NewBlock(n, static_cast<std::size_t>(a)); }
// NewBlock reports failure by throwing, which must not leave a noexcept function, so it becomes
// null here.
void* operator new(std::size_t n, const std::nothrow_t&) noexcept {
    try {
        return NewBlock(n, 0);
    } catch (...) {
        return nullptr;
    }
}
void* operator new[](std::size_t n, const std::nothrow_t&) noexcept {
    try {
        return NewBlock(n, 0);
    } catch (...) {
        return nullptr;
    }
}
// Blocks from __libc_malloc and __libc_memalign are both released by __libc_free, so every form of
// delete can ignore size and alignment.
void operator delete(void* p) noexcept { __libc_free(p); }
void operator delete[](void* p) noexcept { __libc_free(p); }
void operator delete(void* p, std::size_t) noexcept { __libc_free(p); }
void operator delete[](void* p, std::size_t) noexcept { __libc_free(p); }
void operator delete(void* p, std::align_val_t) noexcept { __libc_free(p); }
void operator delete[](void* p, std::align_val_t) noexcept { __libc_free(p); }
void operator delete(void* p, std::size_t, std::align_val_t) noexcept { __libc_free(p); }
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept { __libc_free(p); }

namespace test_support {

// The values are positional and must keep the order of AllocationCount's fields.
AllocationCount ThreadAllocations() {
    return {t_counts[kMalloc], t_counts[kCalloc], t_counts[kRealloc], t_counts[kAligned], t_counts[kNew]};
}

// Counters are loaded one by one, so while other threads allocate the result is no snapshot of a
// single instant.
AllocationCount ProcessAllocations() {
    auto load = [](Kind k) { return g_counts[k].load(std::memory_order_relaxed); };
    return {load(kMalloc), load(kCalloc), load(kRealloc), load(kAligned), load(kNew)};
}

}  // namespace test_support
