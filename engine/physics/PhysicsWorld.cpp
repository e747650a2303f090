#include "engine/physics/PhysicsWorld.h"

#include "engine/core/Engine.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Rigidbody.h"

#include <btBulletDynamicsCommon.h>

#include <algorithm>

namespace engine {

namespace {
btVector3 ToBt(const glm::vec3& v) { return btVector3(v.x, v.y, v.z); }
glm::vec3 ToGlm(const btVector3& v) { return glm::vec3(v.x(), v.y(), v.z()); }
btQuaternion ToBt(const glm::quat& q) { return btQuaternion(q.x, q.y, q.z, q.w); }
glm::quat ToGlm(const btQuaternion& q) { return glm::quat(q.w(), q.x(), q.y(), q.z()); }

// Points closer than this count as touching.
constexpr btScalar kTouchDistance = 0.01f;
}  // namespace

struct PhysicsWorld::Impl {
    struct Entry {
        BoxCollider* collider = nullptr;
        Rigidbody* body = nullptr;
        GameObject* object = nullptr;
        std::unique_ptr<btBoxShape> box;
        std::unique_ptr<btCompoundShape> shape;
        std::unique_ptr<btRigidBody> bt;
        bool inWorld = false;
        bool dynamicInWorld = false;
        glm::vec3 builtCenter{0.0f};
        glm::vec3 builtSize{0.0f};
        std::uint32_t syncedVersion = ~0u;
    };
    struct Pair {
        std::uint64_t key;
        int a, b;
        ContactPoint point;
        int count;
        std::array<ContactPoint, 4> points;
    };

    Engine& engine;
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
    std::vector<Entry> entries;
    std::vector<int> freeSlots;
    std::vector<int> live;  // slots in the world, for the frames in which nothing was shown or hidden
    std::uint64_t seenEpoch = ~0ull;
    std::vector<std::uint64_t> previous, current;
    std::vector<Pair> started;

    explicit Impl(Engine& e) : engine(e) {
        world.setGravity(btVector3(0, -9.81f, 0));
        // Moving bodies refresh their bounds in every step anyway; static ones are refreshed
        // only when code moves them (PushPose), not in every step.
        world.setForceUpdateAllAabbs(false);
        entries.reserve(512);
        live.reserve(512);
        previous.reserve(512);
        current.reserve(512);
        started.reserve(64);
    }

    ~Impl() {
        for (Entry& e : entries)
            if (e.bt && e.inWorld) world.removeRigidBody(e.bt.get());
    }

    bool IsDynamic(const Entry& e) const { return e.body && !e.body->isKinematic(); }

    void ConfigureBody(Entry& e) {
        btRigidBody& b = *e.bt;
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

    void AddToWorld(Entry& e) {
        ConfigureBody(e);
        world.addRigidBody(e.bt.get());
        if (IsDynamic(e)) e.bt->setGravity(e.body->useGravity ? world.getGravity() : btVector3(0, 0, 0));
        if (!e.inWorld) live.push_back(static_cast<int>(&e - entries.data()));
        e.inWorld = true;
        e.dynamicInWorld = IsDynamic(e);
    }

    void RemoveFromWorld(Entry& e, int slot) {
        world.removeRigidBody(e.bt.get());
        e.inWorld = false;
        std::erase(live, slot);
        // The pair ends: touching again later is a new collision.
        std::erase_if(previous, [slot](std::uint64_t k) {
            return static_cast<int>(k >> 32) == slot || static_cast<int>(k & 0xffffffffu) == slot;
        });
    }

    void PushPose(Entry& e) {
        const Transform& t = e.object->transform();
        btTransform tr(ToBt(t.rotation()), ToBt(t.position()));
        e.bt->setWorldTransform(tr);
        e.bt->setInterpolationWorldTransform(tr);
        if (e.inWorld && !e.body) world.updateSingleAabb(e.bt.get());
        e.syncedVersion = t.version();
    }

    void BuildShape(Entry& e) {
        const BoxCollider& c = *e.collider;
        e.box = std::make_unique<btBoxShape>(ToBt(glm::max(c.size * 0.5f, glm::vec3(0.001f))));
        e.box->setMargin(0.01f);
        e.shape = std::make_unique<btCompoundShape>(false, 1);
        e.shape->addChildShape(btTransform(btQuaternion::getIdentity(), ToBt(c.center)), e.box.get());
        if (e.bt) e.bt->setCollisionShape(e.shape.get());
        e.builtCenter = c.center;
        e.builtSize = c.size;
    }

    void Sync() {
        // Only a show, hide or re-parent can bring a body into the world; without one, the
        // bodies already in it are all there is to look at.
        const std::uint64_t epoch = engine.activationEpoch();
        if (epoch == seenEpoch) {
            // Backwards: an entry leaving the world is erased from `live` behind the cursor.
            for (size_t k = live.size(); k-- > 0;) SyncEntry(static_cast<size_t>(live[k]));
            return;
        }
        seenEpoch = epoch;
        for (size_t i = 0; i < entries.size(); ++i) SyncEntry(i);
    }

    void SyncEntry(size_t i) {
        {
            Entry& e = entries[i];
            if (!e.collider) return;
            const bool active = e.collider->enabled && e.object->activeInHierarchy();
            if (!active) {
                if (e.inWorld) RemoveFromWorld(e, static_cast<int>(i));
                // Nothing announces a collider being enabled again: keep looking at every entry.
                if (!e.collider->enabled) seenEpoch = ~0ull;
                return;
            }
            const bool versionChanged = e.object->transform().version() != e.syncedVersion;
            if (!e.inWorld) {
                // The scene sets a collider's size after adding it: shape it as it is now.
                if (e.collider->center != e.builtCenter || e.collider->size != e.builtSize) BuildShape(e);
                PushPose(e);
                AddToWorld(e);
            } else if (versionChanged) {
                PushPose(e);
                if (IsDynamic(e)) e.bt->activate(true);
            }
            if (e.body && !IsDynamic(e)) {
                e.body->pendingImpulse_ = glm::vec3(0.0f);  // a kinematic body takes no push
                e.body->pendingForce_ = glm::vec3(0.0f);
            } else if (e.body) {
                Rigidbody& rb = *e.body;
                if (rb.pendingImpulse_ != glm::vec3(0.0f) || rb.pendingForce_ != glm::vec3(0.0f)) {
                    e.bt->setLinearVelocity(e.bt->getLinearVelocity() + ToBt(rb.pendingImpulse_));
                    e.bt->applyCentralForce(ToBt(rb.pendingForce_));
                    e.bt->activate(true);
                }
                rb.pendingImpulse_ = glm::vec3(0.0f);
                rb.pendingForce_ = glm::vec3(0.0f);
            }
        }
    }

    void PullPoses() {
        for (int slot : live) {
            Entry& e = entries[static_cast<size_t>(slot)];
            if (!e.collider || !e.inWorld || !IsDynamic(e)) continue;
            const btTransform& tr = e.bt->getWorldTransform();
            Transform& t = e.object->transform();
            t.SetPosition(ToGlm(tr.getOrigin()));
            t.SetRotation(ToGlm(tr.getRotation()));
            e.syncedVersion = t.version();
        }
    }

    void CollectStartedPairs() {
        current.clear();
        started.clear();
        const int manifolds = dispatcher.getNumManifolds();
        for (int m = 0; m < manifolds; ++m) {
            btPersistentManifold* pm = dispatcher.getManifoldByIndexInternal(m);
            int touching = 0;
            std::array<ContactPoint, 4> pts{};
            for (int p = 0; p < pm->getNumContacts() && touching < 4; ++p) {
                const btManifoldPoint& mp = pm->getContactPoint(p);
                if (mp.getDistance() > kTouchDistance) continue;
                pts[static_cast<size_t>(touching++)] =
                    ContactPoint{ToGlm(mp.getPositionWorldOnB()), ToGlm(mp.m_normalWorldOnB)};
            }
            if (touching == 0) continue;
            int a = pm->getBody0()->getUserIndex();
            int b = pm->getBody1()->getUserIndex();
            if (a < 0 || b < 0) continue;
            if (a > b) std::swap(a, b);
            const std::uint64_t key = (static_cast<std::uint64_t>(a) << 32) | static_cast<std::uint32_t>(b);
            current.push_back(key);
            if (!std::binary_search(previous.begin(), previous.end(), key)) {
                started.push_back(Pair{key, a, b, pts[0], touching, pts});
            }
        }
        std::sort(current.begin(), current.end());
        current.erase(std::unique(current.begin(), current.end()), current.end());
        previous.swap(current);
    }

    void Notify(int self, int other, const Pair& pair) {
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

    void SendEvents() {
        for (size_t i = 0; i < started.size(); ++i) {
            const Pair p = started[i];
            Notify(p.a, p.b, p);
            Notify(p.b, p.a, p);
        }
        started.clear();
    }
};

PhysicsWorld::PhysicsWorld(Engine& engine) : impl_(std::make_unique<Impl>(engine)) {}
PhysicsWorld::~PhysicsWorld() = default;

glm::vec3 PhysicsWorld::gravity() const { return ToGlm(impl_->world.getGravity()); }
void PhysicsWorld::SetGravity(const glm::vec3& g) { impl_->world.setGravity(ToBt(g)); }

void PhysicsWorld::Step(float dt) {
    impl_->Sync();
    impl_->world.stepSimulation(dt, 1, dt);
    impl_->PullPoses();
    impl_->CollectStartedPairs();
    impl_->SendEvents();
}

void PhysicsWorld::SimulateOnly(float dt, float advanceZ) {
    for (int slot : impl_->live) {
        Impl::Entry& e = impl_->entries[static_cast<size_t>(slot)];
        if (!e.body) continue;
        if (impl_->IsDynamic(e)) {
            e.bt->activate(true);  // as a pose written by code keeps it awake
        } else if (advanceZ != 0.0f) {
            btTransform tr = e.bt->getWorldTransform();
            tr.getOrigin().setZ(tr.getOrigin().z() + advanceZ);
            e.bt->setWorldTransform(tr);
            e.bt->setInterpolationWorldTransform(tr);
        }
    }
    impl_->world.stepSimulation(dt, 1, dt);
}

size_t PhysicsWorld::bodiesInWorld() const { return static_cast<size_t>(impl_->world.getNumCollisionObjects()); }

void PhysicsWorld::AddCollider(BoxCollider& c) {
    int slot;
    if (!impl_->freeSlots.empty()) {
        slot = impl_->freeSlots.back();
        impl_->freeSlots.pop_back();
    } else {
        slot = static_cast<int>(impl_->entries.size());
        impl_->entries.emplace_back();
    }
    Impl::Entry& e = impl_->entries[static_cast<size_t>(slot)];
    e = Impl::Entry{};
    e.collider = &c;
    e.object = &c.gameObject();
    e.body = e.object->GetComponent<Rigidbody>();
    if (e.body) e.body->slot_ = slot;
    impl_->BuildShape(e);
    btRigidBody::btRigidBodyConstructionInfo info(0, nullptr, e.shape.get());
    info.m_friction = 0.6f;
    info.m_restitution = 0.1f;
    e.bt = std::make_unique<btRigidBody>(info);
    e.bt->setUserIndex(slot);
    c.slot_ = slot;
    impl_->seenEpoch = ~0ull;  // a new entry: the next step looks at every entry
}

void PhysicsWorld::RemoveCollider(BoxCollider& c) {
    if (c.slot_ < 0) return;
    Impl::Entry& e = impl_->entries[static_cast<size_t>(c.slot_)];
    if (e.inWorld) impl_->RemoveFromWorld(e, c.slot_);
    if (e.body) e.body->slot_ = -1;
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
        if (e.inWorld) {
            impl_->world.removeRigidBody(e.bt.get());
            impl_->AddToWorld(e);
        }
    }
}

void PhysicsWorld::RemoveBody(Rigidbody& rb) {
    if (rb.slot_ >= 0) {
        Impl::Entry& e = impl_->entries[static_cast<size_t>(rb.slot_)];
        e.body = nullptr;
        if (e.inWorld) {
            impl_->world.removeRigidBody(e.bt.get());
            impl_->AddToWorld(e);
        }
    }
    rb.slot_ = -1;
    rb.world_ = nullptr;
}

void PhysicsWorld::SetKinematic(Rigidbody& rb, bool) {
    if (rb.slot_ < 0) return;
    Impl::Entry& e = impl_->entries[static_cast<size_t>(rb.slot_)];
    if (!e.inWorld) return;  // configured when it enters the world
    if (e.dynamicInWorld == impl_->IsDynamic(e)) return;
    impl_->world.removeRigidBody(e.bt.get());
    impl_->AddToWorld(e);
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
    return ToGlm(e.bt->getWorldTransform() * ToBt(e.collider->center));
}

// ---------------------------------------------------------------------------------------------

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
