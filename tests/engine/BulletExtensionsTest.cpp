// What the physics world plugs into Bullet, each against Bullet's own answer: its memory, the
// box-against-compound pairs and the reused velocities of kinematic bodies.
#include "engine/physics/BoxPairAlgorithm.h"
#include "engine/physics/BulletMemory.h"
#include "engine/physics/KinematicVelocityWorld.h"

#include <btBulletDynamicsCommon.h>
#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

using namespace engine;

namespace {

bool SameBits(const btVector3& a, const btVector3& b) {
    for (int i = 0; i < 3; ++i)
        if (std::bit_cast<std::uint32_t>(a[i]) != std::bit_cast<std::uint32_t>(b[i])) return false;
    return true;
}
bool SameBits(const btTransform& a, const btTransform& b) {
    return SameBits(a.getOrigin(), b.getOrigin()) && SameBits(a.getBasis()[0], b.getBasis()[0]) &&
           SameBits(a.getBasis()[1], b.getBasis()[1]) && SameBits(a.getBasis()[2], b.getBasis()[2]);
}

std::uintptr_t Address(const void* p) { return reinterpret_cast<std::uintptr_t>(p); }

// One Bullet world with what it needs, and the bodies and shapes put into it.
template <class WorldT>
struct Rig {
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    WorldT world{&dispatcher, &broadphase, &solver, &config};
    std::vector<std::unique_ptr<btCollisionShape>> shapes;
    std::vector<std::unique_ptr<btRigidBody>> bodies;

    template <class S, class... Args>
    S& Shape(Args&&... args) {
        shapes.push_back(std::make_unique<S>(std::forward<Args>(args)...));
        return static_cast<S&>(*shapes.back());
    }
    btRigidBody& Body(btCollisionShape& shape, btScalar mass, const btTransform& pose) {
        btVector3 inertia(0, 0, 0);
        if (mass > 0) shape.calculateLocalInertia(mass, inertia);
        btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, &shape, inertia);
        info.m_startWorldTransform = pose;
        bodies.push_back(std::make_unique<btRigidBody>(info));
        btRigidBody& b = *bodies.back();
        b.setUserIndex(static_cast<int>(bodies.size()) - 1);
        world.addRigidBody(&b);
        return b;
    }
    ~Rig() {
        for (auto& b : bodies) world.removeRigidBody(b.get());
    }
};

}  // namespace

// --- Bullet's memory --------------------------------------------------------------------------

struct BlockCase {
    const char* name;
    std::size_t first, second;  // sizes asked for one after the other, the first freed in between
    int alignment;
    bool sameBlock;  // the second is handed the first one's block again
};

class BulletMemoryBlocks : public ::testing::TestWithParam<BlockCase> {};

TEST_P(BulletMemoryBlocks, HandsOutAlignedBlocksAndTakesBackEachForItsSizeClass) {
    const BlockCase c = GetParam();
    void* a = BulletMemory::Allocate(c.first, c.alignment);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(Address(a) % static_cast<std::uintptr_t>(c.alignment), 0u);
    std::memset(a, 0xA5, c.first);  // the whole block is ours (the sanitizer build checks it)
    BulletMemory::Free(a);
    void* b = BulletMemory::Allocate(c.second, c.alignment);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(Address(b) % static_cast<std::uintptr_t>(c.alignment), 0u);
    std::memset(b, 0x5A, c.second);
    if (c.sameBlock) {
        EXPECT_EQ(b, a) << "taken back into its size class and handed out again";
    }
    void* other = BulletMemory::Allocate(c.second, c.alignment);
    EXPECT_NE(other, b) << "a block in use is not handed out twice";
    BulletMemory::Free(other);
    BulletMemory::Free(b);
}

INSTANTIATE_TEST_SUITE_P(
    Bullet, BulletMemoryBlocks,
    ::testing::Values(BlockCase{"TheSmallestClass", 1, 32, 16, true}, BlockCase{"OneClassUp", 33, 64, 16, true},
                      BlockCase{"TheLargestClass", 40000, 64 * 1024, 16, true},
                      BlockCase{"BeyondTheClasses", 64 * 1024 + 1, 64 * 1024 + 1, 16, false},
                      BlockCase{"WiderAlignmentThanAClassBlock", 100, 100, 64, false},
                      BlockCase{"NothingAtAll", 0, 0, 16, true}),
    [](const auto& info) { return info.param.name; });

TEST(BulletMemory, OnceInstalledBulletsOwnAllocationsGoThroughIt) {
    BulletMemory::Install();
    BulletMemory::Free(nullptr);  // as Bullet frees an empty array
    void* fromBullet = btAlignedAlloc(200, 16);
    ASSERT_NE(fromBullet, nullptr);
    btAlignedFree(fromBullet);
    void* again = BulletMemory::Allocate(200, 16);
    EXPECT_EQ(again, fromBullet) << "Bullet's block went back to the free list of its class";
    BulletMemory::Free(again);
}

// --- box against compound ---------------------------------------------------------------------

// A dynamic box on a compound (off its centre, as a car's body is) thrown turned onto a static
// box: met by BoxPairAlgorithm as the plain box it is, the fall, the slide and the contacts
// are to the bit those of Bullet's own algorithms with the static box in a compound of its own
// (but for the last bit of the points on the static box, which it keeps in its own frame).
TEST(BoxPairAlgorithm, ABoxMeetsACompoundExactlyAsBulletMeetsTwoCompoundsOfOneBoxEach) {
    const btTransform placement(btQuaternion::getIdentity(), btVector3(0.1f, 0.25f, -0.3f));
    const btTransform groundPose(btQuaternion(btVector3(0, 1, 0), 0.3f), btVector3(0.5f, -1.0f, 0.2f));
    const btTransform dropPose(btQuaternion(btVector3(1, 0.2f, 0.4f).normalized(), 0.5f), btVector3(0, 1.5f, 0));

    BoxPairAlgorithm::CreateFunc boxPairs;  // outlives the world that uses it
    Rig<btDiscreteDynamicsWorld> ours, bullets;
    ours.dispatcher.registerCollisionCreateFunc(COMPOUND_SHAPE_PROXYTYPE, BOX_SHAPE_PROXYTYPE, &boxPairs);
    ours.dispatcher.registerCollisionCreateFunc(BOX_SHAPE_PROXYTYPE, COMPOUND_SHAPE_PROXYTYPE, &boxPairs);

    auto& groundBox = ours.Shape<btBoxShape>(btVector3(3, 0.5f, 3));
    ours.Body(groundBox, 0, groundPose * placement);
    auto& bulletsGroundBox = bullets.Shape<btBoxShape>(btVector3(3, 0.5f, 3));
    auto& bulletsGround = bullets.Shape<btCompoundShape>(false, 1);
    bulletsGround.addChildShape(placement, &bulletsGroundBox);
    bullets.Body(bulletsGround, 0, groundPose);

    btRigidBody* dropped[2];
    for (auto* rig : {&ours, &bullets}) {
        auto& box = rig->Shape<btBoxShape>(btVector3(0.4f, 0.3f, 0.9f));
        auto& compound = rig->Shape<btCompoundShape>(false, 1);
        compound.addChildShape(placement, &box);
        btRigidBody& body = rig->Body(compound, 2.0f, dropPose);
        body.setLinearVelocity(btVector3(2.5f, 0, 1.5f));  // thrown: it slides and tumbles on the ground
        body.setAngularVelocity(btVector3(0, 3, 1));
        dropped[rig == &ours ? 0 : 1] = &body;
    }

    int touchingSteps = 0;
    for (int step = 0; step < 150; ++step) {
        ours.world.stepSimulation(0.02f, 1, 0.02f);
        bullets.world.stepSimulation(0.02f, 1, 0.02f);
        ASSERT_TRUE(SameBits(dropped[0]->getWorldTransform(), dropped[1]->getWorldTransform())) << "step " << step;
        ASSERT_TRUE(SameBits(dropped[0]->getLinearVelocity(), dropped[1]->getLinearVelocity())) << "step " << step;
        ASSERT_TRUE(SameBits(dropped[0]->getAngularVelocity(), dropped[1]->getAngularVelocity())) << "step " << step;

        ASSERT_EQ(ours.dispatcher.getNumManifolds(), bullets.dispatcher.getNumManifolds()) << "step " << step;
        for (int m = 0; m < ours.dispatcher.getNumManifolds(); ++m) {
            const btPersistentManifold& a = *ours.dispatcher.getManifoldByIndexInternal(m);
            const btPersistentManifold& b = *bullets.dispatcher.getManifoldByIndexInternal(m);
            ASSERT_EQ(a.getBody0()->getUserIndex(), b.getBody0()->getUserIndex()) << "the same body first";
            ASSERT_EQ(a.getNumContacts(), b.getNumContacts()) << "step " << step;
            for (int p = 0; p < a.getNumContacts(); ++p) {
                const btManifoldPoint& pa = a.getContactPoint(p);
                const btManifoldPoint& pb = b.getContactPoint(p);
                EXPECT_TRUE(SameBits(pa.getPositionWorldOnA(), pb.getPositionWorldOnA())) << "step " << step;
                EXPECT_TRUE(SameBits(pa.m_normalWorldOnB, pb.m_normalWorldOnB)) << "step " << step;
                EXPECT_EQ(pa.getLifeTime(), pb.getLifeTime()) << "refreshed as often, step " << step;
                // On the ground the point is kept in the box's own frame, not the compound's, and the
                // distance is measured to it.
                EXPECT_LT(pa.getPositionWorldOnB().distance(pb.getPositionWorldOnB()), 1e-5f) << "step " << step;
                EXPECT_NEAR(pa.getDistance(), pb.getDistance(), 1e-6f) << "step " << step;
            }
            if (a.getNumContacts() > 0) ++touchingSteps;
        }
    }
    EXPECT_GT(touchingSteps, 60) << "the box came to lie on the ground";
}

// --- kinematic velocities ---------------------------------------------------------------------

// A kinematic body placed by code, as the game places one (both poses the same), or moved with
// only its pose written, step by step in a world that reuses velocities and in Bullet's own.
// Placed, Bullet gives it no speed at all; moved, a reuse must not hide the move.
struct KinematicMove {
    float angle;     // about a tilted axis
    float x;         // position along x
    bool bothPoses;  // false: only the world transform written, the interpolated one left
    float timeStep;
};

TEST(KinematicVelocityWorld, VelocitiesAreBitForBitBulletsWhetherReusedOrWorkedOutAgain) {
    Rig<KinematicVelocityWorld> ours;
    Rig<btDiscreteDynamicsWorld> bullets;
    ours.world.ReserveSlots(1);
    const auto kinematic = [](auto& rig) {
        btRigidBody& b = rig.Body(rig.template Shape<btBoxShape>(btVector3(1, 1, 2)), 0, btTransform::getIdentity());
        b.setCollisionFlags(b.getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
        b.forceActivationState(DISABLE_DEACTIVATION);
        return &b;
    };
    btRigidBody* const body[2] = {kinematic(ours), kinematic(bullets)};
    const KinematicMove moves[] = {
        {0.7f, 0, true, 0.02f},  {0.7f, 0, true, 0.02f},  {0.7f, 1, true, 0.02f},   // turned, still, placed on
        {0.7f, 1, true, 0.01f},  {0.7f, 2, true, 0.01f},  {1.1f, 2, true, 0.01f},   // another step; turned again
        {1.1f, 4, false, 0.01f}, {1.1f, 4, true, 0.01f},  {1.1f, 4, true, 0.01f},   // a real move, still again
        {0.4f, 4, false, 0.01f}, {0.4f, 4, true, 0.01f},  {0.0f, 5, false, 0.02f},  // a real turn, still; both
        {0.0f, 5, true, 0.02f},
    };
    const btVector3 axis = btVector3(0.3f, 1, 0.2f).normalized();
    bool moving = false, turning = false;
    for (size_t k = 0; k < std::size(moves); ++k) {
        const KinematicMove& m = moves[k];
        const btTransform pose(btQuaternion(axis, m.angle), btVector3(m.x, 0, 0));
        for (btRigidBody* b : body) {
            b->setWorldTransform(pose);
            if (m.bothPoses) b->setInterpolationWorldTransform(pose);
        }
        ours.world.stepSimulation(m.timeStep, 1, m.timeStep);
        bullets.world.stepSimulation(m.timeStep, 1, m.timeStep);
        EXPECT_TRUE(SameBits(body[0]->getLinearVelocity(), body[1]->getLinearVelocity())) << "move " << k;
        EXPECT_TRUE(SameBits(body[0]->getAngularVelocity(), body[1]->getAngularVelocity())) << "move " << k;
        EXPECT_TRUE(SameBits(body[0]->getInterpolationLinearVelocity(), body[1]->getInterpolationLinearVelocity()))
            << "move " << k;
        EXPECT_TRUE(SameBits(body[0]->getInterpolationAngularVelocity(), body[1]->getInterpolationAngularVelocity()))
            << "move " << k;
        moving = moving || body[1]->getLinearVelocity().x() != 0.0f;
        turning = turning || !body[1]->getAngularVelocity().isZero();
    }
    EXPECT_TRUE(moving && turning) << "the real moves and turns had speeds, which a reuse must not hide";
}
