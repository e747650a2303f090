// How a run ends on the assembled scene with real Bullet contacts: crashes into traffic
// and other obstacles, reaching the goal, and the delayed end with what cancels it.
#include "engine/audio/AudioSource.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Rigidbody.h"
#include "engine/ui/Text.h"
#include "services/Sound_Control.h"
#include "tests/game/RunScenario.h"

#include <algorithm>
#include <string>
#include <vector>

namespace {

constexpr double kCrashEnd = 4.9;
constexpr double kSuccessEnd = 3.9;
constexpr double kFrameSlack = 0.021;

// Notes every contact its object starts, with the other object's tag.
class ContactLog : public engine::Behaviour<ContactLog> {
public:
    std::vector<std::string> tags;
    void OnCollisionEnter(const engine::Collision& c) override { tags.push_back(c.gameObject->tag); }
};

class CrashAndSuccessTest : public RunScenario {
protected:
    // Brings the goal to the current distance: the next distance check reaches it.
    void ReachGoalNextFrame() { MainCamera::goal_Target_Z_Distance = MainCamera::running_Distance + 1; }
};

// A driving car's pose is written every frame, so the road has nothing to hold up: it gives
// the cars no contacts at all, even pressed into it and changing lanes, and never crashes them.
// (After a crash the road holds the wreck: see the wreck's landing below.)
TEST_F(CrashAndSuccessTest, PressingIntoTheRoadNeitherTouchesNorCrashesADrivingCar) {
    StartUp();
    StartLevel(3);
    // The cars ride just above the road; sink both into it so that they overlap every piece.
    ContactLog& log00 = PlayerCar(true).gameObject().AddComponent<ContactLog>();
    ContactLog& log01 = PlayerCar(false).gameObject().AddComponent<ContactLog>();
    main().GameCarPosition_00.y = -0.2f;
    main().GameCarPosition_01.y = -0.2f;
    for (int f = 0; f < FramesIn(4.0f); ++f) {
        if (f % 40 == 0) TapLeft(0);
        if (f % 50 == 0) TapRight(1);
        Frames(1);
    }
    EXPECT_TRUE(log00.tags.empty());
    EXPECT_TRUE(log01.tags.empty());
    EXPECT_FALSE(main().GameCarCrash_Bool);
    EXPECT_FALSE(PlayerCar(true).crashed);
    EXPECT_FALSE(PlayerCar(false).crashed);
    EXPECT_TRUE(main().runningDistanceCheck_Enable);
}

class CrashSideTest : public CrashAndSuccessTest, public ::testing::WithParamInterface<bool> {};

TEST_P(CrashSideTest, TrafficInFrontWrecksThePlayerCar) {
    const bool left = GetParam();
    StartUp();
    StartLevel(3);
    Frames(10);
    GameCar& player = PlayerCar(left);
    GameCar& traffic = BlockCar(left);
    const size_t slot = static_cast<size_t>(traffic.RunningCar_Index);
    const glm::vec3 playerAt = player.transform().position();
    const glm::vec3 trafficAt = traffic.transform().position();
    Frames(1);

    ASSERT_TRUE(main().GameCarCrash_Bool);
    EXPECT_EQ(main().GameCarCrash_00_Bool, left);
    EXPECT_EQ(main().GameCarCrash_01_Bool, !left);
    EXPECT_EQ(main().GameCarCrash_Left_Check, left);
    EXPECT_TRUE(player.crashed);
    EXPECT_FALSE(PlayerCar(!left).crashed);
    EXPECT_FALSE(main().runningDistanceCheck_Enable);
    EXPECT_FALSE(main().RunningCar_Create_Ing);
    EXPECT_EQ(sound().Sound_Audio->lastOneShot(), sound().CarCrashSound_Clip.get());
    EXPECT_TRUE(sound().Sound_Audio->isPlaying());

    // The explosion plays where the cars met, raised to height 3.
    const engine::ParticleSystem& explosion = *main().Explosion_Particle_System;
    EXPECT_TRUE(explosion.isPlaying());
    const glm::vec3 e = explosion.transform().position();
    EXPECT_FLOAT_EQ(e.y, 3.0f);
    EXPECT_NEAR(e.x, playerAt.x, 1.5f);
    EXPECT_GT(e.z, playerAt.z - 1.0f);
    EXPECT_LT(e.z, trafficAt.z + 1.0f);

    // The traffic car leaves its stream as a dynamic wreck.
    EXPECT_FALSE(fish().RunningCar_Active_Array[slot]);
    EXPECT_TRUE(traffic.crashed);
    EXPECT_FALSE(traffic.carRigidbody->isKinematic());
    EXPECT_TRUE(traffic.ObjectActiveSelf());

    // Both are thrown, and from now on only the physics moves them.
    Frames(3);
    EXPECT_GT(glm::length(player.carRigidbody->velocity()), 1.0f);
    EXPECT_GT(glm::length(traffic.carRigidbody->velocity()), 1.0f);
    EXPECT_GT(traffic.transform().position().z, trafficAt.z);
    // The wreck is not the traffic step's any more: it stays on the road until the next start.
    Frames(FramesIn(2.0f));
    EXPECT_TRUE(traffic.ObjectActiveSelf());
    EXPECT_FALSE(fish().RunningCar_Active_Array[slot]);
    StartLevel(3);
    EXPECT_FALSE(traffic.ObjectActiveSelf());
}

INSTANTIATE_TEST_SUITE_P(CrashAndSuccess, CrashSideTest, ::testing::Values(true, false),
                         [](const auto& info) { return info.param ? "LeftCar" : "RightCar"; });

TEST_F(CrashAndSuccessTest, SecondCrashOnlySetsItsFlagAndTheEndKeepsTheFirstTime) {
    StartUp();
    StartLevel(3);
    Frames(10);
    const double first = CrashCar(false);
    ASSERT_TRUE(main().GameCarCrash_01_Bool);
    ASSERT_FALSE(main().GameCarCrash_00_Bool);

    Frames(FramesIn(2.0f));
    // The left car drives on alone at its stream's speed; stop it the same way.
    CrashCar(true);
    EXPECT_TRUE(main().GameCarCrash_00_Bool);
    EXPECT_FALSE(main().GameCarCrash_Left_Check);  // still the first crash's side
    EXPECT_EQ(EndedRuns(), 0);

    const double end = TimeOfEnd(FramesIn(5.0f));
    ASSERT_GT(end, 0.0);
    EXPECT_NEAR(end - first, kCrashEnd, kFrameSlack);
    EXPECT_EQ(EndedRuns(), 1);
    EXPECT_TRUE(RunEndScreenShown());
    // The end is not rescheduled by the second crash.
    Frames(FramesIn(3.0f));
    EXPECT_EQ(EndedRuns(), 1);
    // Both wrecks stay.
    EXPECT_TRUE(PlayerCar(true).ObjectActiveSelf());
    EXPECT_TRUE(PlayerCar(false).ObjectActiveSelf());
}

TEST_F(CrashAndSuccessTest, AtTheEndOfACrashedRunOnlyTheWreckStays) {
    StartUp();
    StartLevel(3);
    Frames(10);
    const double crash = CrashCar(true);
    Frames(FramesIn(1.0f));
    EXPECT_TRUE(PlayerCar(false).ObjectActiveSelf());  // drives on until the end
    const double end = TimeOfEnd(FramesIn(5.0f));
    ASSERT_GT(end, 0.0);
    EXPECT_NEAR(end - crash, kCrashEnd, kFrameSlack);
    EXPECT_TRUE(PlayerCar(true).ObjectActiveSelf());
    EXPECT_GT(PlayerPosition(true).y, -0.5f) << "the wreck lies on the road";
    EXPECT_FALSE(PlayerCar(false).ObjectActiveSelf());
    EXPECT_TRUE(main().GameCarCrash_01_Bool);
    EXPECT_TRUE(RunEndScreenShown());
}

TEST_F(CrashAndSuccessTest, ReachingTheGoalCelebratesAndEndsLater) {
    StartUp();
    StartLevel(0);
    Frames(FramesIn(1.0f));
    ReachGoalNextFrame();
    const double reached = engine().time();
    Frames(1);
    ASSERT_TRUE(MainCamera::GameCarSuccess_Bool);
    EXPECT_EQ(MainCamera::running_Distance, MainCamera::goal_Target_Z_Distance);
    EXPECT_FALSE(main().runningDistanceCheck_Enable);
    EXPECT_EQ(fish().DistancePresent_Text->text, "100");

    // Two different effects, one on each car.
    EXPECT_TRUE(main().Success_Particle_Check);
    EXPECT_NE(main().Success_Particle_00_index, main().Success_Particle_01_index);
    ASSERT_NE(main().Success_Particle_System_00, nullptr);
    ASSERT_NE(main().Success_Particle_System_01, nullptr);
    EXPECT_NE(main().Success_Particle_System_00, main().Success_Particle_System_01);
    EXPECT_TRUE(main().Success_Particle_System_00->isPlaying());
    EXPECT_TRUE(main().Success_Particle_System_01->isPlaying());
    EXPECT_NE(main().Success_Particle_System_00->gameObject().name,
              main().Success_Particle_System_01->gameObject().name);
    Frames(5);
    const glm::vec3 effect = main().Success_Particle_Object_01->transform().position();
    EXPECT_NEAR(effect.z, PlayerPosition(false).z, 1.2f);
    EXPECT_NEAR(effect.x, PlayerPosition(false).x, 1e-3f);

    const double end = TimeOfEnd(FramesIn(5.0f));
    ASSERT_GT(end, 0.0);
    EXPECT_NEAR(end - reached, kSuccessEnd, kFrameSlack);
    EXPECT_FALSE(main().GameCarCrash_Bool);
    EXPECT_TRUE(PlayerCar(true).ObjectActiveSelf());
    EXPECT_TRUE(PlayerCar(false).ObjectActiveSelf());
}

TEST_F(CrashAndSuccessTest, CrashWhileWaitingAfterTheGoalReplacesTheSuccessEnd) {
    StartUp();
    StartLevel(0);
    Frames(FramesIn(1.0f));
    ReachGoalNextFrame();
    const double reached = engine().time();
    Frames(1);
    ASSERT_TRUE(MainCamera::GameCarSuccess_Bool);
    Frames(FramesIn(1.0f));
    const double crash = CrashCar(true);
    ASSERT_TRUE(main().GameCarCrash_Bool);
    EXPECT_FALSE(MainCamera::GameCarSuccess_Bool);

    const double end = TimeOfEnd(FramesIn(6.0f));
    ASSERT_GT(end, 0.0);
    EXPECT_GT(end - reached, kSuccessEnd + 0.5);
    EXPECT_NEAR(end - crash, kCrashEnd, kFrameSlack);
    EXPECT_EQ(EndedRuns(), 1);
}

TEST_F(CrashAndSuccessTest, NewLevelSetUpDropsThePendingEnd) {
    StartUp();
    StartLevel(3);
    Frames(10);
    CrashCar(true);
    ASSERT_TRUE(main().GameCarCrash_Bool);
    Frames(FramesIn(1.0f));
    StartLevel(4);
    // Past the time the old end was due, and the new run has not crashed.
    Frames(FramesIn(4.5f));
    EXPECT_FALSE(main().GameCarCrash_Bool);
    EXPECT_EQ(EndedRuns(), 0);
}

TEST_F(CrashAndSuccessTest, HittingAnyOtherObjectCrashes) {
    StartUp();
    StartLevel(3);
    Frames(10);
    // A plain static box in the right car's lane: no body, not part of the road.
    engine::GameObject& wall = engine().CreateObject("Wall");
    auto& box = wall.AddComponent<engine::BoxCollider>();
    box.size = glm::vec3(3.0f, 3.0f, 1.0f);
    const glm::vec3 p = PlayerPosition(false);
    wall.transform().SetPosition(glm::vec3(p.x, 1.0f, p.z + 6.0f));
    ASSERT_TRUE(FramesUntil([&] { return main().GameCarCrash_Bool; }, 10));
    EXPECT_TRUE(main().GameCarCrash_01_Bool);
    EXPECT_FALSE(main().GameCarCrash_00_Bool);
    EXPECT_TRUE(PlayerCar(false).crashed);
    EXPECT_TRUE(main().Explosion_Particle_System->isPlaying());
}

}  // namespace

TEST_F(CrashAndSuccessTest, TheWreckIsThrownUpForwardAndOutwardThenLandsAndComesToRest) {
    StartUp();
    StartLevel(3);
    Frames(10);
    GameCar& wreck = PlayerCar(true);
    const glm::vec3 crashAt = wreck.transform().position();
    CrashCar(true);
    Frames(1);  // the blast acts in the first step after the crash frame
    const glm::vec3 thrown = wreck.carRigidbody->velocity();
    EXPECT_GT(thrown.y, 1.5f) << "thrown up";
    EXPECT_GT(thrown.z, 3.0f) << "on along the road, slower than the stream";
    EXPECT_LT(thrown.z, 9.0f);
    EXPECT_LT(thrown.x, -0.5f) << "out toward the left verge";

    // Worked out from the throw: a rise of v^2 / 2g, about 0.18 m, peaking after about 0.2 s.
    float peak = crashAt.y, lowest = crashAt.y;
    int peakFrame = 0;
    for (int f = 1; f <= FramesIn(2.0f); ++f) {
        Frames(1);
        const float y = wreck.transform().position().y;
        if (y > peak) {
            peak = y;
            peakFrame = f;
        }
        lowest = std::min(lowest, y);
    }
    EXPECT_NEAR(peak - crashAt.y, 0.19f, 0.03f);
    EXPECT_NEAR(peakFrame, 9, 2);
    EXPECT_GT(lowest, crashAt.y - 0.05f) << "lands on the road and does not sink into it";

    // Sliding to a stop on the road, a little ahead and to the left of where it crashed.
    const glm::vec3 rest = wreck.transform().position();
    EXPECT_LT(glm::length(wreck.carRigidbody->velocity()), 0.01f);
    EXPECT_NEAR(rest.y, crashAt.y, 0.01f);
    EXPECT_NEAR(rest.z - crashAt.z, 2.7f, 0.3f);
    EXPECT_NEAR(rest.x - crashAt.x, -0.9f, 0.2f);
}
