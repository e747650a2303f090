#include "engine/physics/PhysicsWorld.h"

#include "engine/core/Engine.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Reachers.h"
#include "engine/physics/Rigidbody.h"

#include <BulletCollision/CollisionDispatch/btActivatingCollisionAlgorithm.h>
#include <BulletCollision/CollisionDispatch/btBoxBoxDetector.h>
#include <BulletCollision/CollisionDispatch/btCollisionCreateFunc.h>
#include <BulletCollision/CollisionDispatch/btCompoundCollisionAlgorithm.h>
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <bit>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <mutex>
#include <typeinfo>

namespace engine {

namespace {
// Bullet's vectors are built in one register and stored whole. Built a float at a time, as
// Bullet's own constructors and setters do, and then copied (btTransform, setWorldTransform),
// the copy's wide load waits until those narrow stores have drained.
using Lanes = float __attribute__((vector_size(16)));
btVector3 FromLanes(const Lanes& lanes) {
    btVector3 v;
    std::memcpy(v.m_floats, &lanes, sizeof lanes);
    return v;
}
btVector3 ToBt(const glm::vec3& v) { return FromLanes(Lanes{v.x, v.y, v.z, 0.0f}); }
glm::vec3 ToGlm(const btVector3& v) { return glm::vec3(v.x(), v.y(), v.z()); }
btQuaternion ToBt(const glm::quat& q) { return btQuaternion(q.x, q.y, q.z, q.w); }
glm::quat ToGlm(const btQuaternion& q) { return glm::quat(q.w(), q.x(), q.y(), q.z()); }

// Bullet's matrix of the rotation with its rows gathered in registers: setRotation writes the
// matrix a float at a time, and the compiler keeps those floats in registers when the matrix
// is a local value that nothing copies whole.
// Inline: called apart, the matrix comes back through memory and is copied once more.
[[gnu::always_inline]] inline btMatrix3x3 Basis(const glm::quat& q) {
    btMatrix3x3 m;
    m.setRotation(ToBt(q));
    const auto row = [&m](int i) { return FromLanes(Lanes{m[i].x(), m[i].y(), m[i].z(), m[i].w()}); };
    return btMatrix3x3(row(0), row(1), row(2));
}

// Points closer than this count as touching.
constexpr btScalar kTouchDistance = 0.01f;

// Kinematic bodies only ever meet dynamic ones (Bullet filters kinematic-static and
// kinematic-kinematic pairs), so one farther than this from every dynamic body sits outside
// Bullet's world: no broadphase upkeep, no pose pushes. The gap is between bounding spheres and
// far beyond what anything moves in a step (2.5 m at top speed), so no contact is missed; it
// leaves again only beyond a wider gap, so bodies near the edge do not come and go each step.
constexpr float kReachEnter = 12.0f;
constexpr float kReachLeave = kReachEnter + 5.0f;

// Bullet's memory, kept for reuse. Its broadphase trees take and give back nodes whenever a
// body moves between its static and moving trees or shows up again, and each new pair gets its
// algorithm; through the C heap that is a few allocations in many frames. Blocks up to 64 KiB
// go back to a free list of their size class instead and are handed out again, so once the
// game has seen its busiest moment Bullet takes nothing more from the heap.
class BulletMemory {
public:
    static void* Allocate(size_t size, int alignment) {
        const int cls = ClassOf(size);
        if (cls < 0 || alignment > kHeader) return AllocateLarge(size, alignment);
        std::lock_guard lock(mutex_);
        void* block = free_[cls];
        if (block) free_[cls] = *static_cast<void**>(block);
        else block = std::malloc(size_t{kHeader} + (size_t{kSmallest} << cls));
        if (!block) return nullptr;
        return Stamp(block, cls, kHeader);
    }

    static void Free(void* p) {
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
        std::lock_guard lock(mutex_);
        *static_cast<void**>(h.base) = free_[h.cls];
        free_[h.cls] = h.base;
    }

    static void Install() {
        static const bool installed = [] {
            btAlignedAllocSetCustomAligned(&Allocate, &Free);
            return true;
        }();
        (void)installed;
    }

private:
    struct Header {
        void* base;
        std::int32_t cls;
        std::uint32_t magic;
    };
    static constexpr int kHeader = 16;  // also the alignment a block has (malloc's)
    static constexpr size_t kSmallest = 32;
    static constexpr int kClasses = 12;  // 32 bytes .. 64 KiB
    static constexpr std::uint32_t kMagic = 0xB17EB10Cu;  // never the high half of a user-space pointer
    static_assert(sizeof(Header) == kHeader);

    static int ClassOf(size_t size) {
        int cls = 0;
        while ((kSmallest << cls) < size) {
            if (++cls == kClasses) return -1;
        }
        return cls;
    }
    static Header& HeaderOf(void* p) { return *reinterpret_cast<Header*>(static_cast<char*>(p) - kHeader); }
    static void* Stamp(void* base, int cls, size_t offset) {
        void* p = static_cast<char*>(base) + offset;
        HeaderOf(p) = Header{base, cls, kMagic};
        return p;
    }
    static void* AllocateLarge(size_t size, int alignment) {
        const size_t align = static_cast<size_t>(std::max(alignment, kHeader));
        void* base = std::malloc(size + align + kHeader);
        if (!base) return nullptr;
        const auto start = reinterpret_cast<std::uintptr_t>(base) + kHeader;
        const size_t offset = ((start + align - 1) & ~(std::uintptr_t{align} - 1)) - reinterpret_cast<std::uintptr_t>(base);
        return Stamp(base, -1, offset);
    }

    static inline std::mutex mutex_;
    static inline void* free_[kClasses] = {};
};

// Constructed ahead of every Bullet object of the world, so they all use BulletMemory.
struct BulletMemoryInstalled {
    BulletMemoryInstalled() { BulletMemory::Install(); }
};

bool SameBits(const btVector3& a, const btVector3& b) {
    return std::bit_cast<std::uint32_t>(a.x()) == std::bit_cast<std::uint32_t>(b.x()) &&
           std::bit_cast<std::uint32_t>(a.y()) == std::bit_cast<std::uint32_t>(b.y()) &&
           std::bit_cast<std::uint32_t>(a.z()) == std::bit_cast<std::uint32_t>(b.z());
}
bool SameBits(const btMatrix3x3& a, const btMatrix3x3& b) {
    return SameBits(a[0], b[0]) && SameBits(a[1], b[1]) && SameBits(a[2], b[2]);
}
bool SameBits(const btTransform& a, const btTransform& b) {
    return SameBits(a.getOrigin(), b.getOrigin()) && SameBits(a.getBasis(), b.getBasis());
}

// A body on its box (kinematic, static) against one on its compound (dynamic): the two boxes
// met as Bullet meets two compounds of one box each, so contacts come out as they did when
// every body was a compound. Bullet's nested compound algorithms hand the pair's second body to
// the box test first and keep one manifold for it, made with the pair, dropped when the boxes'
// bounds part and made again when they meet; this does the same without the nesting.
class BoxPairAlgorithm : public btActivatingCollisionAlgorithm {
public:
    BoxPairAlgorithm(const btCollisionAlgorithmConstructionInfo& ci, const btCollisionObjectWrapper* w0,
                     const btCollisionObjectWrapper* w1)
        : btActivatingCollisionAlgorithm(ci, w0, w1) {
        Open(w0->getCollisionObject(), w1->getCollisionObject());
    }
    ~BoxPairAlgorithm() override { Close(); }

    void processCollision(const btCollisionObjectWrapper* w0, const btCollisionObjectWrapper* w1,
                          const btDispatcherInfo& info, btManifoldResult* out) override {
        if (manifold_ && manifold_->getNumContacts()) {
            // Once for each level of compound it stood for.
            out->setPersistentManifold(manifold_);
            out->refreshContactPoints();
            out->refreshContactPoints();
            out->setPersistentManifold(nullptr);
        }
        const Placed a = Place(*w0), b = Place(*w1);
        if (!Overlap(a, b)) {
            Close();
            return;
        }
        if (!manifold_) Open(w0->getCollisionObject(), w1->getCollisionObject());
        if (!manifold_) return;
        out->setShapeIdentifiersA(-1, 0);
        out->setShapeIdentifiersB(-1, 0);
        out->setPersistentManifold(manifold_);
        btDiscreteCollisionDetectorInterface::ClosestPointInput input;
        input.m_maximumDistanceSquared = BT_LARGE_FLOAT;
        input.m_transformA = b.transform;
        input.m_transformB = a.transform;
        btBoxBoxDetector detector(b.box, a.box);
        detector.getClosestPoints(input, *out, info.m_debugDraw);
        out->refreshContactPoints();
    }

    btScalar calculateTimeOfImpact(btCollisionObject*, btCollisionObject*, const btDispatcherInfo&,
                                   btManifoldResult*) override {
        return btScalar(1);
    }

    void getAllContactManifolds(btManifoldArray& manifolds) override {
        if (manifold_) manifolds.push_back(manifold_);
    }

    struct CreateFunc : btCollisionAlgorithmCreateFunc {
        btCollisionAlgorithm* CreateCollisionAlgorithm(btCollisionAlgorithmConstructionInfo& ci,
                                                       const btCollisionObjectWrapper* w0,
                                                       const btCollisionObjectWrapper* w1) override {
            void* memory = ci.m_dispatcher1->allocateCollisionAlgorithm(sizeof(BoxPairAlgorithm));
            return new (memory) BoxPairAlgorithm(ci, w0, w1);
        }
    };

private:
    struct Placed {
        const btBoxShape* box;
        btTransform transform;
    };
    // The box and where it is: a compound's one child placed as Bullet places it.
    static Placed Place(const btCollisionObjectWrapper& w) {
        const btCollisionShape* shape = w.getCollisionShape();
        if (!shape->isCompound()) return Placed{static_cast<const btBoxShape*>(shape), w.getWorldTransform()};
        const auto* compound = static_cast<const btCompoundShape*>(shape);
        return Placed{static_cast<const btBoxShape*>(compound->getChildShape(0)),
                      w.getWorldTransform() * compound->getChildTransform(0)};
    }
    static bool Overlap(const Placed& a, const Placed& b) {
        btVector3 minA, maxA, minB, maxB;
        a.box->getAabb(a.transform, minA, maxA);
        b.box->getAabb(b.transform, minB, maxB);
        return TestAabbAgainstAabb2(minA, maxA, minB, maxB);
    }
    void Open(const btCollisionObject* first, const btCollisionObject* second) {
        if (m_dispatcher->needsCollision(second, first)) manifold_ = m_dispatcher->getNewManifold(second, first);
    }
    void Close() {
        if (manifold_) m_dispatcher->releaseManifold(manifold_);
        manifold_ = nullptr;
    }

    btPersistentManifold* manifold_ = nullptr;
};
// Bullet's algorithm pool hands out blocks the size of its own largest algorithm.
static_assert(sizeof(BoxPairAlgorithm) <= sizeof(btCompoundCollisionAlgorithm));

// Bullet works out each kinematic body's velocity from its last two poses in every step (the
// rotation between them as an axis and angle, a good part of its step). Code places them
// with both poses the same, and then the answer depends on the rotation alone: it is kept per
// body and reused while the rotation stays, so it is bit for bit what Bullet would compute.
class World : public btDiscreteDynamicsWorld {
public:
    using btDiscreteDynamicsWorld::btDiscreteDynamicsWorld;

    // Bodies carry their slot as user index; room for that many, grown while the scene is built.
    void ReserveSlots(size_t n) {
        if (saved_.size() < n) saved_.resize(n);
    }

protected:
    void saveKinematicState(btScalar timeStep) override {
        for (int i = 0; i < m_collisionObjects.size(); ++i) {
            btRigidBody* body = btRigidBody::upcast(m_collisionObjects[i]);
            if (body && body->getActivationState() != ISLAND_SLEEPING && body->isKinematicObject())
                SaveKinematic(*body, timeStep);
        }
    }

private:
    struct Saved {
        btMatrix3x3 basis;
        btScalar timeStep = 0;
        btVector3 linear, angular;
        bool valid = false;
    };

    void SaveKinematic(btRigidBody& body, btScalar timeStep) {
        const int slot = body.getUserIndex();
        if (slot < 0 || static_cast<size_t>(slot) >= saved_.size() || timeStep == btScalar(0) || body.getMotionState()) {
            body.saveKinematicState(timeStep);
            return;
        }
        Saved& s = saved_[static_cast<size_t>(slot)];
        const bool still = SameBits(body.getWorldTransform(), body.getInterpolationWorldTransform());
        if (still && s.valid && s.timeStep == timeStep && SameBits(s.basis, body.getWorldTransform().getBasis())) {
            body.setLinearVelocity(s.linear);
            body.setAngularVelocity(s.angular);
            body.setInterpolationLinearVelocity(s.linear);
            body.setInterpolationAngularVelocity(s.angular);
            return;
        }
        body.saveKinematicState(timeStep);
        s.valid = still;
        s.basis = body.getWorldTransform().getBasis();
        s.timeStep = timeStep;
        s.linear = body.getLinearVelocity();
        s.angular = body.getAngularVelocity();
    }

    std::vector<Saved> saved_;
};
}  // namespace

struct PhysicsWorld::Impl {
    // The rotation last given to Bullet and what follows from it: traffic moves without
    // turning, so all of it is mostly reused. The first cache line is all a pose push of a body on
    // its compound reads; a body on its box reads the second as well: its box's matrix and the
    // box's centre turned, as Bullet's product of the pose and the box's placement gives them.
    struct alignas(64) PushedPose {
        glm::quat rotation = NoRotation();  // none yet: the first push works the rest out
        btMatrix3x3 basis = btMatrix3x3::getIdentity();
        btMatrix3x3 boxBasis = btMatrix3x3::getIdentity();
        btVector3 boxOffset{0, 0, 0};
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
    btDefaultCollisionConfiguration config{PoolSizes()};
    BoxPairAlgorithm::CreateFunc boxPairs;
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    World world{&dispatcher, &broadphase, &solver, &config};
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
    // Components' enabled flags as last read: the colliders' lines are read again only in a
    // step after some component's flag was written.
    std::uint32_t enabledWrites = Component::EnabledFlag::writes();
    std::vector<int> shownOrHidden;  // slots, in no order, maybe twice
    std::vector<int> inOrder;        // those and the bodies in the world, for a step that takes them together
    std::vector<std::uint64_t> previous, current;
    std::vector<Pair> started;
    StepTiming timing;
    bool timingOn = false;

    // The pairs that can touch at once are the two player cars' neighbours and the wrecks;
    // Bullet's default pools (4096 of each, about 4 MB) are far beyond that. Past the pool
    // Bullet falls back to the heap, so a rare pile-up still works.
    static btDefaultCollisionConstructionInfo PoolSizes() {
        btDefaultCollisionConstructionInfo info;
        info.m_defaultMaxPersistentManifoldPoolSize = 256;
        info.m_defaultMaxCollisionAlgorithmPoolSize = 256;
        return info;
    }

    explicit Impl(Engine& e) : engine(e) {
        dispatcher.registerCollisionCreateFunc(COMPOUND_SHAPE_PROXYTYPE, BOX_SHAPE_PROXYTYPE, &boxPairs);
        dispatcher.registerCollisionCreateFunc(BOX_SHAPE_PROXYTYPE, COMPOUND_SHAPE_PROXYTYPE, &boxPairs);
        world.setGravity(btVector3(0, -9.81f, 0));
        // Moving bodies refresh their bounds in every step anyway; static ones are refreshed
        // only when code moves them (PushPose), not in every step.
        world.setForceUpdateAllAabbs(false);
        entries.reserve(512);
        world.ReserveSlots(512);
        live.reserve(512);
        dynamicAt.reserve(512);
        kinematicAt.reserve(512);
        parked.reserve(512);
        shownOrHidden.reserve(64);
        inOrder.reserve(512 + 64);
        reachers.Reserve(64);
        pushed.reserve(64);
        previous.reserve(512);
        current.reserve(512);
        started.reserve(64);
    }

    ~Impl() {
        for (Entry& e : entries)
            if (e.bt && e.inWorld) world.removeRigidBody(e.bt.get());
    }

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

    // A body changing between the compound and the box keeps its place: the box's transform is
    // worked out as Bullet works out the compound's child; the compound takes the object's pose.
    void Reshape(Entry& e) {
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

    void ConfigureBody(Entry& e) {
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
    void AddToWorld(Entry& e) {
        ConfigureBody(e);
        world.addRigidBody(e.bt.get());
        if (IsDynamic(e)) e.bt->setGravity(e.body->useGravity ? world.getGravity() : btVector3(0, 0, 0));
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

    void RemoveFromWorld(Entry& e, int slot) {
        world.removeRigidBody(e.bt.get());
        e.inWorld = false;
        std::erase_if(live, [slot](const Live& l) { return l.slot == slot; });
        IndexKinds();
        // The pair ends: touching again later is a new collision.
        std::erase_if(previous, [slot](std::uint64_t k) {
            return static_cast<int>(k >> 32) == slot || static_cast<int>(k & 0xffffffffu) == slot;
        });
    }

    void IndexKinds() {
        dynamicAt.clear();
        kinematicAt.clear();
        for (size_t k = 0; k < live.size(); ++k) {
            if (live[k].kind == Kind::Dynamic) dynamicAt.push_back(static_cast<std::uint32_t>(k));
            else if (live[k].kind == Kind::Kinematic) kinematicAt.push_back(static_cast<std::uint32_t>(k));
        }
    }

    // Changes what a body in the world is (dynamic, kinematic, static): Bullet sorts its bodies
    // when they are added.
    void Reconfigure(Entry& e) {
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
    void Enter(Entry& e) {
        // The scene sets a collider's size after adding it: shape it as it is now.
        if (e.collider->center != e.builtCenter || e.collider->size != e.builtSize) BuildShape(e);
        e.bt->setCollisionShape(ShapeFor(e));  // placed right away
        PushPose(e.pose, e.object->transform(), *e.bt, e.boxPlacement, OnBox(KindOf(e)));
        AddToWorld(e);
    }

    void Park(Entry& e) {
        e.parked = true;
        widestRadius = std::max(widestRadius, e.radius);
        parked.push_back(Parked{&e.object->transform(), kReachEnter + e.radius, SlotOf(e), e.enabled});
    }

    void Unpark(Entry& e) {
        e.parked = false;
        const int slot = SlotOf(e);
        std::erase_if(parked, [slot](const Parked& p) { return p.slot == slot; });
    }

    static bool IsParkable(const Entry& e) { return e.body && e.body->isKinematic(); }

    // Kinematic bodies come into Bullet's world when a dynamic body gets near and park again
    // when all are far. Runs once the poses of this step are known. No reach asked for is
    // beyond the widest: widestRadius holds every radius a parked or kinematic body in the
    // world was given (Park, AddToWorld), and the enter gap is below the leave gap.
    void UpdateReach() {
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
    // `end` that needs a closer look (collider disabled, or inside the box), or 0.
    size_t SkipFarParked(size_t end, const Reachers::Box box) const {
        const Parked* p = parked.data();
        while (end > 0 && p[end - 1].enabled && box.Excludes(p[end - 1].transform->position())) --end;
        return end;
    }

    // Gives Bullet the transform's pose as the body's current and interpolated one; for a body
    // on its box, the pose times the box's placement (the product the compound makes for its
    // child), taken apart as Bullet's product works it out (matrix times matrix; the placement's
    // origin turned, plus the position), so a push that keeps the rotation only adds.
    static void PushPose(PushedPose& pose, const Transform& t, btRigidBody& bt, const btTransform& placement,
                         bool onBox) {
        const glm::quat q = t.rotation();
        if (std::memcmp(&q, &pose.rotation, sizeof q) != 0) {
            pose.basis = Basis(q);
            pose.rotation = q;
            pose.boxBasis = pose.basis * placement.getBasis();
            pose.boxOffset = placement.getOrigin().dot3(pose.basis[0], pose.basis[1], pose.basis[2]);
        }
        const btVector3 position = ToBt(t.position());
        if (onBox) {
            Place(bt, btTransform(pose.boxBasis, pose.boxOffset + position));
        } else {
            Place(bt, btTransform(pose.basis, position));
        }
    }
    [[gnu::always_inline]] static void Place(btRigidBody& bt, const btTransform& tr) {
        bt.setWorldTransform(tr);
        bt.setInterpolationWorldTransform(tr);
    }

    // A body in the world that code moved since the last step takes its new pose.
    void PushIfMoved(Live& l) {
        const std::uint32_t version = l.transform->version();
        if (version == l.syncedVersion) return;
        Entry& e = entries[static_cast<size_t>(l.slot)];
        PushPose(e.pose, *l.transform, *l.bt, e.boxPlacement, OnBox(l.kind));
        // Bullet's step leaves the bounds of static bodies as they are (setForceUpdateAllAabbs).
        if (l.kind == Kind::Static) world.updateSingleAabb(l.bt);
        l.syncedVersion = version;
        if (l.kind == Kind::Dynamic) l.bt->activate(true);
    }

    void BuildShape(Entry& e) {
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

    // Takes the colliders' flags into the records, where a step's walks read them.
    void ReadEnabled() {
        for (Entry& e : entries)
            if (e.collider) e.enabled = e.collider->enabled;
        for (Live& l : live) l.enabled = entries[static_cast<size_t>(l.slot)].enabled;
        for (Parked& p : parked) p.enabled = entries[static_cast<size_t>(p.slot)].enabled;
    }

    void Sync() {
        if (const std::uint32_t writes = Component::EnabledFlag::writes(); writes != enabledWrites) {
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
        ApplyPushes();
        UpdateReach();
    }

    // In the order of the entries, as a walk over all of them would take them: bodies enter and
    // leave Bullet's world in that order. Empties the list.
    void SyncInOrder(std::vector<int>& slots) {
        std::sort(slots.begin(), slots.end());
        const auto end = std::unique(slots.begin(), slots.end());
        for (auto it = slots.begin(); it != end; ++it) SyncEntry(static_cast<size_t>(*it));
        slots.clear();
    }

    // Whether the bodies in the world can be brought up to date after those shown or hidden
    // rather than among them: true unless one leaves the world (its collider was disabled) or a
    // static one was moved (its bounds change in Bullet's broadphase, as entering bodies do).
    bool LiveOrderFree() const {
        for (const Live& l : live) {
            if (!l.enabled) return false;
            if (l.kind == Kind::Static && l.transform->version() != l.syncedVersion) return false;
        }
        return true;
    }

    // The entries on `o` and under it.
    void NoteShownOrHidden(const GameObject& o) {
        if (walkAll || o.collidersBelow() == 0) return;
        for (const auto& c : o.components()) {
            // BoxCollider is final: its type compares in one step, where a cast searches.
            if (typeid(*c) != typeid(BoxCollider)) continue;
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

    void SyncLive(Live& l) {
        if (!l.enabled) {
            const int slot = l.slot;
            RemoveFromWorld(entries[static_cast<size_t>(slot)], slot);
            walkAll = true;  // see SyncEntry
            return;
        }
        PushIfMoved(l);
    }

    // Forces and impulses given since the last step act on the bodies that are dynamic and
    // shown now; a kinematic body takes no push. A hidden dynamic body keeps its push for
    // when it is shown again.
    void ApplyPushes() {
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

    void NotePush(Rigidbody& rb) {
        if (rb.pushListed_) return;
        rb.pushListed_ = true;
        pushed.push_back(&rb);
    }

    void ForgetPush(Rigidbody& rb) {
        if (!rb.pushListed_) return;
        rb.pushListed_ = false;
        std::erase(pushed, &rb);
    }

    void SyncEntry(size_t i) {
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

    void PullPoses() {
        for (std::uint32_t k : dynamicAt) {
            Live& l = live[k];
            const btTransform& tr = l.bt->getWorldTransform();
            Transform& t = *l.transform;
            t.SetPosition(ToGlm(tr.getOrigin()));
            t.SetRotation(ToGlm(tr.getRotation()));
            l.syncedVersion = t.version();
        }
    }

    void CollectStartedPairs() {
        current.clear();
        started.clear();
        const int manifolds = dispatcher.getNumManifolds();
        for (int m = 0; m < manifolds; ++m) {
            const btPersistentManifold* pm = dispatcher.getManifoldByIndexInternal(m);
            if (!Touches(*pm)) continue;
            int a = pm->getBody0()->getUserIndex();
            int b = pm->getBody1()->getUserIndex();
            if (a < 0 || b < 0) continue;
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

    static bool Touches(const btPersistentManifold& pm) {
        for (int p = 0; p < pm.getNumContacts(); ++p)
            if (pm.getContactPoint(p).getDistance() <= kTouchDistance) return true;
        return false;
    }

    // The first four touching points of the manifold; returns how many there are.
    static int TouchingPoints(const btPersistentManifold& pm, std::array<ContactPoint, 4>& pts) {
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
    if (impl_->timingOn) {
        const auto start = std::chrono::steady_clock::now();
        impl_->world.stepSimulation(dt, 1, dt);
        impl_->timing.bulletSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    } else {
        impl_->world.stepSimulation(dt, 1, dt);
    }
    ++impl_->timing.steps;
    impl_->PullPoses();
    impl_->CollectStartedPairs();
    impl_->SendEvents();
}

const PhysicsWorld::StepTiming& PhysicsWorld::stepTiming() const { return impl_->timing; }
void PhysicsWorld::SetStepTimingOn(bool on) { impl_->timingOn = on; }

size_t PhysicsWorld::bodiesInWorld() const { return impl_->live.size(); }

void PhysicsWorld::NoteShownOrHidden(GameObject& object) { impl_->NoteShownOrHidden(object); }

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
