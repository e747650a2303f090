#pragma once
// The physics world's state, shared by the files that each take one part of its step (see
// PhysicsWorld::Step). Only engine/physics includes this: it brings Bullet with it.
//
// The parts that run in every step are headers (PoseSync.h, FarBodyParking.h,
// CollisionEvents.h) included into the step's own file, so that the compiler takes them into
// the step and its walks over the bodies; what runs as bodies come and go is in
// BodiesInWorld.cpp. A member declared inline below is defined in its part's header or used
// only in its own .cpp file; a use that has not seen the definition does not compile.
#include "engine/core/Engine.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/BoxPairAlgorithm.h"
#include "engine/physics/BulletMemory.h"
#include "engine/physics/Collision.h"
#include "engine/physics/GroundRidingDispatcher.h"
#include "engine/physics/KinematicVelocityWorld.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Reachers.h"
#include "engine/physics/Rigidbody.h"

#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <limits>
#include <memory>
#include <vector>

namespace engine {

struct PhysicsWorld::Impl {
    // The rotation last given to Bullet and the matrix that follows from it: traffic moves
    // without turning, so it is mostly reused. For a body on its compound that is the pose's
    // matrix; for a body on its box, the box's matrix and the box's centre turned, as Bullet's
    // product of the pose and the box's placement gives them. Only what the body's kind uses
    // is worked out: a dynamic body turns in every step and never needs the box's part.
    struct alignas(64) PushedPose {
        glm::quat rotation = NoRotation();  // none yet: the first push works the rest out
        btMatrix3x3 basis = btMatrix3x3::getIdentity();
        btVector3 boxOffset{0, 0, 0};
        bool onBox = false;  // which of the two `basis` holds
    };
    static_assert(sizeof(PushedPose) == 128);
    // Bits no rotation of a transform has: the next push works everything out again.
    static glm::quat NoRotation() {
        const float nan = std::numeric_limits<float>::quiet_NaN();
        return glm::quat(nan, nan, nan, nan);
    }

    struct Entry {
        BoxCollider* collider = nullptr;
        Rigidbody* body = nullptr;
        GameObject* object = nullptr;
        // Built together, once per collider size: a dynamic body is simulated on the compound,
        // which keeps its centre of mass at the object's origin; a kinematic or static one is
        // the plain box, its transform the object's pose moved to the box's centre.
        std::unique_ptr<btBoxShape> box;
        std::unique_ptr<btCompoundShape> shape;
        btTransform boxPlacement = btTransform::getIdentity();  // the box in the object's frame, as the compound holds it
        std::unique_ptr<btRigidBody> bt;
        bool inWorld = false;
        bool parked = false;  // shown kinematic body out of every dynamic body's reach
        bool enabled = false;  // the collider's, as of the last read (ReadEnabled)
        bool orderOnShow = false;  // made ahead: takes the next slot when first shown
        float radius = 0.0f;  // of a sphere about the object's origin holding the box
        glm::vec3 builtCenter{0.0f};
        glm::vec3 builtSize{0.0f};
        PushedPose pose;
    };
    struct Pair {
        std::uint64_t key;
        int a, b;
        ContactPoint point;
        int count;
        std::array<ContactPoint, 4> points;
    };

    Engine& engine;
    BulletMemoryInstalled memory;
    btDefaultCollisionConfiguration config{BulletMemory::PoolSizes()};
    BoxPairAlgorithm::CreateFunc boxPairs;
    GroundRidingDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    KinematicVelocityWorld world{&dispatcher, &broadphase, &solver, &config};
    std::vector<Entry> entries;
    std::vector<int> freeSlots;
    enum class Kind : std::uint8_t { Static, Kinematic, Dynamic };
    // A body in Bullet's world as the walks of every step read it: packed together and in the
    // order of the world, so that a step touches these and the objects' own fields, not the
    // entries with their shapes and poses.
    struct Live {
        Transform* transform;
        btRigidBody* bt;
        std::uint32_t syncedVersion;  // the transform's version last given to Bullet or taken from it
        float radius;                 // the entry's, as it entered
        int slot;
        Kind kind;
        bool enabled;  // the entry's
    };
    std::vector<Live> live;  // for the frames in which nothing was shown or hidden
    // Where the dynamic and the kinematic ones are in `live`, in its order.
    std::vector<std::uint32_t> dynamicAt, kinematicAt;
    // A parked kinematic body as the reach test reads it in every step.
    struct Parked {
        const Transform* transform;
        float reach;  // kReachEnter + its sphere's radius
        int slot;
        bool enabled;  // the entry's
    };
    std::vector<Parked> parked;
    Reachers reachers;  // the dynamic bodies' spheres this step
    float widestRadius = 0.0f;  // no kinematic body's sphere was ever wider
    std::vector<Rigidbody*> pushed;  // bodies given a force or impulse since the last step
    // Every entry is looked at in the next step (new entries, a collider disabled); otherwise
    // the bodies in the world and the entries under objects shown or hidden since the last one.
    bool walkAll = true;
    // The engine's count of enabled-flag writes as last read: the colliders' lines are read
    // again only in a step after some component of this engine had its flag written.
    std::uint32_t enabledWrites = engine.enabledWrites();
    std::vector<int> shownOrHidden;  // slots, in no order, maybe twice
    // Entries made ahead (orderOnShow) shown since the last step, in the order they were shown.
    std::vector<int> firstShown;
    int awaitingShow = 0;  // entries still made ahead and never shown
    // Bodies riding over the ground shown again since the last step while still in the world
    // (hidden and shown between two steps): they ride again from the next one.
    std::vector<int> rideAgain;
    std::vector<int> inOrder;        // those and the bodies in the world, for a step that takes them together
    std::vector<std::uint64_t> previous, current;
    std::vector<Pair> started;
    StepTiming timing;
    bool timingOn = false;

    explicit Impl(Engine& e);
    ~Impl();

    bool IsDynamic(const Entry& e) const { return e.body && !e.body->isKinematic(); }
    Kind KindOf(const Entry& e) const {
        if (!e.body) return Kind::Static;
        return e.body->isKinematic() ? Kind::Kinematic : Kind::Dynamic;
    }
    int SlotOf(const Entry& e) const { return static_cast<int>(&e - entries.data()); }

    // The record of a body in the world (few are: a short walk over packed records).
    Live& LiveOf(int slot) {
        return *std::find_if(live.begin(), live.end(), [slot](const Live& l) { return l.slot == slot; });
    }

    btCollisionShape* ShapeFor(const Entry& e) const {
        if (IsDynamic(e)) return e.shape.get();
        return e.box.get();
    }
    // Whether a body of this kind is simulated on its box (not on the compound).
    static bool OnBox(Kind kind) { return kind != Kind::Dynamic; }
    static bool IsParkable(const Entry& e) { return e.body && e.body->isKinematic(); }

    [[gnu::always_inline]] static void Place(btRigidBody& bt, const btTransform& tr) {
        bt.setWorldTransform(tr);
        bt.setInterpolationWorldTransform(tr);
    }

    // --- BodiesInWorld.cpp: what each body is in Bullet's world, and its coming and going ----
    inline void Reshape(Entry& e);
    inline void ConfigureBody(Entry& e);
    inline void AddToWorld(Entry& e);
    void RemoveFromWorld(Entry& e, int slot);
    inline void IndexKinds();
    void Reconfigure(Entry& e);
    void Enter(Entry& e);
    void BuildShape(Entry& e);
    void NoteFirstShow(const GameObject& o);
    void OrderFirstShown();
    void NoteRideAgain(const GameObject& o);
    void RideAgain();

    // --- FarBodyParking.h: kinematic bodies out of every dynamic body's reach --------------
    inline void Park(Entry& e);
    inline void Unpark(Entry& e);
    inline void UpdateReach();
    inline size_t SkipFarParked(size_t end, const Reachers::Box box) const;

    // --- PoseSync.h: code's poses and pushes into Bullet, simulated poses out --------------
    inline void Sync();
    inline void SyncInOrder(std::vector<int>& slots);
    inline bool LiveOrderFree() const;
    inline void NoteShownOrHidden(const GameObject& o);
    inline void SyncLive(Live& l);
    inline void SyncEntry(size_t i);
    inline void ReadEnabled();
    static inline void PushPose(PushedPose& pose, const Transform& t, btRigidBody& bt, const btTransform& placement,
                                bool onBox);
    inline void PushIfMoved(Live& l);
    inline void ApplyPushes();
    inline void NotePush(Rigidbody& rb);
    inline void ForgetPush(Rigidbody& rb);
    inline void PullPoses();

    // --- CollisionEvents.h: collision-enter for pairs that started touching ---------------
    inline void CollectStartedPairs();
    static inline bool Touches(const btPersistentManifold& pm);
    static inline int TouchingPoints(const btPersistentManifold& pm, std::array<ContactPoint, 4>& pts);
    inline void Notify(int self, int other, const Pair& pair);
    inline void SendEvents();
};

}  // namespace engine
