#pragma once
// Before each step, what code did since the last one goes into Bullet: objects shown, hidden
// or re-parented, colliders enabled or disabled, poses written, forces and impulses given.
// After it, the dynamic bodies' poses come back to their objects.
// Inline, so that the step (PhysicsWorld.cpp) takes it in: it runs in every step, for each body.
#include "engine/physics/BulletConversions.h"
#include "engine/physics/FarBodyParking.h"
#include "engine/physics/PhysicsWorldImpl.h"

#include <algorithm>
#include <cstring>
#include <typeinfo>

namespace engine {

// Shows, hides, enabled flags and poses written since the last step, into Bullet's world.
inline void PhysicsWorld::Impl::Sync() {
    if (const std::uint32_t writes = engine.enabledWrites(); writes != enabledWrites) {
        enabledWrites = writes;
        ReadEnabled();
    }
    // Only a show, hide or re-parent can bring a body into the world or take it out; without
    // one, the bodies already in it are all there is to look at.
    if (walkAll) {
        walkAll = false;
        shownOrHidden.clear();
        for (size_t i = 0; i < entries.size(); ++i) SyncEntry(i);
    } else if (shownOrHidden.empty() || LiveOrderFree()) {
        SyncInOrder(shownOrHidden);
        // The bodies in the world are still shown, and parked ones are looked at by UpdateReach.
        // Backwards: an entry leaving the world is erased from `live` behind the cursor.
        for (size_t k = live.size(); k-- > 0;) SyncLive(live[k]);
    } else {
        // The bodies in the world among those shown or hidden, in the entries' order: the
        // other entries are as the last step left them, so a walk over all of them would do
        // just this.
        inOrder.assign(shownOrHidden.begin(), shownOrHidden.end());
        for (const Live& l : live) inOrder.push_back(l.slot);
        shownOrHidden.clear();
        SyncInOrder(inOrder);
    }
}

// In the order of the entries, as a walk over all of them would take them: bodies enter and
// leave Bullet's world in that order. Empties the list.
inline void PhysicsWorld::Impl::SyncInOrder(std::vector<int>& slots) {
    std::sort(slots.begin(), slots.end());
    const auto end = std::unique(slots.begin(), slots.end());
    for (auto it = slots.begin(); it != end; ++it) SyncEntry(static_cast<size_t>(*it));
    slots.clear();
}

// Whether the bodies in the world can be brought up to date after those shown or hidden
// rather than among them: true unless one leaves the world (its collider was disabled) or a
// static one was moved (its bounds change in Bullet's broadphase, as entering bodies do).
inline bool PhysicsWorld::Impl::LiveOrderFree() const {
    for (const Live& l : live) {
        if (!l.enabled) return false;
        if (l.kind == Kind::Static && l.transform->version() != l.syncedVersion) return false;
    }
    return true;
}

// The entries on `o` and under it.
inline void PhysicsWorld::Impl::NoteShownOrHidden(const GameObject& o) {
    if (walkAll || o.collidersBelow() == 0) return;
    for (const auto& c : o.components()) {
        // BoxCollider is final: its type compares in one step, where a cast searches.
        const Component& component = *c;
        if (typeid(component) != typeid(BoxCollider)) continue;
        const auto* collider = static_cast<const BoxCollider*>(c.get());
        if (collider->slot_ < 0) continue;
        if (shownOrHidden.size() == shownOrHidden.capacity()) {
            walkAll = true;  // more than a step ever sees: no need to grow the list
            return;
        }
        shownOrHidden.push_back(collider->slot_);
    }
    for (const GameObject* child : o.children()) NoteShownOrHidden(*child);
}

inline void PhysicsWorld::Impl::SyncLive(Live& l) {
    if (!l.enabled) {
        const int slot = l.slot;
        RemoveFromWorld(entries[static_cast<size_t>(slot)], slot);
        walkAll = true;  // see SyncEntry
        return;
    }
    PushIfMoved(l);
}

inline void PhysicsWorld::Impl::SyncEntry(size_t i) {
    {
        Entry& e = entries[i];
        if (!e.collider) return;
        const bool active = e.enabled && e.object->activeInHierarchy();
        if (!active) {
            if (e.inWorld) RemoveFromWorld(e, static_cast<int>(i));
            if (e.parked) Unpark(e);
            // Nothing announces a collider being enabled again: keep looking at every entry.
            if (!e.enabled) walkAll = true;
            return;
        }
        if (e.parked) {
            // Its pose is pushed when it comes within reach.
        } else if (!e.inWorld) {
            if (IsParkable(e)) {
                // Its sphere is the collider's as it is now.
                if (e.collider->center != e.builtCenter || e.collider->size != e.builtSize) BuildShape(e);
                Park(e);
            } else {
                Enter(e);
            }
        } else {
            PushIfMoved(LiveOf(static_cast<int>(i)));
        }
    }
}

// Takes the colliders' flags into the records, where a step's walks read them.
inline void PhysicsWorld::Impl::ReadEnabled() {
    for (Entry& e : entries)
        if (e.collider) e.enabled = e.collider->enabled;
    for (Live& l : live) l.enabled = entries[static_cast<size_t>(l.slot)].enabled;
    for (Parked& p : parked) p.enabled = entries[static_cast<size_t>(p.slot)].enabled;
}

// Gives Bullet the transform's pose as the body's current and interpolated one; for a body
// on its box, the pose times the box's placement (the product the compound makes for its
// child), taken apart as Bullet's product works it out (matrix times matrix; the placement's
// origin turned, plus the position), so a push that keeps the rotation only adds.
inline void PhysicsWorld::Impl::PushPose(PushedPose& pose, const Transform& t, btRigidBody& bt, const btTransform& placement,
                     bool onBox) {
    const glm::quat q = t.rotation();
    if (std::memcmp(&q, &pose.rotation, sizeof q) != 0 || pose.onBox != onBox) {
        const btMatrix3x3 basis = Basis(q);
        pose.rotation = q;
        pose.onBox = onBox;
        if (onBox) {
            pose.basis = basis * placement.getBasis();
            pose.boxOffset = placement.getOrigin().dot3(basis[0], basis[1], basis[2]);
        } else {
            pose.basis = basis;
        }
    }
    const btVector3 position = ToBt(t.position());
    if (onBox) {
        Place(bt, btTransform(pose.basis, pose.boxOffset + position));
    } else {
        Place(bt, btTransform(pose.basis, position));
    }
}

// A body in the world that code moved since the last step takes its new pose.
inline void PhysicsWorld::Impl::PushIfMoved(Live& l) {
    const std::uint32_t version = l.transform->version();
    if (version == l.syncedVersion) return;
    Entry& e = entries[static_cast<size_t>(l.slot)];
    PushPose(e.pose, *l.transform, *l.bt, e.boxPlacement, OnBox(l.kind));
    // Bullet's step leaves the bounds of static bodies as they are (setForceUpdateAllAabbs).
    if (l.kind == Kind::Static) world.updateSingleAabb(l.bt);
    l.syncedVersion = version;
    if (l.kind == Kind::Dynamic) l.bt->activate(true);
}

// Forces and impulses given since the last step act on the bodies that are dynamic and
// shown now; a kinematic body takes no push. A hidden dynamic body keeps its push for
// when it is shown again.
inline void PhysicsWorld::Impl::ApplyPushes() {
    for (size_t k = pushed.size(); k-- > 0;) {
        Rigidbody& rb = *pushed[k];
        if (rb.slot_ >= 0) {
            Entry& e = entries[static_cast<size_t>(rb.slot_)];
            if (IsDynamic(e) && !e.inWorld) continue;
            if (IsDynamic(e) && (rb.pendingImpulse_ != glm::vec3(0.0f) || rb.pendingForce_ != glm::vec3(0.0f))) {
                e.bt->setLinearVelocity(e.bt->getLinearVelocity() + ToBt(rb.pendingImpulse_));
                e.bt->applyCentralForce(ToBt(rb.pendingForce_));
                e.bt->activate(true);
            }
            rb.pendingImpulse_ = glm::vec3(0.0f);
            rb.pendingForce_ = glm::vec3(0.0f);
        }
        rb.pushListed_ = false;
        pushed[k] = pushed.back();
        pushed.pop_back();
    }
}

inline void PhysicsWorld::Impl::NotePush(Rigidbody& rb) {
    if (rb.pushListed_) return;
    rb.pushListed_ = true;
    pushed.push_back(&rb);
}

inline void PhysicsWorld::Impl::ForgetPush(Rigidbody& rb) {
    if (!rb.pushListed_) return;
    rb.pushListed_ = false;
    std::erase(pushed, &rb);
}

inline void PhysicsWorld::Impl::PullPoses() {
    for (std::uint32_t k : dynamicAt) {
        Live& l = live[k];
        const btTransform& tr = l.bt->getWorldTransform();
        Transform& t = *l.transform;
        t.SetPosition(ToGlm(tr.getOrigin()));
        t.SetRotation(ToGlm(tr.getRotation()));
        l.syncedVersion = t.version();
    }
}

}  // namespace engine
