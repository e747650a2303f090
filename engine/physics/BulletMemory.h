#pragma once
// Bullet's memory, kept for reuse. Its broadphase trees take and give back nodes whenever a
// body moves between its static and moving trees or shows up again, and each new pair gets its
// algorithm; through the C heap that is a few allocations in many frames. Blocks up to 64 KiB
// go back to a free list of their size class instead and are handed out again, so once the
// game has seen its busiest moment Bullet takes nothing more from the heap.
#include <BulletCollision/CollisionDispatch/btDefaultCollisionConfiguration.h>

#include <cstddef>

namespace engine {

class BulletMemory {
public:
    // Bullet's aligned allocation, process-wide and thread-safe (engines may run in threads).
    static void* Allocate(std::size_t size, int alignment);
    static void Free(void* p);

    // Makes Bullet take its memory from here; once per process, the first time.
    static void Install();

    // The pairs that can touch at once are the two player cars' neighbours and the wrecks;
    // Bullet's default pools (4096 of each, about 4 MB) are far beyond that. Past the pool
    // Bullet falls back to the heap, so a rare pile-up still works.
    static btDefaultCollisionConstructionInfo PoolSizes();
};

// Constructed ahead of every Bullet object of the world, so they all use BulletMemory.
struct BulletMemoryInstalled {
    BulletMemoryInstalled() { BulletMemory::Install(); }
};

}  // namespace engine
