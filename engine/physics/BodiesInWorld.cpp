// What each body is in Bullet's world (static, kinematic or dynamic; on its box or its
// compound), and its entering and leaving as objects are shown, hidden or changed.
#include "engine/physics/BulletConversions.h"
#include "engine/physics/FarBodyParking.h"
#include "engine/physics/PhysicsWorldImpl.h"
#include "engine/physics/PoseSync.h"

namespace engine {

// A body changing between the compound and the box keeps its place: the box's transform is
// worked out as Bullet works out the compound's child; the compound takes the object's pose.
void PhysicsWorld::Impl::Reshape(Entry& e) {
    btRigidBody& b = *e.bt;
    btCollisionShape* shape = ShapeFor(e);
    if (b.getCollisionShape() == shape) return;
    b.setCollisionShape(shape);
    if (shape == e.shape.get()) {
        PushPose(e.pose, e.object->transform(), b, e.boxPlacement, false);
    } else {
        Place(b, b.getWorldTransform() * e.boxPlacement);
    }
}

void PhysicsWorld::Impl::ConfigureBody(Entry& e) {
    btRigidBody& b = *e.bt;
    Reshape(e);
    const bool dynamic = IsDynamic(e);
    int flags = b.getCollisionFlags() & ~(btCollisionObject::CF_KINEMATIC_OBJECT | btCollisionObject::CF_STATIC_OBJECT);
    if (dynamic) {
        const btScalar mass = e.body->mass > 0.0f ? e.body->mass : 1.0f;
        btVector3 inertia(0, 0, 0);
        e.shape->calculateLocalInertia(mass, inertia);
        b.setMassProps(mass, inertia);
        b.setCollisionFlags(flags);
        b.setActivationState(ACTIVE_TAG);
        b.forceActivationState(ACTIVE_TAG);
        b.setGravity(e.body->useGravity ? world.getGravity() : btVector3(0, 0, 0));
    } else {
        b.setMassProps(0, btVector3(0, 0, 0));
        b.setLinearVelocity(btVector3(0, 0, 0));
        b.setAngularVelocity(btVector3(0, 0, 0));
        flags |= e.body ? btCollisionObject::CF_KINEMATIC_OBJECT : btCollisionObject::CF_STATIC_OBJECT;
        b.setCollisionFlags(flags);
        if (e.body) b.forceActivationState(DISABLE_DEACTIVATION);
    }
    b.updateInertiaTensor();
}

// Shown and hidden objects enter and leave Bullet's world: with BulletMemory that takes
// nothing from the heap once the game has seen its busiest moment, and it keeps Bullet's
// broadphase to the bodies that take part.
void PhysicsWorld::Impl::AddToWorld(Entry& e) {
    ConfigureBody(e);
    world.addRigidBody(e.bt.get());
    if (IsDynamic(e)) e.bt->setGravity(e.body->useGravity ? world.getGravity() : btVector3(0, 0, 0));
    // Entering, a body riding over the ground starts to ride; one made kinematic stops.
    if (!e.body) GroundRidingDispatcher::SetGround(*e.bt, e.collider->ground);
    else if (!e.inWorld) GroundRidingDispatcher::SetRiding(*e.bt, IsDynamic(e) && e.body->ridesOverGround);
    else if (!IsDynamic(e)) GroundRidingDispatcher::SetRiding(*e.bt, false);
    const int slot = SlotOf(e);
    const Kind kind = KindOf(e);
    if (e.inWorld) {
        LiveOf(slot).kind = kind;  // what it is may have changed, where it is in `live` did not
    } else {
        // Entering with the pose just pushed (Enter).
        Transform& t = e.object->transform();
        live.push_back(Live{&t, e.bt.get(), t.version(), e.radius, slot, kind, e.enabled});
        e.inWorld = true;
    }
    IndexKinds();
    if (kind == Kind::Kinematic) widestRadius = std::max(widestRadius, e.radius);
}

void PhysicsWorld::Impl::RemoveFromWorld(Entry& e, int slot) {
    world.removeRigidBody(e.bt.get());
    e.inWorld = false;
    std::erase_if(live, [slot](const Live& l) { return l.slot == slot; });
    IndexKinds();
    // The pair ends: touching again later is a new collision.
    std::erase_if(previous, [slot](std::uint64_t k) {
        return static_cast<int>(k >> 32) == slot || static_cast<int>(k & 0xffffffffu) == slot;
    });
}

void PhysicsWorld::Impl::IndexKinds() {
    dynamicAt.clear();
    kinematicAt.clear();
    for (size_t k = 0; k < live.size(); ++k) {
        if (live[k].kind == Kind::Dynamic) dynamicAt.push_back(static_cast<std::uint32_t>(k));
        else if (live[k].kind == Kind::Kinematic) kinematicAt.push_back(static_cast<std::uint32_t>(k));
    }
}

// Changes what a body in the world is (dynamic, kinematic, static): Bullet sorts its bodies
// when they are added.
void PhysicsWorld::Impl::Reconfigure(Entry& e) {
    if (e.parked && !IsParkable(e)) {
        // Dynamic bodies and static colliders are always simulated.
        Unpark(e);
        Enter(e);
        return;
    }
    if (!e.inWorld) return;  // configured when it enters the world
    world.removeRigidBody(e.bt.get());
    AddToWorld(e);
}

// An entry enters the world where its object is now.
void PhysicsWorld::Impl::Enter(Entry& e) {
    // The scene sets a collider's size after adding it: shape it as it is now.
    if (e.collider->center != e.builtCenter || e.collider->size != e.builtSize) BuildShape(e);
    e.bt->setCollisionShape(ShapeFor(e));  // placed right away
    PushPose(e.pose, e.object->transform(), *e.bt, e.boxPlacement, OnBox(KindOf(e)));
    AddToWorld(e);
}

void PhysicsWorld::Impl::BuildShape(Entry& e) {
    const BoxCollider& c = *e.collider;
    e.box = std::make_unique<btBoxShape>(ToBt(glm::max(c.size * 0.5f, glm::vec3(0.001f))));
    e.box->setMargin(0.01f);
    e.shape = std::make_unique<btCompoundShape>(false, 1);
    e.boxPlacement = btTransform(btQuaternion::getIdentity(), ToBt(c.center));
    e.pose.rotation = NoRotation();  // the box's part of the pose follows the placement
    e.shape->addChildShape(e.boxPlacement, e.box.get());
    if (e.bt) e.bt->setCollisionShape(ShapeFor(e));
    e.builtCenter = c.center;
    e.builtSize = c.size;
    e.radius = glm::length(c.center) + glm::length(c.size * 0.5f);
}

// An object made ahead was shown: its entry is listed to move before the next step looks at
// anything. Shown and hidden again before that step, it still moves, as it would have been
// made at that moment.
void PhysicsWorld::Impl::NoteFirstShow(const GameObject& o) {
    if (!o.activeInHierarchy()) return;
    const BoxCollider* c = o.GetComponent<BoxCollider>();
    if (!c || c->slot_ < 0 || !entries[static_cast<size_t>(c->slot_)].orderOnShow) return;
    if (std::find(firstShown.begin(), firstShown.end(), c->slot_) == firstShown.end()) firstShown.push_back(c->slot_);
}

// Each entry listed takes the slot after the last, in the order they were shown, as a collider
// made then would have; the old slot stays empty, so later entries too come after it. Such an
// entry was never in the world, so nothing refers to its old slot but itself.
void PhysicsWorld::Impl::OrderFirstShown() {
    for (const int from : firstShown) {
        Entry& old = entries[static_cast<size_t>(from)];
        if (!old.orderOnShow) continue;
        old.orderOnShow = false;
        --awaitingShow;
        const int to = static_cast<int>(entries.size());
        entries.push_back(std::move(old));
        entries[static_cast<size_t>(from)] = Entry{};
        Entry& e = entries.back();
        e.collider->slot_ = to;
        if (e.body) e.body->slot_ = to;
        e.bt->setUserIndex(to);
        world.ReserveSlots(entries.size());
    }
    firstShown.clear();
    walkAll = true;  // as after a new entry
}

// A body riding over the ground that is shown again while it is still in the world (hidden
// and shown between two steps, as a pooled car taken for the next run is) rides again.
void PhysicsWorld::Impl::NoteRideAgain(const GameObject& o) {
    if (!o.activeInHierarchy()) return;
    const Rigidbody* rb = o.GetComponent<Rigidbody>();
    if (!rb || !rb->ridesOverGround || rb->slot_ < 0 || !entries[static_cast<size_t>(rb->slot_)].inWorld) return;
    if (rideAgain.size() < rideAgain.capacity() && std::find(rideAgain.begin(), rideAgain.end(), rb->slot_) == rideAgain.end())
        rideAgain.push_back(rb->slot_);
}

// Its contacts so far go (those with the ground would no longer be brought up to date).
void PhysicsWorld::Impl::RideAgain() {
    for (const int slot : rideAgain) {
        Entry& e = entries[static_cast<size_t>(slot)];
        if (!e.inWorld || !IsDynamic(e) || !e.body->ridesOverGround || GroundRidingDispatcher::Riding(*e.bt)) continue;
        GroundRidingDispatcher::SetRiding(*e.bt, true);
        broadphase.getOverlappingPairCache()->cleanProxyFromPairs(e.bt->getBroadphaseHandle(), &dispatcher);
    }
    rideAgain.clear();
}

}  // namespace engine
