// The physics world: its set-up, its step and what components ask of it. The parts of the
// step live in files of their own, named in Step below.
#include "engine/physics/BulletConversions.h"
#include "engine/physics/CollisionEvents.h"
#include "engine/physics/FarBodyParking.h"
#include "engine/physics/PhysicsWorldImpl.h"
#include "engine/physics/PoseSync.h"

#include <chrono>

namespace engine {

PhysicsWorld::Impl::Impl(Engine& e) : engine(e) {
    dispatcher.registerCollisionCreateFunc(COMPOUND_SHAPE_PROXYTYPE, BOX_SHAPE_PROXYTYPE, &boxPairs);
    dispatcher.registerCollisionCreateFunc(BOX_SHAPE_PROXYTYPE, COMPOUND_SHAPE_PROXYTYPE, &boxPairs);
    world.setGravity(btVector3(0, -9.81f, 0));
    // Moving bodies refresh their bounds in every step anyway; static ones are refreshed
    // only when code moves them (PushPose), not in every step.
    world.setForceUpdateAllAabbs(false);
    // Room for every collider of the scene, its pools made ahead (each of those takes a second
    // slot when first shown) and what runs make on demand: a step never grows these.
    entries.reserve(1024);
    world.ReserveSlots(1024);
    live.reserve(512);
    dynamicAt.reserve(512);
    kinematicAt.reserve(512);
    parked.reserve(512);
    shownOrHidden.reserve(64);
    firstShown.reserve(64);
    rideAgain.reserve(16);
    inOrder.reserve(512 + 64);
    reachers.Reserve(64);
    pushed.reserve(64);
    previous.reserve(512);
    current.reserve(512);
    started.reserve(64);
}

PhysicsWorld::Impl::~Impl() {
    for (Entry& e : entries)
        if (e.bt && e.inWorld) world.removeRigidBody(e.bt.get());
}

PhysicsWorld::PhysicsWorld(Engine& engine) : impl_(std::make_unique<Impl>(engine)) {}
PhysicsWorld::~PhysicsWorld() = default;

glm::vec3 PhysicsWorld::gravity() const { return ToGlm(impl_->world.getGravity()); }
void PhysicsWorld::SetGravity(const glm::vec3& g) { impl_->world.setGravity(ToBt(g)); }

// One step, part by part, each with the file it lives in.
void PhysicsWorld::Step(float dt) {
    // BodiesInWorld.cpp: entries made ahead and shown since the last step move to their places;
    // bodies riding over the ground that were shown again ride again.
    if (!impl_->firstShown.empty()) impl_->OrderFirstShown();
    if (!impl_->rideAgain.empty()) impl_->RideAgain();
    // PoseSync.h: objects shown or hidden, colliders enabled or disabled, poses written by code;
    // bodies that enter or leave Bullet's world for it do so in BodiesInWorld.cpp.
    impl_->Sync();
    // PoseSync.h: forces and impulses given since the last step.
    impl_->ApplyPushes();
    // FarBodyParking.h: kinematic bodies come in near a dynamic one and park when all are far.
    impl_->UpdateReach();
    // Bullet's step, on BulletMemory.cpp's blocks; BoxPairAlgorithm.cpp meets a box with a
    // compound and KinematicVelocityWorld.cpp gives the kinematic bodies their velocities.
    if (impl_->timingOn) {
        const auto start = std::chrono::steady_clock::now();
        impl_->world.stepSimulation(dt, 1, dt);
        impl_->timing.bulletSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    } else {
        impl_->world.stepSimulation(dt, 1, dt);
    }
    ++impl_->timing.steps;
    // PoseSync.h: the dynamic bodies' poses back to their objects.
    impl_->PullPoses();
    // CollisionEvents.h: collision-enter for the pairs that started touching.
    impl_->CollectStartedPairs();
    impl_->SendEvents();
}

const PhysicsWorld::StepTiming& PhysicsWorld::stepTiming() const { return impl_->timing; }
void PhysicsWorld::SetStepTimingOn(bool on) { impl_->timingOn = on; }

size_t PhysicsWorld::bodiesInWorld() const { return impl_->live.size(); }

void PhysicsWorld::NoteShownOrHidden(GameObject& object) {
    if (impl_->awaitingShow > 0) impl_->NoteFirstShow(object);
    impl_->NoteRideAgain(object);
    impl_->NoteShownOrHidden(object);
}

void PhysicsWorld::OrderOnFirstShow(GameObject& object) {
    BoxCollider* c = object.GetComponent<BoxCollider>();
    if (!c || c->slot_ < 0) return;
    Impl::Entry& e = impl_->entries[static_cast<size_t>(c->slot_)];
    if (e.orderOnShow || e.inWorld || e.parked) return;  // already in its place
    e.orderOnShow = true;
    ++impl_->awaitingShow;
}

void PhysicsWorld::AddCollider(BoxCollider& c) {
    int slot;
    if (!impl_->freeSlots.empty()) {
        slot = impl_->freeSlots.back();
        impl_->freeSlots.pop_back();
    } else {
        slot = static_cast<int>(impl_->entries.size());
        impl_->entries.emplace_back();
        impl_->world.ReserveSlots(impl_->entries.size());
    }
    Impl::Entry& e = impl_->entries[static_cast<size_t>(slot)];
    e = Impl::Entry{};
    e.collider = &c;
    e.enabled = c.enabled;
    e.object = &c.gameObject();
    e.object->AddCollidersBelow(1);
    e.body = e.object->GetComponent<Rigidbody>();
    if (e.body) e.body->slot_ = slot;
    impl_->BuildShape(e);
    btRigidBody::btRigidBodyConstructionInfo info(0, nullptr, impl_->ShapeFor(e));
    info.m_friction = 0.6f;
    info.m_restitution = 0.1f;
    e.bt = std::make_unique<btRigidBody>(info);
    e.bt->setUserIndex(slot);
    c.slot_ = slot;
    impl_->walkAll = true;  // a new entry: the next step looks at every entry
}

void PhysicsWorld::RemoveCollider(BoxCollider& c) {
    if (c.slot_ < 0) return;
    Impl::Entry& e = impl_->entries[static_cast<size_t>(c.slot_)];
    if (e.inWorld) impl_->RemoveFromWorld(e, c.slot_);
    if (e.parked) impl_->Unpark(e);
    if (e.orderOnShow) --impl_->awaitingShow;
    if (e.body) e.body->slot_ = -1;
    e.object->AddCollidersBelow(-1);
    e = Impl::Entry{};
    impl_->freeSlots.push_back(c.slot_);
    c.slot_ = -1;
}

void PhysicsWorld::AddBody(Rigidbody& rb) {
    rb.world_ = this;
    if (BoxCollider* c = rb.gameObject().GetComponent<BoxCollider>(); c && c->slot_ >= 0) {
        Impl::Entry& e = impl_->entries[static_cast<size_t>(c->slot_)];
        e.body = &rb;
        rb.slot_ = c->slot_;
        impl_->Reconfigure(e);
    }
}

void PhysicsWorld::RemoveBody(Rigidbody& rb) {
    impl_->ForgetPush(rb);
    if (rb.slot_ >= 0) {
        Impl::Entry& e = impl_->entries[static_cast<size_t>(rb.slot_)];
        e.body = nullptr;
        impl_->Reconfigure(e);
    }
    rb.slot_ = -1;
    rb.world_ = nullptr;
}

void PhysicsWorld::NotePush(Rigidbody& rb) { impl_->NotePush(rb); }

void PhysicsWorld::SetKinematic(Rigidbody& rb, bool) {
    if (rb.slot_ < 0) return;
    Impl::Entry& e = impl_->entries[static_cast<size_t>(rb.slot_)];
    // In the world it is re-added as what it is now; parked, it may have to be simulated; out of
    // both it is configured when it enters.
    if (e.inWorld ? impl_->LiveOf(rb.slot_).kind == impl_->KindOf(e) : !e.parked) return;
    impl_->Reconfigure(e);
}

glm::vec3 PhysicsWorld::Velocity(const Rigidbody& rb) const {
    if (rb.slot_ < 0) return glm::vec3(0.0f);
    return ToGlm(impl_->entries[static_cast<size_t>(rb.slot_)].bt->getLinearVelocity());
}

void PhysicsWorld::SetVelocity(Rigidbody& rb, const glm::vec3& v) {
    if (rb.slot_ < 0 || rb.isKinematic()) return;
    auto& b = *impl_->entries[static_cast<size_t>(rb.slot_)].bt;
    b.setLinearVelocity(ToBt(v));
    if (v != glm::vec3(0.0f)) b.activate(true);
}

glm::vec3 PhysicsWorld::AngularVelocity(const Rigidbody& rb) const {
    if (rb.slot_ < 0) return glm::vec3(0.0f);
    return ToGlm(impl_->entries[static_cast<size_t>(rb.slot_)].bt->getAngularVelocity());
}

void PhysicsWorld::SetAngularVelocity(Rigidbody& rb, const glm::vec3& w) {
    if (rb.slot_ < 0 || rb.isKinematic()) return;
    auto& b = *impl_->entries[static_cast<size_t>(rb.slot_)].bt;
    b.setAngularVelocity(ToBt(w));
    if (w != glm::vec3(0.0f)) b.activate(true);
}

glm::vec3 PhysicsWorld::CenterOfMass(const Rigidbody& rb) const {
    if (rb.slot_ < 0) return rb.gameObject().transform().position();
    const auto& e = impl_->entries[static_cast<size_t>(rb.slot_)];
    if (!e.inWorld) return rb.gameObject().transform().position();
    // A body on its box is placed at the box's centre already.
    if (e.bt->getCollisionShape() == e.box.get()) return ToGlm(e.bt->getWorldTransform().getOrigin());
    return ToGlm(e.bt->getWorldTransform() * ToBt(e.collider->center));
}

// --- the components' side: here, so that what they ask of the world is inlined into them ---

void BoxCollider::OnAttached(Engine& engine) { engine.physics().AddCollider(*this); }
void BoxCollider::OnDetached(Engine& engine) { engine.physics().RemoveCollider(*this); }

void Rigidbody::OnAttached(Engine& engine) { engine.physics().AddBody(*this); }
void Rigidbody::OnDetached(Engine& engine) { engine.physics().RemoveBody(*this); }

void Rigidbody::SetKinematic(bool kinematic) {
    if (isKinematic_ == kinematic) return;
    isKinematic_ = kinematic;
    if (world_) world_->SetKinematic(*this, kinematic);
}

glm::vec3 Rigidbody::velocity() const { return world_ ? world_->Velocity(*this) : glm::vec3(0.0f); }
void Rigidbody::SetVelocity(const glm::vec3& v) {
    if (world_) world_->SetVelocity(*this, v);
}
glm::vec3 Rigidbody::angularVelocity() const { return world_ ? world_->AngularVelocity(*this) : glm::vec3(0.0f); }
void Rigidbody::SetAngularVelocity(const glm::vec3& w) {
    if (world_) world_->SetAngularVelocity(*this, w);
}

void Rigidbody::AddForce(const glm::vec3& force, ForceMode mode) {
    // Forces wait for the next step and act if the body is dynamic by then: a body released
    // in the same collision event (a wreck) still takes the blast it was given.
    const float m = mass > 0.0f ? mass : 1.0f;
    switch (mode) {
        case ForceMode::Force: pendingForce_ += force; break;
        case ForceMode::Impulse: pendingImpulse_ += force / m; break;
        case ForceMode::VelocityChange: pendingImpulse_ += force; break;
    }
    if (world_) world_->NotePush(*this);
}

void Rigidbody::AddExplosionForce(float force, const glm::vec3& position, float radius, float upwardsModifier,
                                  ForceMode mode) {
    const glm::vec3 centre = world_ ? world_->CenterOfMass(*this) : gameObject().transform().position();
    glm::vec3 origin = position;
    origin.y -= upwardsModifier;
    glm::vec3 dir = centre - origin;
    const float dist = glm::length(dir);
    if (radius > 0.0f && dist > radius) return;
    const float falloff = radius > 0.0f ? 1.0f - dist / radius : 1.0f;
    dir = dist > 1e-5f ? dir / dist : glm::vec3(0, 1, 0);
    AddForce(dir * force * falloff, mode);
}

void Rigidbody::MovePosition(const glm::vec3& position) { gameObject().transform().SetPosition(position); }

}  // namespace engine
