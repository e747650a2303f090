#pragma once
// After each step: the pairs that started touching in it, told to both objects' components.
// Inline, so that the step (PhysicsWorld.cpp) takes it in, as the rest of what runs in every step.
#include "engine/physics/BulletConversions.h"
#include "engine/physics/PhysicsWorldImpl.h"

#include <algorithm>

namespace engine {

// Points closer than this count as touching.
constexpr btScalar kTouchDistance = 0.01f;

inline void PhysicsWorld::Impl::CollectStartedPairs() {
    current.clear();
    started.clear();
    const int manifolds = dispatcher.getNumManifolds();
    for (int m = 0; m < manifolds; ++m) {
        const btPersistentManifold* pm = dispatcher.getManifoldByIndexInternal(m);
        if (!Touches(*pm)) continue;
        int a = pm->getBody0()->getUserIndex();
        int b = pm->getBody1()->getUserIndex();
        if (a < 0 || b < 0) continue;
        // A body riding over the ground touched something: from now on it is simulated in full.
        for (const int slot : {a, b}) {
            btRigidBody& body = *entries[static_cast<size_t>(slot)].bt;
            if (GroundRidingDispatcher::Riding(body)) GroundRidingDispatcher::SetRiding(body, false);
        }
        if (a > b) std::swap(a, b);
        const std::uint64_t key = (static_cast<std::uint64_t>(a) << 32) | static_cast<std::uint32_t>(b);
        current.push_back(key);
        // Most touching pairs touched in the last step too: their points are not needed.
        if (!std::binary_search(previous.begin(), previous.end(), key)) {
            Pair& pair = started.emplace_back(Pair{key, a, b, {}, 0, {}});
            pair.count = TouchingPoints(*pm, pair.points);
            pair.point = pair.points[0];
        }
    }
    std::sort(current.begin(), current.end());
    current.erase(std::unique(current.begin(), current.end()), current.end());
    previous.swap(current);
}

inline bool PhysicsWorld::Impl::Touches(const btPersistentManifold& pm) {
    for (int p = 0; p < pm.getNumContacts(); ++p)
        if (pm.getContactPoint(p).getDistance() <= kTouchDistance) return true;
    return false;
}

// The first four touching points of the manifold; returns how many there are.
inline int PhysicsWorld::Impl::TouchingPoints(const btPersistentManifold& pm, std::array<ContactPoint, 4>& pts) {
    int touching = 0;
    for (int p = 0; p < pm.getNumContacts() && touching < 4; ++p) {
        const btManifoldPoint& mp = pm.getContactPoint(p);
        if (mp.getDistance() > kTouchDistance) continue;
        // The point on the body Bullet lists first (the one that joined first), with
        // its outward normal: where a falling box meets the ground, on the ground.
        pts[static_cast<size_t>(touching++)] = ContactPoint{ToGlm(mp.getPositionWorldOnB()), ToGlm(mp.m_normalWorldOnB)};
    }
    return touching;
}

inline void PhysicsWorld::Impl::Notify(int self, int other, const Pair& pair) {
    Entry& s = entries[static_cast<size_t>(self)];
    Entry& o = entries[static_cast<size_t>(other)];
    if (!s.collider || !o.collider) return;
    Collision c;
    c.gameObject = o.object;
    c.rigidbody = o.body;
    c.contacts = pair.points;
    c.contactCount = pair.count;
    // Components may change while they are told (a body turning dynamic); walk by index.
    const auto& comps = s.object->components();
    for (size_t i = 0; i < comps.size(); ++i) {
        Component* comp = comps[i].get();
        if (comp->enabled && s.object->activeInHierarchy()) comp->OnCollisionEnter(c);
    }
}

inline void PhysicsWorld::Impl::SendEvents() {
    for (size_t i = 0; i < started.size(); ++i) {
        const Pair p = started[i];
        Notify(p.a, p.b, p);
        Notify(p.b, p.a, p);
    }
    started.clear();
}

}  // namespace engine
