#pragma once
// Kinematic bodies only ever meet dynamic ones (Bullet filters kinematic-static and
// kinematic-kinematic pairs), so one farther than a gap from every dynamic body is parked
// outside Bullet's world: no broadphase upkeep, no pose pushes, until a dynamic body comes near.
// Inline, so that the step (PhysicsWorld.cpp) takes it in: it runs in every step, for each
// parked body.
#include "engine/physics/PhysicsWorldImpl.h"

#include <algorithm>

namespace engine {

// The gap is between bounding spheres and far beyond what anything moves in a step (2.5 m at
// top speed), so no contact is missed; a body leaves again only beyond a wider gap, so bodies
// near the edge do not come and go each step.
constexpr float kReachEnter = 12.0f;
constexpr float kReachLeave = kReachEnter + 5.0f;

inline void PhysicsWorld::Impl::Park(Entry& e) {
    e.parked = true;
    widestRadius = std::max(widestRadius, e.radius);
    parked.push_back(Parked{&e.object->transform(), kReachEnter + e.radius, SlotOf(e), e.enabled});
}

inline void PhysicsWorld::Impl::Unpark(Entry& e) {
    e.parked = false;
    const int slot = SlotOf(e);
    std::erase_if(parked, [slot](const Parked& p) { return p.slot == slot; });
}

// Kinematic bodies come into Bullet's world when a dynamic body gets near and park again
// when all are far. Runs once the poses of this step are known. No reach asked for is
// beyond the widest: widestRadius holds every radius a parked or kinematic body in the
// world was given (Park, AddToWorld), and the enter gap is below the leave gap.
inline void PhysicsWorld::Impl::UpdateReach() {
    reachers.Clear(kReachLeave + widestRadius);
    for (std::uint32_t k : dynamicAt) reachers.Add(live[k].transform->position(), live[k].radius);
    reachers.Close();
    // Backwards: entries move between the lists behind the cursor.
    const Reachers::Box box = reachers.box();
    for (size_t k = parked.size(); (k = SkipFarParked(k, box)) > 0;) {
        const Parked& p = parked[--k];
        if (!p.enabled) {
            Unpark(entries[static_cast<size_t>(p.slot)]);
            walkAll = true;  // see SyncEntry
            continue;
        }
        if (!reachers.WithinWidest(p.transform->position(), p.reach)) continue;
        Entry& e = entries[static_cast<size_t>(p.slot)];
        Unpark(e);
        Enter(e);
    }
    // Backwards as well: the order of removals is the order of Bullet's world, and a removal
    // leaves the positions before the cursor as they are.
    for (size_t k = kinematicAt.size(); k-- > 0;) {
        const Live& l = live[kinematicAt[k]];
        if (reachers.WithinWidest(l.transform->position(), kReachLeave + l.radius)) continue;
        const int slot = l.slot;
        Entry& e = entries[static_cast<size_t>(slot)];
        RemoveFromWorld(e, slot);
        Park(e);
    }
}

// Most parked bodies are far out of the box: they are passed over in a loop that calls
// nothing, so the box and the list stay in registers. Returns one past the last record below
// `end` that needs a closer look (collider disabled, or inside the box), or 0. Most are off
// along the road, so a root's z alone settles it; stopping early is always safe, as the closer
// look tests the box again.
inline size_t PhysicsWorld::Impl::SkipFarParked(size_t end, const Reachers::Box box) const {
    const Parked* p = parked.data();
    const float loZ = box.lo.z, hiZ = box.hi.z;
    while (end > 0 && p[end - 1].enabled) {
        const Transform& t = *p[end - 1].transform;
        if (t.parent()) [[unlikely]] {
            if (!box.Excludes(t.position())) break;
        } else {
            const float z = t.localPosition().z;
            if (!(z < loZ || z > hiZ) && !box.Excludes(t.localPosition())) break;
        }
        --end;
    }
    return end;
}

}  // namespace engine
