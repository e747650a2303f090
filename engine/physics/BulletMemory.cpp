#include "engine/physics/BulletMemory.h"

#include <LinearMath/btAlignedAllocator.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <mutex>

namespace engine {

namespace {

// In front of every block handed out: where the malloc'd block starts and its size class.
struct Header {
    void* base;
    std::int32_t cls;  // -1: a block of its own, freed to the heap
    std::uint32_t magic;
};
constexpr int kHeader = 16;  // also the alignment a block has (malloc's)
constexpr std::size_t kSmallest = 32;
constexpr int kClasses = 12;  // 32 bytes .. 64 KiB
constexpr std::uint32_t kMagic = 0xB17EB10Cu;  // never the high half of a user-space pointer
static_assert(sizeof(Header) <= kHeader);  // 16 with 64-bit pointers, 12 with 32-bit ones

std::mutex mutex;
void* freeList[kClasses] = {};

int ClassOf(std::size_t size) {
    int cls = 0;
    while ((kSmallest << cls) < size) {
        if (++cls == kClasses) return -1;
    }
    return cls;
}
Header& HeaderOf(void* p) { return *reinterpret_cast<Header*>(static_cast<char*>(p) - kHeader); }
void* Stamp(void* base, int cls, std::size_t offset) {
    void* p = static_cast<char*>(base) + offset;
    HeaderOf(p) = Header{base, cls, kMagic};
    return p;
}
void* AllocateLarge(std::size_t size, int alignment) {
    const std::size_t align = static_cast<std::size_t>(std::max(alignment, kHeader));
    void* base = std::malloc(size + align + kHeader);
    if (!base) return nullptr;
    const auto start = reinterpret_cast<std::uintptr_t>(base) + kHeader;
    const std::size_t offset =
        ((start + align - 1) & ~(std::uintptr_t{align} - 1)) - reinterpret_cast<std::uintptr_t>(base);
    return Stamp(base, -1, offset);
}

}  // namespace

void* BulletMemory::Allocate(std::size_t size, int alignment) {
    const int cls = ClassOf(size);
    if (cls < 0 || alignment > kHeader) return AllocateLarge(size, alignment);
    std::lock_guard lock(mutex);
    void* block = freeList[cls];
    if (block) freeList[cls] = *static_cast<void**>(block);
    else block = std::malloc(std::size_t{kHeader} + (kSmallest << cls));
    if (!block) return nullptr;
    return Stamp(block, cls, kHeader);
}

void BulletMemory::Free(void* p) {
    if (!p) return;
    const Header h = HeaderOf(p);  // a copy: the free-list link overwrites it
    if (h.magic != kMagic) {
        // Taken before this allocator was in place: Bullet's default layout.
        std::free(static_cast<void**>(p)[-1]);
        return;
    }
    if (h.cls < 0) {
        std::free(h.base);
        return;
    }
    std::lock_guard lock(mutex);
    *static_cast<void**>(h.base) = freeList[h.cls];
    freeList[h.cls] = h.base;
}

void BulletMemory::Install() {
    static const bool installed = [] {
        btAlignedAllocSetCustomAligned(&Allocate, &Free);
        return true;
    }();
    (void)installed;
}

btDefaultCollisionConstructionInfo BulletMemory::PoolSizes() {
    btDefaultCollisionConstructionInfo info;
    info.m_defaultMaxPersistentManifoldPoolSize = 256;
    info.m_defaultMaxCollisionAlgorithmPoolSize = 256;
    return info;
}

}  // namespace engine
