// Bodies, colliders and collision-enter on the real Bullet world.
#include "engine/core/Engine.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Reachers.h"
#include "engine/physics/Rigidbody.h"
#include "tests/engine/Recorder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <vector>
#include <ostream>
#include <string>

using namespace engine;
using enginetest::Recorder;

namespace {

enum class Body { Static, Kinematic, Dynamic };

const char* Name(Body b) {
    switch (b) {
        case Body::Static: return "Static";
        case Body::Kinematic: return "Kinematic";
        case Body::Dynamic: return "Dynamic";
    }
    return "?";
}

// A box with a recorder; a body unless static.
GameObject& MakeBox(Engine& e, const std::string& name, Body kind, glm::vec3 position, glm::vec3 size = glm::vec3(1.0f)) {
    GameObject& o = e.CreateObject(name);
    o.transform().SetPosition(position);
    o.AddComponent<BoxCollider>().size = size;
    if (kind != Body::Static) o.AddComponent<Rigidbody>().SetKinematic(kind == Body::Kinematic);
    o.AddComponent<Recorder>();
    return o;
}

class PhysicsTest : public ::testing::Test {
protected:
    Engine e{{.seed = 11}};

    GameObject& Box(const std::string& name, Body kind, glm::vec3 position, glm::vec3 size = glm::vec3(1.0f)) {
        return MakeBox(e, name, kind, position, size);
    }

    static Recorder& Rec(GameObject& o) { return *o.GetComponent<Recorder>(); }
    static Rigidbody& Rb(GameObject& o) { return *o.GetComponent<Rigidbody>(); }

    // Collision-enter events `self` received from `other`.
    static int Enters(GameObject& self, const GameObject& other) {
        const auto& cs = Rec(self).collisions;
        return static_cast<int>(std::count_if(cs.begin(), cs.end(), [&](const Collision& c) {
            return c.gameObject == &other;
        }));
    }

    void Frames(int n) {
        for (int i = 0; i < n; ++i) e.Step();
    }
};

}  // namespace

TEST_F(PhysicsTest, DroppedBoxEntersTheGroundOnceOnEachSideWithAContactOnTheSurface) {
    GameObject& ground = Box("Ground", Body::Static, {0, 0, 0}, {20, 1, 20});  // top at y = 0.5
    GameObject& box = Box("Box", Body::Dynamic, {0, 2.5f, 0});
    Frames(150);

    EXPECT_NEAR(box.transform().position().y, 1.0f, 0.03f) << "comes to rest on the ground";
    ASSERT_EQ(Rec(box).collisions.size(), 1u);
    ASSERT_EQ(Rec(ground).collisions.size(), 1u);

    const Collision& onBox = Rec(box).collisions[0];
    EXPECT_EQ(onBox.gameObject, &ground);
    EXPECT_EQ(onBox.rigidbody, nullptr) << "the ground has no body";
    const Collision& onGround = Rec(ground).collisions[0];
    EXPECT_EQ(onGround.gameObject, &box);
    EXPECT_EQ(onGround.rigidbody, &Rb(box));

    for (const Collision* c : {&onBox, &onGround}) {
        ASSERT_GE(c->contactCount, 1);
        ASSERT_LE(c->contactCount, 4);
        for (int i = 0; i < c->contactCount; ++i) {
            const glm::vec3 p = c->GetContact(i).point;
            EXPECT_NEAR(p.y, 0.5f, 0.05f);
            EXPECT_LE(std::abs(p.x), 0.55f);
            EXPECT_LE(std::abs(p.z), 0.55f);
            EXPECT_NEAR(std::abs(c->GetContact(i).normal.y), 1.0f, 0.05f);
        }
    }
}

struct PairCase {
    Body top, bottom;
    bool enters;
};

class CollisionPairs : public PhysicsTest, public ::testing::WithParamInterface<PairCase> {};

TEST_P(CollisionPairs, EnterIsReportedOnlyWhenADynamicBodyTakesPart) {
    const PairCase c = GetParam();
    Box("Floor", Body::Static, {0, -1, 0}, {20, 1, 20});  // top at y = -0.5
    // The bottom box stands on the floor; the top one overlaps it slightly from the start.
    GameObject& bottom = Box("Bottom", c.bottom, {0, 0, 0});
    GameObject& top = Box("Top", c.top, {0, 0.99f, 0});
    Frames(100);
    const int expected = c.enters ? 1 : 0;
    EXPECT_EQ(Enters(top, bottom), expected);
    EXPECT_EQ(Enters(bottom, top), expected);
}

INSTANTIATE_TEST_SUITE_P(Physics, CollisionPairs,
                         ::testing::Values(PairCase{Body::Dynamic, Body::Static, true},
                                           PairCase{Body::Dynamic, Body::Kinematic, true},
                                           PairCase{Body::Dynamic, Body::Dynamic, true},
                                           PairCase{Body::Kinematic, Body::Dynamic, true},
                                           PairCase{Body::Kinematic, Body::Static, false},
                                           PairCase{Body::Kinematic, Body::Kinematic, false},
                                           PairCase{Body::Static, Body::Static, false}),
                         [](const auto& info) {
                             return std::string(Name(info.param.top)) + "On" + Name(info.param.bottom);
                         });

TEST_F(PhysicsTest, KinematicBodyDrivenThroughAStaticBoxStaysSilentButHitsADynamicOne) {
    GameObject& wall = Box("Wall", Body::Static, {0, 0, 5});
    GameObject& crate = Box("Crate", Body::Dynamic, {0, 0, -5});
    Rb(crate).useGravity = false;
    GameObject& mover = Box("Mover", Body::Kinematic, {0, 0, -8});
    // Sweeps from z = -8 to beyond the wall at 10 units per second.
    Rec(mover).onUpdate = [&](Recorder& self) {
        Rb(self.gameObject()).MovePosition({0, 0, -8.0f + 10.0f * static_cast<float>(e.time())});
    };
    Frames(85);
    EXPECT_GT(mover.transform().position().z, 8.0f);
    EXPECT_EQ(Enters(mover, wall), 0);
    EXPECT_EQ(Enters(wall, mover), 0);
    EXPECT_GE(Enters(mover, crate), 1);
    EXPECT_EQ(Enters(mover, crate), Enters(crate, mover));
    EXPECT_GT(crate.transform().position().z, -5.0f) << "the crate was pushed";
}

TEST_F(PhysicsTest, HiddenObjectLeavesTheSimulationAndTouchingAgainIsANewEnter) {
    GameObject& ground = Box("Ground", Body::Static, {0, 0, 0}, {20, 1, 20});
    GameObject& box = Box("Box", Body::Dynamic, {0, 1.5f, 0});
    Frames(80);
    ASSERT_EQ(Enters(box, ground), 1);
    EXPECT_EQ(e.physics().bodiesInWorld(), 2u);

    box.SetActive(false);
    Frames(20);
    EXPECT_EQ(e.physics().bodiesInWorld(), 1u);
    const float restY = box.transform().position().y;
    EXPECT_NEAR(restY, 1.0f, 0.03f) << "a hidden body neither falls nor moves";

    box.transform().SetPosition({0, 1.5f, 0});  // lifted while hidden
    box.SetActive(true);
    Frames(80);
    EXPECT_EQ(e.physics().bodiesInWorld(), 2u);
    EXPECT_EQ(Enters(box, ground), 2);
    EXPECT_EQ(Enters(ground, box), 2);

    // Hidden and shown again in place, still resting on the ground.
    box.SetActive(false);
    e.Step();
    box.SetActive(true);
    Frames(10);
    EXPECT_EQ(Enters(box, ground), 3);
}

TEST_F(PhysicsTest, HidingShowingOrReparentingAnAncestorTakesTheCollidersUnderItOutAndIn) {
    GameObject& ground = Box("Ground", Body::Static, {0, 0, 0}, {20, 1, 20});
    GameObject& holder = e.CreateObject("Holder");
    GameObject& mid = e.CreateObject("Mid");
    mid.SetParent(&holder);
    GameObject& box = Box("Box", Body::Dynamic, {0, 1.5f, 0});
    box.SetParent(&mid);
    // Shown in the same step as the holder is hidden: the two must not be confused.
    GameObject& other = Box("Other", Body::Dynamic, {5, 1.5f, 0});
    other.SetActive(false);
    Frames(60);
    ASSERT_EQ(Enters(box, ground), 1);
    EXPECT_EQ(holder.collidersBelow(), 1);
    EXPECT_EQ(e.physics().bodiesInWorld(), 2u);

    holder.SetActive(false);
    other.SetActive(true);
    e.Step();
    EXPECT_EQ(e.physics().bodiesInWorld(), 2u) << "ground and Other";
    Frames(60);
    EXPECT_EQ(Enters(other, ground), 1);

    holder.SetActive(true);
    Frames(10);
    EXPECT_EQ(e.physics().bodiesInWorld(), 3u);
    EXPECT_EQ(Enters(box, ground), 2) << "back in the world, touching again is a new enter";

    GameObject& hiddenParent = e.CreateObject("Hidden");
    hiddenParent.SetActive(false);
    mid.SetParent(&hiddenParent);
    e.Step();
    EXPECT_EQ(e.physics().bodiesInWorld(), 2u) << "moved under a hidden object";
    EXPECT_EQ(holder.collidersBelow(), 0);
    EXPECT_EQ(hiddenParent.collidersBelow(), 1);

    mid.SetParent(nullptr);
    Frames(10);
    EXPECT_EQ(e.physics().bodiesInWorld(), 3u) << "a shown root again";
    EXPECT_EQ(Enters(box, ground), 3);

    e.Destroy(box);
    e.Step();
    EXPECT_EQ(mid.collidersBelow(), 0);
    EXPECT_EQ(e.physics().bodiesInWorld(), 2u);
}

TEST_F(PhysicsTest, ShowingMoreCollidersInOneStepThanAreUsuallySeenStillTakesThemAllIn) {
    Frames(2);
    GameObject& holder = e.CreateObject("Holder");
    holder.SetActive(false);
    constexpr int kBoxes = 100;
    for (int i = 0; i < kBoxes; ++i) Box("Wall", Body::Static, {2.0f * i, 0, 0}).SetParent(&holder);
    Frames(2);
    EXPECT_EQ(e.physics().bodiesInWorld(), 0u);
    holder.SetActive(true);
    e.Step();
    EXPECT_EQ(e.physics().bodiesInWorld(), size_t{kBoxes});
    holder.SetActive(false);
    e.Step();
    EXPECT_EQ(e.physics().bodiesInWorld(), 0u);
}

TEST_F(PhysicsTest, BoxesCreatedDuringPlayJoinTheSimulation) {
    Box("Ground", Body::Static, {0, 0, 0}, {20, 1, 20});
    Frames(10);
    GameObject& late = Box("Late", Body::Dynamic, {0, 3, 0});
    GameObject& wall = Box("Wall", Body::Static, {5, 0.5f, 0});
    GameObject& copy = e.Instantiate(late, {5, 3, 0}, glm::quat(1, 0, 0, 0));  // drops onto the wall
    Frames(100);
    EXPECT_EQ(e.physics().bodiesInWorld(), 4u);
    EXPECT_NEAR(late.transform().position().y, 1.0f, 0.03f);
    EXPECT_NEAR(copy.transform().position().y, 1.5f, 0.03f);
    EXPECT_EQ(Enters(copy, wall), 1);
}

TEST_F(PhysicsTest, ColliderTakingTheSlotOfADestroyedOneGetsItsOwnEnter) {
    // A pooled-car pattern: the resting box goes and a new one appears in its place in the same frame.
    GameObject& ground = Box("Ground", Body::Static, {0, 0, 0}, {20, 1, 20});
    GameObject& old = Box("Old", Body::Dynamic, {0, 1.5f, 0});
    Frames(60);
    ASSERT_EQ(Enters(ground, old), 1);
    const glm::vec3 rest = old.transform().position();
    e.Destroy(old);
    GameObject& fresh = Box("Fresh", Body::Dynamic, rest);
    Frames(5);
    EXPECT_EQ(Enters(fresh, ground), 1);
    EXPECT_EQ(Enters(ground, fresh), 1);
}

TEST_F(PhysicsTest, ObjectHiddenByTheOtherSidesHandlerIsNotTold) {
    GameObject& ground = Box("Ground", Body::Static, {0, 0, 0}, {20, 1, 20});  // told first: created first
    GameObject& box = Box("Box", Body::Dynamic, {0, 1.5f, 0});
    Rec(ground).onCollision = [](Recorder&, const Collision& c) { c.gameObject->SetActive(false); };
    Frames(60);
    EXPECT_EQ(Enters(ground, box), 1);
    EXPECT_EQ(Enters(box, ground), 0);
    EXPECT_FALSE(box.activeSelf());
}

TEST_F(PhysicsTest, DisabledColliderLeavesTheSimulationAndEnabledAgainRejoins) {
    GameObject& ground = Box("Ground", Body::Static, {0, 0, 0}, {20, 1, 20});
    GameObject& box = Box("Box", Body::Dynamic, {0, 1.5f, 0});
    Frames(60);
    BoxCollider& collider = *box.GetComponent<BoxCollider>();
    collider.enabled = false;
    Frames(5);
    EXPECT_EQ(e.physics().bodiesInWorld(), 1u);
    box.transform().SetPosition({0, 1.5f, 0});
    collider.enabled = true;
    Frames(60);
    EXPECT_EQ(e.physics().bodiesInWorld(), 2u);
    EXPECT_NEAR(box.transform().position().y, 1.0f, 0.03f);
    EXPECT_EQ(Enters(box, ground), 2);
}

// Writes of `enabled` between two steps, against a body in each state: the next step goes by
// the last value written, whatever came before it, and a write of the value it already has
// changes nothing (no leaving and joining again: no new enter).
struct EnabledWrites {
    const char* name;
    Body kind;
    glm::vec3 where;  // the crate rests at the origin; beyond 20 a kinematic body is parked
    std::vector<bool> writes;
};

std::ostream& operator<<(std::ostream& os, const EnabledWrites& c) { return os << c.name; }

class EnabledWritesBetweenSteps : public PhysicsTest, public ::testing::WithParamInterface<EnabledWrites> {};

TEST_P(EnabledWritesBetweenSteps, TheNextStepSeesTheLastValueWritten) {
    const EnabledWrites& c = GetParam();
    GameObject& ground = Box("Ground", Body::Static, {0, -1, 0}, {400, 1, 400});  // top at y = -0.5
    GameObject& crate = Box("Crate", Body::Dynamic, {0, 0, 0});
    GameObject& subject = Box("Subject", c.kind, c.where);
    Frames(30);
    const bool parked = c.kind == Body::Kinematic && glm::length(c.where) > 20.0f;
    ASSERT_EQ(e.physics().bodiesInWorld(), parked ? 2u : 3u);
    const int enters = Enters(ground, subject);

    for (bool on : c.writes) subject.GetComponent<BoxCollider>()->enabled = on;
    e.Step();
    const bool on = c.writes.back();
    EXPECT_EQ(e.physics().bodiesInWorld(), 2u + (on && !parked ? 1u : 0u));
    EXPECT_EQ(Enters(ground, subject), enters) << "left and joined again";

    // A parked body is looked at again when a dynamic body comes near, and only if enabled.
    if (parked) {
        crate.transform().SetPosition(c.where + glm::vec3(0, 0, -3));
        Frames(2);
        EXPECT_EQ(e.physics().bodiesInWorld(), on ? 3u : 2u);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Physics, EnabledWritesBetweenSteps,
    ::testing::Values(EnabledWrites{"DynamicDisabled", Body::Dynamic, {3, 0, 0}, {false}},
                      EnabledWrites{"DynamicDisabledAndEnabledAgain", Body::Dynamic, {3, 0, 0}, {false, true}},
                      EnabledWrites{"DynamicEnabledAsItWas", Body::Dynamic, {3, 0, 0}, {true}},
                      EnabledWrites{"DynamicToldTwiceThenDisabled", Body::Dynamic, {3, 0, 0}, {true, false, false}},
                      EnabledWrites{"NearKinematicDisabled", Body::Kinematic, {3, 0, 0}, {false}},
                      EnabledWrites{"NearKinematicDisabledAndEnabledAgain", Body::Kinematic, {3, 0, 0}, {false, true}},
                      EnabledWrites{"ParkedDisabled", Body::Kinematic, {0, 0, 100}, {false}},
                      EnabledWrites{"ParkedDisabledAndEnabledAgain", Body::Kinematic, {0, 0, 100}, {false, true}},
                      EnabledWrites{"StaticDisabled", Body::Static, {3, 0, 0}, {false}},
                      EnabledWrites{"StaticEnabledAsItWas", Body::Static, {3, 0, 0}, {true}}),
    [](const ::testing::TestParamInfo<EnabledWrites>& info) { return std::string(info.param.name); });

// The engine that owns a component counts the writes of its flag, which is what its physics
// looks at in every step; engines side by side (as here) do not count each other's.
TEST(EnabledFlag, EachEngineCountsTheWritesOfItsOwnComponentsOnly) {
    Engine a{{.seed = 1}};
    Engine b{{.seed = 2}};
    Recorder& inA = a.CreateObject("InA").AddComponent<Recorder>();
    Recorder& inB = b.CreateObject("InB").AddComponent<Recorder>();
    GameObject& asset = b.CreateAsset("Template");
    Recorder& onAsset = asset.AddComponent<Recorder>();
    const std::uint32_t beforeA = a.enabledWrites(), beforeB = b.enabledWrites();

    inB.enabled = false;
    inB.enabled = false;       // the value it has is a write too
    inB.enabled = inA.enabled;  // and so is another flag's value
    onAsset.enabled = false;   // a template is in no scene: nothing keeps its flag
    EXPECT_EQ(b.enabledWrites(), beforeB + 3);
    EXPECT_EQ(a.enabledWrites(), beforeA) << "the other engine's writes";

    Recorder& copy = *b.Instantiate(asset, glm::vec3(0.0f), glm::quat(1, 0, 0, 0)).GetComponent<Recorder>();
    EXPECT_EQ(b.enabledWrites(), beforeB + 3) << "a copy's flag is no write";
    EXPECT_FALSE(copy.enabled);
    copy.enabled = true;
    EXPECT_EQ(b.enabledWrites(), beforeB + 4) << "a copy counts in the engine it joined";
    EXPECT_EQ(a.enabledWrites(), beforeA);
}

TEST_F(PhysicsTest, ColliderOfACopyLeavesTheSimulationWhenDisabledAndRejoinsWhenEnabled) {
    Box("Ground", Body::Static, {0, 0, 0}, {20, 1, 20});
    GameObject& crate = e.CreateAsset("Crate");
    crate.AddComponent<BoxCollider>();
    crate.AddComponent<Rigidbody>();
    GameObject& copy = e.Instantiate(crate, {0, 1.5f, 0}, glm::quat(1, 0, 0, 0));
    Frames(10);
    ASSERT_EQ(e.physics().bodiesInWorld(), 2u);
    copy.GetComponent<BoxCollider>()->enabled = false;
    Frames(1);
    EXPECT_EQ(e.physics().bodiesInWorld(), 1u);
    copy.GetComponent<BoxCollider>()->enabled = true;
    Frames(1);
    EXPECT_EQ(e.physics().bodiesInWorld(), 2u);
}

TEST_F(PhysicsTest, HiddenObjectHearsNoCollisions) {
    GameObject& ground = Box("Ground", Body::Static, {0, 0, 0}, {20, 1, 20});
    GameObject& box = Box("Box", Body::Dynamic, {0, 1.5f, 0});
    ground.SetActive(false);
    Frames(30);
    EXPECT_TRUE(Rec(box).collisions.empty());
    EXPECT_LT(box.transform().position().y, 0.0f) << "falls through the hidden ground";
}

TEST_F(PhysicsTest, ExplosionImpulsePushesAReleasedBodyAwayAndUp) {
    GameObject& car = Box("Car", Body::Kinematic, {0, 0.5f, 2.0f});
    Frames(5);
    EXPECT_EQ(car.transform().position(), glm::vec3(0, 0.5f, 2.0f)) << "kinematic: gravity does not act";

    const glm::vec3 blast{0, 0.5f, 0};
    Rb(car).AddExplosionForce(10.0f, blast, 10.0f, 0.9f, ForceMode::Impulse);
    e.Step();
    EXPECT_EQ(car.transform().position(), glm::vec3(0, 0.5f, 2.0f)) << "kinematic bodies ignore explosions";

    Rb(car).SetKinematic(false);
    Rb(car).AddExplosionForce(10.0f, blast, 10.0f, 0.9f, ForceMode::Impulse);
    e.Step();
    const glm::vec3 v = Rb(car).velocity();
    EXPECT_GT(v.z, 3.0f) << "away from the blast";
    EXPECT_GT(v.y, 1.0f) << "lifted by the upward modifier";
    EXPECT_NEAR(v.x, 0.0f, 1e-3f);
    Frames(10);
    EXPECT_GT(car.transform().position().z, 2.5f);
    EXPECT_GT(car.transform().position().y, 0.6f);
}

TEST_F(PhysicsTest, APushWaitsWhileItsDynamicBodyIsHiddenAndDiesWithIt) {
    GameObject& hidden = Box("Hidden", Body::Dynamic, {0, 0, 0});
    GameObject& doomed = Box("Doomed", Body::Dynamic, {5, 0, 0});
    for (GameObject* o : {&hidden, &doomed}) Rb(*o).useGravity = false;
    e.Step();
    hidden.SetActive(false);
    Rb(hidden).AddForce({0, 0, 3}, ForceMode::VelocityChange);
    Rb(doomed).AddForce({0, 0, 3}, ForceMode::VelocityChange);
    e.Destroy(doomed);  // its push is forgotten with it (the sanitizer build sees a dangling one)
    Frames(3);
    EXPECT_EQ(hidden.transform().position(), glm::vec3(0.0f)) << "hidden: not simulated";
    hidden.SetActive(true);
    e.Step();
    EXPECT_NEAR(Rb(hidden).velocity().z, 3.0f, 1e-4f) << "the push acts once the body is shown";
}

struct BlastCase {
    float distance;  // from the body's centre, level with it
    bool pushes;
};
void PrintTo(const BlastCase& c, std::ostream* os) { *os << c.distance << (c.pushes ? " away, pushes" : " away, no push"); }

class ExplosionReach : public PhysicsTest, public ::testing::WithParamInterface<BlastCase> {};

TEST_P(ExplosionReach, WeakensWithDistanceAndStopsAtTheRadius) {
    GameObject& near = Box("Near", Body::Dynamic, {0, 0, 0});
    Rb(near).useGravity = false;
    const float d = GetParam().distance;
    Rb(near).AddExplosionForce(10.0f, {0, 0, -d}, 10.0f, 0.0f, ForceMode::Impulse);
    e.Step();
    const float speed = glm::length(Rb(near).velocity());
    if (GetParam().pushes) {
        EXPECT_NEAR(speed, 10.0f * (1.0f - d / 10.0f), 0.05f);
        EXPECT_GT(Rb(near).velocity().z, 0.0f);
    } else {
        EXPECT_NEAR(speed, 0.0f, 1e-4f);
    }
}

INSTANTIATE_TEST_SUITE_P(Physics, ExplosionReach,
                         ::testing::Values(BlastCase{1.0f, true}, BlastCase{5.0f, true}, BlastCase{9.0f, true},
                                           BlastCase{11.0f, false}));

TEST_F(PhysicsTest, ImpulseDependsOnMassAndVelocityChangeDoesNot) {
    GameObject& light = Box("Light", Body::Dynamic, {0, 0, 0});
    GameObject& heavy = Box("Heavy", Body::Dynamic, {10, 0, 0});
    GameObject& heavy2 = Box("Heavy2", Body::Dynamic, {20, 0, 0});
    for (GameObject* o : {&light, &heavy, &heavy2}) Rb(*o).useGravity = false;
    Rb(heavy).mass = 4.0f;
    Rb(heavy2).mass = 4.0f;
    Rb(light).AddForce({0, 0, 4}, ForceMode::Impulse);
    Rb(heavy).AddForce({0, 0, 4}, ForceMode::Impulse);
    Rb(heavy2).AddForce({0, 0, 4}, ForceMode::VelocityChange);
    e.Step();
    EXPECT_NEAR(Rb(light).velocity().z, 4.0f, 1e-3f);
    EXPECT_NEAR(Rb(heavy).velocity().z, 1.0f, 1e-3f);
    EXPECT_NEAR(Rb(heavy2).velocity().z, 4.0f, 1e-3f);
}

TEST_F(PhysicsTest, VelocitySetOnADynamicBodyMovesIt) {
    GameObject& box = Box("Box", Body::Dynamic, {0, 0, 0});
    Rb(box).useGravity = false;
    e.Step();  // in the world
    Rb(box).SetVelocity({2, 0, -1});
    Frames(50);
    EXPECT_NEAR(box.transform().position().x, 2.0f, 0.05f);
    EXPECT_NEAR(box.transform().position().z, -1.0f, 0.05f);
    EXPECT_NEAR(box.transform().position().y, 0.0f, 1e-3f);
    EXPECT_NEAR(Rb(box).velocity().x, 2.0f, 1e-3f);

    GameObject& still = Box("Still", Body::Kinematic, {5, 0, 0});
    e.Step();
    Rb(still).SetVelocity({3, 0, 0});
    Frames(10);
    EXPECT_EQ(still.transform().position(), glm::vec3(5, 0, 0)) << "velocity does not move kinematic bodies";
}

TEST_F(PhysicsTest, AngularVelocityTurnsADynamicBody) {
    GameObject& box = Box("Box", Body::Dynamic, {0, 0, 0});
    Rb(box).useGravity = false;
    e.Step();
    Rb(box).SetAngularVelocity({0, 1, 0});
    Frames(50);  // one second at one radian per second
    const glm::vec3 f = box.transform().forward();
    EXPECT_NEAR(std::atan2(f.x, f.z), 1.0f, 0.05f);
    EXPECT_NEAR(Rb(box).angularVelocity().y, 1.0f, 0.02f);
}

TEST_F(PhysicsTest, CodeWrittenPosesOfADynamicBodyAreHonouredByTheNextStep) {
    GameObject& ground = Box("Ground", Body::Static, {0, 0, 40}, {4, 1, 4});
    GameObject& car = Box("Car", Body::Dynamic, {0, 3, 0});
    Rigidbody& rb = Rb(car);
    rb.useGravity = false;
    // The car's pose is the code's: every frame it is written further along z, dipping
    // slightly into the ground box as it passes over it.
    glm::vec3 written{0.0f};
    bool haveWritten = false;
    int checked = 0;
    float worstDrift = 0.0f;
    Rec(car).onUpdate = [&](Recorder& self) {
        const glm::vec3 afterStep = self.transform().position();
        if (haveWritten && std::abs(written.z - 40.0f) > 3.0f) {  // clear of the ground box
            worstDrift = std::max(worstDrift, glm::length(afterStep - written));
            ++checked;
        }
        written = {0, 0.9f, 30.0f + 25.0f * static_cast<float>(e.time())};
        self.transform().SetPosition(written);
        rb.SetVelocity({0, 0, 0});
        haveWritten = true;
    };
    Frames(40);
    EXPECT_GT(checked, 20);
    EXPECT_LT(worstDrift, 1e-3f);
    EXPECT_GT(written.z, 48.0f);
    EXPECT_EQ(Enters(car, ground), 1) << "a code-driven body still reports contacts";
    EXPECT_EQ(Enters(ground, car), 1);

    // A single write, the body otherwise left alone.
    Rec(car).onUpdate = nullptr;
    car.transform().SetPosition({50, 10, 50});
    e.Step();
    EXPECT_NEAR(glm::length(car.transform().position() - glm::vec3(50, 10, 50)), 0.0f, 1e-3f);
}

TEST_F(PhysicsTest, StaticBoxMovedByCodeIsMetWhereItNowIs) {
    // Road pieces are static boxes that the code moves along under code-driven cars.
    GameObject& piece = Box("Piece", Body::Static, {0, 0, 30}, {4, 1, 4});
    GameObject& car = Box("Car", Body::Dynamic, {0, 0.9f, 0});
    Rb(car).useGravity = false;
    Rec(car).onUpdate = [&](Recorder& self) {
        self.transform().SetPosition({0, 0.9f, 0});
        Rb(self.gameObject()).SetVelocity({0, 0, 0});
    };
    Rec(piece).onUpdate = [&](Recorder& self) { self.transform().Translate({0, 0, -0.5f}); };
    Frames(100);  // the piece passes under the car from z = 30 to z = -20
    EXPECT_LT(piece.transform().position().z, -15.0f);
    EXPECT_EQ(Enters(car, piece), 1);
    EXPECT_EQ(Enters(piece, car), 1);
}

// A static box that stood still for a while and is then moved once, by each way code writes a
// place, is met where it now is: physics looks at static boxes again only after such a write.
enum class Move { SetPosition, SetLocalPosition, Translate, SetPositionAndRotation, SetParent };
void PrintTo(Move m, std::ostream* os) {
    constexpr const char* kNames[] = {"SetPosition", "SetLocalPosition", "Translate", "SetPositionAndRotation", "SetParent"};
    *os << kNames[static_cast<int>(m)];
}

class StaticMovedOnceTest : public PhysicsTest, public ::testing::WithParamInterface<Move> {};

TEST_P(StaticMovedOnceTest, IsMetWhereItNowIs) {
    GameObject& piece = Box("Piece", Body::Static, {0, 0, 30}, {4, 1, 4});
    GameObject& holder = e.CreateObject("Holder");
    holder.transform().SetPosition({0, 0, -30});
    GameObject& car = Box("Car", Body::Dynamic, {0, 0.9f, 0});
    Rb(car).useGravity = false;
    Rec(car).onUpdate = [&](Recorder& self) {
        self.transform().SetPosition({0, 0.9f, 0});
        Rb(self.gameObject()).SetVelocity({0, 0, 0});
    };
    Frames(10);
    ASSERT_EQ(Enters(car, piece), 0);
    switch (GetParam()) {
        case Move::SetPosition: piece.transform().SetPosition({0, 0, 0}); break;
        case Move::SetLocalPosition: piece.transform().SetLocalPosition({0, 0, 0}); break;
        case Move::Translate: piece.transform().Translate({0, 0, -30}); break;
        case Move::SetPositionAndRotation: piece.transform().SetPositionAndRotation({0, 0, 0}, glm::quat(1, 0, 0, 0)); break;
        case Move::SetParent: piece.SetParent(&holder); break;  // its place is now taken from the holder's
    }
    ASSERT_EQ(piece.transform().position(), glm::vec3(0.0f));
    Frames(3);
    EXPECT_EQ(Enters(car, piece), 1);
    EXPECT_EQ(Enters(piece, car), 1);
}

INSTANTIATE_TEST_SUITE_P(Physics, StaticMovedOnceTest,
                         ::testing::Values(Move::SetPosition, Move::SetLocalPosition, Move::Translate,
                                           Move::SetPositionAndRotation, Move::SetParent));

TEST_F(PhysicsTest, BodyAddedAfterItsColliderAndRemovedAgainChangesHowItMoves) {
    GameObject& o = e.CreateObject("Late");
    o.transform().SetPosition({0, 5, 0});
    o.AddComponent<BoxCollider>();
    Frames(5);
    EXPECT_EQ(o.transform().position().y, 5.0f) << "a collider alone is static";
    Rigidbody& rb = o.AddComponent<Rigidbody>();
    Frames(5);
    EXPECT_LT(o.transform().position().y, 5.0f) << "with a dynamic body it falls";
    e.Destroy(rb);
    e.Step();
    const float y = o.transform().position().y;
    Frames(5);
    EXPECT_EQ(o.transform().position().y, y) << "static again once the body is gone";
    EXPECT_EQ(e.physics().bodiesInWorld(), 1u);
}

// A scene gives a collider its size and centre after adding it; the simulation must use
// them, or a body dropped near the edge of a wide, off-centre floor falls through it.
TEST_F(PhysicsTest, ColliderShapedAfterAddingIsSimulatedAsShaped) {
    GameObject& floor = e.CreateObject("floor");
    auto& shape = floor.AddComponent<BoxCollider>();
    shape.center = glm::vec3(0.0f, -0.5f, 0.0f);
    shape.size = glm::vec3(20.0f, 1.0f, 30.0f);
    GameObject& box = Box("box", Body::Dynamic, glm::vec3(8.0f, 2.0f, 12.0f));
    Frames(150);
    EXPECT_NEAR(box.transform().position().y, 0.5f, 0.05f);
}

// Kinematic bodies far from every dynamic one stay out of Bullet's world; they must still be
// in it by the time they can touch, so the enter comes in the step the boxes first meet.
TEST_F(PhysicsTest, KinematicBodyCarriedFromFarAwayEntersTheWorldInTimeForItsFirstContact) {
    GameObject& crate = Box("Crate", Body::Dynamic, {0, 0, 0});
    Rb(crate).useGravity = false;
    GameObject& mover = Box("Mover", Body::Kinematic, {0, 0, -60});
    std::int64_t enterStep = -1;
    Rec(mover).onCollision = [&](Recorder&, const Collision&) {
        if (enterStep < 0) enterStep = e.physics().stepTiming().steps;
    };
    // One step per frame; each frame moves the mover 0.7 along z for the next step, so the
    // n-th step sees its centre at z = -60 + 0.7 (n - 1). The boxes touch once it is past
    // z = -1: at n = 85 it is at -1.2 (apart), at n = 86 at -0.5 (overlapping).
    int moves = 0;
    Rec(mover).onUpdate = [&](Recorder& self) {
        ++moves;
        self.transform().SetPosition({0, 0, -60.0f + 0.7f * static_cast<float>(moves)});
    };
    e.Step();
    EXPECT_EQ(e.physics().bodiesInWorld(), 1u) << "out of reach: only the crate is simulated";
    Frames(84);  // 85 steps: centre at z = -1.2
    EXPECT_EQ(e.physics().bodiesInWorld(), 2u) << "within reach it is simulated";
    EXPECT_EQ(enterStep, -1);
    e.Step();
    EXPECT_EQ(enterStep, 86);
    EXPECT_EQ(Enters(crate, mover), 1);
}

// Traffic cars and road pieces have their boxes off the object's origin. A kinematic body's
// box is where its centre, turned with the object, puts it: the enter comes in the step that
// box first overlaps the crate, with the contact between the two.
TEST_F(PhysicsTest, OffCentreBoxOfATurnedKinematicBodyTouchesInTheStepItFirstOverlaps) {
    GameObject& crate = Box("Crate", Body::Dynamic, {0, 0, 0});
    Rb(crate).useGravity = false;
    GameObject& mover = Box("Mover", Body::Kinematic, {0, 0, -60});
    // Turned a quarter about y, the centre (-2.1, 0, 0) lies 2.1 ahead of the object along z.
    mover.transform().SetRotation(glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 1, 0)));
    mover.GetComponent<BoxCollider>()->center = {-2.1f, 0.0f, 0.0f};
    std::int64_t enterStep = -1;
    Collision first;
    Rec(mover).onCollision = [&](Recorder&, const Collision& c) {
        if (enterStep >= 0) return;
        enterStep = e.physics().stepTiming().steps;
        first = c;
    };
    // As in the test above, the n-th step sees the object at z = -60 + 0.7 (n - 1): its box's
    // centre is at -1.2 in step 82 (apart) and at -0.5 in step 83 (overlapping).
    int moves = 0;
    Rec(mover).onUpdate = [&](Recorder& self) {
        ++moves;
        self.transform().SetPosition({0, 0, -60.0f + 0.7f * static_cast<float>(moves)});
    };
    Frames(82);
    EXPECT_EQ(enterStep, -1);
    e.Step();
    EXPECT_EQ(enterStep, 83);
    EXPECT_EQ(Enters(crate, mover), 1);
    ASSERT_GT(first.contactCount, 0);
    for (int i = 0; i < first.contactCount; ++i) {
        const glm::vec3 p = first.GetContact(i).point;
        EXPECT_NEAR(p.x, 0.0f, 0.51f);
        EXPECT_NEAR(p.z, -0.25f, 0.3f) << "where the boxes overlap, between z = -0.5 and 0";
    }
}

// Made dynamic, a body is simulated about its object's origin with the box off it; made
// kinematic again it stays where the simulation left it, its box still under what lands on it.
TEST_F(PhysicsTest, OffCentreBoxSwitchingBetweenKinematicAndDynamicKeepsItsPlace) {
    Box("Ground", Body::Static, {0, -1, 0}, {400, 1, 400});  // top at y = -0.5
    GameObject& crate = Box("Crate", Body::Dynamic, {3, 0, 0});
    Rb(crate).useGravity = false;
    GameObject& car = Box("Car", Body::Kinematic, {0, 3, 0});
    car.GetComponent<BoxCollider>()->center = {0.0f, 1.0f, 0.0f};
    Frames(5);
    ASSERT_EQ(e.physics().bodiesInWorld(), 3u) << "the kinematic body is simulated next to the crate";
    EXPECT_EQ(car.transform().position().y, 3.0f);

    // Released with a push from a point between its origin and its box: the push acts from the
    // box's centre, so it goes up and away from that point.
    Rb(car).SetKinematic(false);
    Rb(car).AddExplosionForce(5.0f, {0.0f, 3.5f, 0.0f}, 10.0f, 0.0f, ForceMode::Impulse);
    e.Step();
    EXPECT_GT(Rb(car).velocity().y, 1.0f);
    EXPECT_NEAR(car.transform().position().y, 3.0f, 0.15f) << "released where it was";
    Frames(200);
    // The box rests on the ground with its centre at y = 0: the object's origin is 1 below.
    EXPECT_NEAR(car.transform().position().y, -1.0f, 0.03f);
    EXPECT_NEAR(glm::length(Rb(car).velocity()), 0.0f, 0.05f);
    EXPECT_EQ(Enters(car, *e.Find("Ground")), 1);

    const glm::vec3 rest = car.transform().position();
    Rb(car).SetKinematic(true);
    GameObject& dropped = Box("Dropped", Body::Dynamic, rest + glm::vec3(0.0f, 3.0f, 0.0f));
    Frames(120);
    EXPECT_EQ(car.transform().position(), rest);
    EXPECT_NEAR(dropped.transform().position().y, rest.y + 2.0f, 0.03f) << "on top of the box at y = 0.5";
    EXPECT_EQ(Enters(dropped, car), 1);
}

TEST_F(PhysicsTest, KinematicBodiesLeaveTheWorldOnlyWellBeyondTheReachAndJoinWhenMadeDynamic) {
    Box("Ground", Body::Static, {0, -1, 0}, {400, 1, 400});  // top at y = -0.5
    Box("Crate", Body::Dynamic, {0, 0, 0});
    GameObject& near = Box("Near", Body::Kinematic, {0, 0, 8});  // gap about 6.3: in reach
    GameObject& far = Box("Far", Body::Kinematic, {0, 0, 100});
    Frames(2);
    EXPECT_EQ(e.physics().bodiesInWorld(), 3u) << "ground, crate and the near body";

    // Out past the entering reach but within the leaving one: stays, no churn.
    near.transform().SetPosition({0, 0, 18});  // gap about 16.3
    Frames(2);
    EXPECT_EQ(e.physics().bodiesInWorld(), 3u);
    near.transform().SetPosition({0, 0, 20});  // gap about 18.3
    Frames(2);
    EXPECT_EQ(e.physics().bodiesInWorld(), 2u);

    // A parked body made dynamic is simulated at once: it lands on the ground.
    Rb(far).SetKinematic(false);
    Frames(60);
    EXPECT_EQ(e.physics().bodiesInWorld(), 3u) << "the near body, 80 from it, stays out";
    EXPECT_NEAR(far.transform().position().y, 0.0f, 0.03f);
    EXPECT_EQ(Enters(far, *e.Find("Ground")), 1);
}

// A body that was dynamic in the world, made kinematic while hidden and parked when shown,
// is simulated again as soon as it is made dynamic: what it was the last time it was in the
// world does not count.
TEST_F(PhysicsTest, ParkedBodyThatWasDynamicBeforeIsSimulatedWhenMadeDynamicAgain) {
    GameObject& ground = Box("Ground", Body::Static, {0, -1, 0}, {400, 1, 400});  // top at y = -0.5
    Rb(Box("Crate", Body::Dynamic, {0, 0, 0})).useGravity = false;
    GameObject& car = Box("Car", Body::Dynamic, {0, 2, 100});
    Frames(60);
    ASSERT_EQ(Enters(car, ground), 1);

    car.SetActive(false);
    e.Step();
    Rb(car).SetKinematic(true);
    car.SetActive(true);
    car.transform().SetPosition({0, 2, 100});
    Frames(2);
    ASSERT_EQ(e.physics().bodiesInWorld(), 2u) << "far from the crate it is parked";

    Rb(car).SetKinematic(false);
    Frames(60);
    EXPECT_EQ(e.physics().bodiesInWorld(), 3u);
    EXPECT_NEAR(car.transform().position().y, 0.0f, 0.03f);
    EXPECT_EQ(Enters(car, ground), 2);
}

// Parked bodies come within reach by where they are in the world: a child far in its parent's
// space but brought near by the parent, and a child near in its parent's space but far in the
// world, as well as a root.
TEST_F(PhysicsTest, ParkedBodiesComeWithinReachByTheirWorldPositions) {
    Rb(Box("Crate", Body::Dynamic, {0, 0, 0})).useGravity = false;
    GameObject& nearRoot = e.CreateObject("NearRoot");
    GameObject& farRoot = e.CreateObject("FarRoot");
    farRoot.transform().SetPosition({0, 0, 200});
    GameObject& root = Box("Root", Body::Kinematic, {0, 0, 100});
    GameObject& broughtNear = Box("BroughtNear", Body::Kinematic, {0, 0, 0});
    broughtNear.SetParent(&farRoot);
    broughtNear.transform().SetLocalPosition({0, 0, 106});  // 306 in the world
    GameObject& farChild = Box("FarChild", Body::Kinematic, {0, 0, 0});
    farChild.SetParent(&nearRoot);
    farChild.transform().SetLocalPosition({0, 0, 5});
    Frames(2);
    ASSERT_EQ(e.physics().bodiesInWorld(), 2u) << "the crate and the near child";

    nearRoot.transform().SetPosition({0, 0, 300});  // the child 305 out
    farRoot.transform().SetPosition({0, 0, -300});  // its child 194 behind
    root.transform().SetPosition({0, 0, -100});
    Frames(2);
    EXPECT_EQ(e.physics().bodiesInWorld(), 1u);

    farRoot.transform().SetPosition({0, 0, -100});  // its child 6 from the crate, 106 in its parent
    root.transform().SetPosition({0, 0, 7});
    Frames(2);
    EXPECT_EQ(e.physics().bodiesInWorld(), 3u) << "the crate, the child brought near and the root";
    EXPECT_EQ(farChild.transform().position().z, 305.0f);
}

// A body keeps what its last pose push worked out while it changes kind: moved by code once
// it is kinematic, its box stands at its centre, not where the dynamic body's pose would put it.
TEST_F(PhysicsTest, BodyMadeKinematicAndMovedHasItsBoxAtItsCentre) {
    Rb(Box("Crate", Body::Dynamic, {0, 0, 0})).useGravity = false;  // keeps the car within reach
    GameObject& car = Box("Car", Body::Dynamic, {3, 0, 0});
    Rb(car).useGravity = false;
    car.GetComponent<BoxCollider>()->center = {0.0f, 0.0f, 2.0f};
    Frames(2);
    Rb(car).SetKinematic(true);
    Frames(1);
    car.transform().SetPosition({4, 0, 0});
    Frames(1);
    ASSERT_EQ(e.physics().bodiesInWorld(), 2u);
    EXPECT_EQ(e.physics().CenterOfMass(Rb(car)), glm::vec3(4, 0, 2));
}

// The reach test leaves most far bodies out by a box round the dynamic spheres; that must never
// change an answer of the sphere test, also for points a float step either side of its edge.
namespace {

bool SphereTest(const std::vector<glm::vec4>& spheres, const glm::vec3& p, float own) {
    for (const glm::vec4& s : spheres) {
        const float reach = own + s.w;
        const glm::vec3 d = p - glm::vec3(s);
        if (glm::dot(d, d) < reach * reach) return true;
    }
    return false;
}

}  // namespace

TEST(ReachersTest, AnswersExactlyAsTheSphereTestAtTheEdgesOfReach) {
    std::mt19937 rng(5);
    std::uniform_real_distribution<float> coord(-6000.0f, 6000.0f), near(-3.0f, 3.0f), radius(0.0f, 6.0f);
    constexpr float kGaps[] = {12.0f, 17.0f};
    Reachers reachers;
    int inside = 0, outside = 0;
    for (int set = 0; set < 400; ++set) {
        std::vector<glm::vec4> spheres;
        const glm::vec3 base(coord(rng), coord(rng) * 0.01f, coord(rng));
        const int n = 1 + set % 4;
        for (int i = 0; i < n; ++i) spheres.emplace_back(base + glm::vec3(near(rng), near(rng), near(rng)) * 10.0f, radius(rng));
        const float widestOwn = kGaps[1] + 6.0f;
        reachers.Clear(widestOwn);
        for (const glm::vec4& s : spheres) reachers.Add(glm::vec3(s), s.w);
        reachers.Close();
        // On one axis right at the reach of each sphere, a few float steps either way, with
        // the other axes on the centre or a little off it.
        for (const glm::vec4& s : spheres) {
            for (int axis = 0; axis < 3; ++axis) {
                for (const float sign : {-1.0f, 1.0f}) {
                    for (const bool widest : {true, false}) {
                        // The widest reach is where the box is tightest.
                        const float own = widest ? widestOwn : kGaps[axis % 2] + radius(rng);
                        for (int step = -3; step <= 3; ++step) {
                            glm::vec3 p = glm::vec3(s) + (step % 2 ? glm::vec3(near(rng), near(rng), near(rng)) : glm::vec3(0.0f));
                            p[axis] = glm::vec3(s)[axis] + sign * (own + s.w);
                            for (int i = 0; i < std::abs(step); ++i)
                                p[axis] = std::nextafter(p[axis], step > 0 ? std::numeric_limits<float>::infinity() : -std::numeric_limits<float>::infinity());
                            const bool expected = SphereTest(spheres, p, own);
                            (expected ? inside : outside) += 1;
                            ASSERT_EQ(reachers.Within(p, own), expected) << "set " << set << " axis " << axis << " step " << step;
                            ASSERT_EQ(reachers.WithinWidest(p, own), expected) << "set " << set << " axis " << axis << " step " << step;
                        }
                    }
                }
            }
        }
    }
    EXPECT_GT(inside, 0);
    EXPECT_GT(outside, 0);
}

TEST(ReachersTest, EmptySetsUnusualPointsAndReachesBeyondTheWidestAreAnsweredAsTheSphereTest) {
    Reachers reachers;
    reachers.Clear(20.0f);
    reachers.Close();
    EXPECT_FALSE(reachers.Within(glm::vec3(0.0f), 5.0f)) << "no dynamic body: nothing is within reach";

    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    const std::vector<glm::vec4> spheres = {{0, 0, 0, 2}, {100, 0, 0, 1}};
    struct Case {
        glm::vec3 p;
        float own;
    };
    const Case cases[] = {
        {{0, 0, 21.9f}, 20.0f},   // within
        {{0, 0, 22.1f}, 20.0f},   // just out
        {{0, 0, 60.0f}, 70.0f},   // asks for more than the widest: the box cannot answer
        {{nan, 0, 0}, 20.0f},     // no position
        {{inf, 0, 0}, 20.0f},
        {{0, 0, 0}, -50.0f},      // no length
    };
    reachers.Clear(20.0f);
    for (const glm::vec4& s : spheres) reachers.Add(glm::vec3(s), s.w);
    reachers.Close();
    for (const Case& c : cases) EXPECT_EQ(reachers.Within(c.p, c.own), SphereTest(spheres, c.p, c.own)) << c.p.z << " " << c.own;

    // A sphere with no position takes nothing from the others' answers.
    reachers.Clear(20.0f);
    reachers.Add(glm::vec3(nan), 1.0f);
    reachers.Add(glm::vec3(0.0f), 2.0f);
    reachers.Close();
    EXPECT_TRUE(reachers.Within(glm::vec3(0, 0, 21.9f), 20.0f));
}

// A pool filled ahead: a body made early and hidden, first shown later. Marked to take its
// place when first shown, it plays exactly as a body made at that moment: the same order of
// collision-enter calls (the body made later hears second) and the same bits of every pose.
// Unmarked, it keeps the place it was made in, and a box made after it hears second instead.
TEST(PhysicsMadeAheadTest, BodyMarkedToTakeItsPlaceWhenShownPlaysAsOneMadeThen) {
    enum class Made { OnDemand, AheadInItsPlace, AheadUnmarked };
    struct Played {
        enginetest::Log log;
        std::vector<glm::vec3> poses;
    };
    auto play = [](Made made) {
        Played p;
        Engine e{{.seed = 11}};
        auto box = [&](const std::string& name, Body kind, glm::vec3 at, glm::vec3 size) -> GameObject& {
            GameObject& o = MakeBox(e, name, kind, at, size);
            Recorder& r = *o.GetComponent<Recorder>();
            r.log = &p.log;
            r.label = name;
            return o;
        };
        const glm::vec3 dropAt(0.2f, 2.5f, 0.1f);
        GameObject* pooled = nullptr;
        if (made != Made::OnDemand) {
            pooled = &box("Pooled", Body::Dynamic, dropAt, glm::vec3(1.0f));
            pooled->SetActive(false);
            if (made == Made::AheadInItsPlace) e.physics().OrderOnFirstShow(*pooled);
        }
        GameObject& ground = box("Ground", Body::Static, {0, 0, 0}, {20, 1, 20});
        GameObject& step = box("Step", Body::Static, {0, 0.75f, 0}, {2, 0.5f, 2});  // the pooled box lands here
        GameObject& other = box("Other", Body::Dynamic, {0.1f, 4.0f, 0.0f}, glm::vec3(1.0f));  // and this on it
        for (int i = 0; i < 5; ++i) e.Step();
        if (pooled) pooled->SetActive(true);
        else pooled = &box("Pooled", Body::Dynamic, dropAt, glm::vec3(1.0f));
        p.log.clear();
        for (int i = 0; i < 150; ++i) {
            e.Step();
            for (GameObject* o : {pooled, &other}) p.poses.push_back(o->transform().position());
            const glm::quat q = other.transform().rotation();
            p.poses.push_back(glm::vec3(q.x, q.y, q.z));
        }
        (void)ground;
        (void)step;
        // The collision-enter calls alone: components step in the order they were made.
        std::erase_if(p.log, [](const std::string& line) { return line.find(":Collision ") == std::string::npos; });
        return p;
    };
    const Played onDemand = play(Made::OnDemand);
    const Played inPlace = play(Made::AheadInItsPlace);
    const Played unmarked = play(Made::AheadUnmarked);
    const auto first = [](const enginetest::Log& log, const std::string& a, const std::string& b) {
        const auto at = [&](const std::string& s) { return std::find(log.begin(), log.end(), s) - log.begin(); };
        return at(a) < at(b);
    };
    ASSERT_NE(std::find(onDemand.log.begin(), onDemand.log.end(), "Step:Collision Pooled"), onDemand.log.end());
    EXPECT_TRUE(first(onDemand.log, "Step:Collision Pooled", "Pooled:Collision Step"));
    EXPECT_EQ(inPlace.log, onDemand.log);
    EXPECT_EQ(inPlace.poses, onDemand.poses);
    EXPECT_TRUE(first(unmarked.log, "Pooled:Collision Step", "Step:Collision Pooled"));
}

// A body riding over the ground, held by code as the game holds a driving car: the ground
// gives it no contacts (nor does it hold it up) until it touches anything else, a body or a
// static box that is not ground; then the ground holds it. Hidden and shown again between two
// steps it rides again.
TEST_F(PhysicsTest, BodyRidingOverTheGroundPassesItUntilItTouchesAnythingElse) {
    GameObject& ground = Box("Ground", Body::Static, {0, 0, 0}, {40, 1, 40});  // top at y = 0.5
    ground.GetComponent<BoxCollider>()->ground = true;
    GameObject& wall = Box("Wall", Body::Static, {6, 1.0f, 0}, {1, 2, 4});  // not ground
    GameObject& rider = Box("Rider", Body::Dynamic, {0, 0.9f, 0});         // sunk 0.1 into the ground
    Rb(rider).ridesOverGround = true;
    auto hold = [&](glm::vec3 at, int frames) {
        for (int i = 0; i < frames; ++i) {
            rider.transform().SetPosition(at);
            Rb(rider).SetVelocity(glm::vec3(0.0f));
            e.Step();
        }
    };
    hold({0, 0.9f, 0}, 20);
    EXPECT_EQ(Enters(rider, ground), 0);
    EXPECT_EQ(Enters(ground, rider), 0);

    hold({5.4f, 0.9f, 0}, 1);  // into the wall
    EXPECT_EQ(Enters(rider, wall), 1);
    hold({0, 0.9f, 0}, 1);
    Frames(60);  // let go: the ground holds it now
    EXPECT_EQ(Enters(rider, ground), 1);
    EXPECT_NEAR(rider.transform().position().y, 1.0f, 0.03f);

    rider.SetActive(false);
    rider.SetActive(true);
    hold({0, 0.9f, 0}, 10);
    Frames(60);  // let go, touching nothing: it falls through
    EXPECT_EQ(Enters(rider, ground), 1);
    EXPECT_LT(rider.transform().position().y, -2.0f);
}

// Without the mark a body held sunk into the ground touches it, and the ground holds it up.
TEST_F(PhysicsTest, BodyNotRidingTouchesTheGroundAtOnce) {
    GameObject& ground = Box("Ground", Body::Static, {0, 0, 0}, {40, 1, 40});
    ground.GetComponent<BoxCollider>()->ground = true;
    GameObject& box = Box("Box", Body::Dynamic, {0, 0.9f, 0});
    Frames(60);
    EXPECT_EQ(Enters(box, ground), 1);
    EXPECT_NEAR(box.transform().position().y, 1.0f, 0.03f);
}
