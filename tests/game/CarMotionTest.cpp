// The two player cars on the assembled scene: their start pose, the eased lane change
// with its yaw, the common forward speed, the lone car after a crash, and long frames.
#include "engine/core/MathUtil.h"
#include "engine/physics/Rigidbody.h"
#include "tests/game/RunStaging.h"

#include <cmath>
#include <ostream>

namespace {

constexpr float kLaneEase = 3.5f * 0.02f;  // share of the way to the lane per 0.02 s frame
constexpr float kYawThreshold = 2.55f;

class CarMotionTest : public RunStaging {
protected:
    void ExpectStartPose() {
        for (bool left : {true, false}) {
            const glm::vec3 p = PlayerPosition(left);
            EXPECT_FLOAT_EQ(p.x, left ? kLane00Right : kLane01Left);
            EXPECT_FLOAT_EQ(p.y, 0.6f);
            EXPECT_FLOAT_EQ(p.z, 1000.0f);
            EXPECT_TRUE(SameRotation(PlayerCar(left).transform().rotation(), engine::Euler(0, 0, 0)));
            const glm::vec3 forward = PlayerCar(left).transform().rotation() * glm::vec3(0, 0, 1);
            EXPECT_NEAR(forward.z, 1.0f, 1e-6f);
        }
        EXPECT_EQ(main().GameCarPosition_00, PlayerPosition(true));
        EXPECT_EQ(main().GameCarPosition_01, PlayerPosition(false));
        EXPECT_TRUE(main().GameCarRight_00);
        EXPECT_FALSE(main().GameCarRight_01);
    }
};

TEST_F(CarMotionTest, EverySetUpPutsBothCarsSideBySideInTheInnerLanes) {
    StartUp();
    ExpectStartPose();

    // Whatever the last run left, a new set-up starts from the same pose.
    StartLevel(6);
    TapLeft(0);
    TapRight(1);
    Frames(FramesIn(0.3f));
    ASSERT_LT(PlayerPosition(true).x, kLane00Right - 1.0f);
    main().Load_First_Set(7, false);
    ExpectStartPose();
}

struct LaneChangeCase {
    bool leftCar;
    float from;
    float to;
    float yawSign;  // the nose turns toward the new lane
};
void PrintTo(const LaneChangeCase& c, std::ostream* os) { *os << (c.leftCar ? "left car" : "right car"); }

class LaneChangeTest : public CarMotionTest, public ::testing::WithParamInterface<LaneChangeCase> {};

TEST_P(LaneChangeTest, CarEasesToItsOtherLaneYawingOnlyWhileFarFromIt) {
    const LaneChangeCase c = GetParam();
    StartUp();
    StartLevel(5);
    GhostPlayerCars();
    Frames(3);
    ASSERT_FLOAT_EQ(PlayerPosition(c.leftCar).x, c.from);
    c.leftCar ? TapLeft() : TapRight();

    float x = c.from;
    float lastYaw = 0.0f;
    int farFrames = 0;
    bool wasFar = true;
    for (int f = 0; f < FramesIn(2.5f); ++f) {
        Frames(1);
        x = x + (c.to - x) * kLaneEase;
        const glm::vec3 p = PlayerPosition(c.leftCar);
        ASSERT_NEAR(p.x, x, 1e-4f) << "frame " << f;
        const float yaw = engine::YawDegrees(PlayerCar(c.leftCar).transform().rotation());
        ASSERT_LE(std::abs(yaw), 10.0f);
        ASSERT_GE(yaw * c.yawSign, -1e-4f) << "frame " << f;  // never turned away from the new lane
        const bool far = std::abs(c.to - p.x) > kYawThreshold;
        if (far) {
            ASSERT_TRUE(wasFar) << "frame " << f;
            ++farFrames;
            EXPECT_GT(yaw * c.yawSign, lastYaw * c.yawSign) << "turning toward the lane, frame " << f;
        } else if (std::abs(lastYaw) > 0.01f) {
            EXPECT_LT(yaw * c.yawSign, lastYaw * c.yawSign) << "back toward straight, frame " << f;
        }
        wasFar = far;
        lastYaw = yaw;
    }
    // At 7 % of the way a frame the car is more than half the pair away for nine frames.
    EXPECT_EQ(farFrames, 9);
    EXPECT_NEAR(PlayerPosition(c.leftCar).x, c.to, 1e-3f);
    EXPECT_NEAR(engine::YawDegrees(PlayerCar(c.leftCar).transform().rotation()), 0.0f, 0.05f);
    // The other car kept its lane and its heading.
    EXPECT_FLOAT_EQ(PlayerPosition(!c.leftCar).x, c.leftCar ? kLane01Left : kLane00Right);
    EXPECT_TRUE(SameRotation(PlayerCar(!c.leftCar).transform().rotation(), engine::Euler(0, 0, 0)));
}

INSTANTIATE_TEST_SUITE_P(CarMotion, LaneChangeTest,
                         ::testing::Values(LaneChangeCase{true, -2.6f, -7.7f, -1.0f},
                                           LaneChangeCase{false, 2.6f, 7.7f, 1.0f}),
                         [](const auto& info) { return info.param.leftCar ? "LeftCarOut" : "RightCarOut"; });

TEST_F(CarMotionTest, TapInTheMiddleOfAChangeHeadsBackFromWhereTheCarIs) {
    StartUp();
    StartLevel(5);
    GhostPlayerCars();
    Frames(3);
    TapLeft();
    Frames(5);
    const float mid = PlayerPosition(true).x;
    ASSERT_LT(mid, kLane00Right - 1.0f);
    ASSERT_GT(mid, kLane00Left + kYawThreshold);
    const float yawMid = engine::YawDegrees(PlayerCar(true).transform().rotation());
    ASSERT_LT(yawMid, -1.0f);

    TapLeft();
    Frames(1);
    EXPECT_TRUE(main().GameCarRight_00);
    EXPECT_NEAR(PlayerPosition(true).x, mid + (kLane00Right - mid) * kLaneEase, 1e-4f);
    // The inner lane is already less than half a pair away: the car only straightens.
    EXPECT_GT(engine::YawDegrees(PlayerCar(true).transform().rotation()), yawMid);
    Frames(FramesIn(2.5f));
    EXPECT_NEAR(PlayerPosition(true).x, kLane00Right, 1e-3f);
    EXPECT_NEAR(engine::YawDegrees(PlayerCar(true).transform().rotation()), 0.0f, 0.05f);
}

TEST_F(CarMotionTest, BothCarsAdvanceTogetherAtTheCommonSpeed) {
    StartUp();
    // Preview and driving alike: 55 units a second, the right car exactly level.
    for (int f = 0; f < 20; ++f) {
        const float z = main().GameCarPosition_00.z;
        Frames(1);
        ASSERT_FLOAT_EQ(main().GameCarPosition_00.z, z + 55.0f * kFrame);
        ASSERT_EQ(PlayerPosition(false).z, PlayerPosition(true).z);
    }
    StartLevel(5);
    GhostPlayerCars();
    EXPECT_FLOAT_EQ(main().GameCarSpeed_Fix, 55.0f);
    for (int f = 0; f < FramesIn(6.0f); ++f) {
        if (f % 37 == 0) TapLeft(0);
        if (f % 23 == 0) TapRight(1);
        const float z = main().GameCarPosition_00.z;
        Frames(1);
        ASSERT_FLOAT_EQ(main().GameCarPosition_00.z, z + 55.0f * kFrame) << "frame " << f;
        ASSERT_EQ(PlayerPosition(false).z, PlayerPosition(true).z) << "frame " << f;
        ASSERT_EQ(main().GameCarPosition_01.z, main().GameCarPosition_00.z);
        ASSERT_FLOAT_EQ(PlayerPosition(true).y, 0.6f);
    }
    // The cars' bodies are never left moving: the step writes a zero velocity.
    EXPECT_EQ(PlayerCar(true).carRigidbody->velocity(), glm::vec3(0.0f));
    EXPECT_EQ(PlayerCar(false).carRigidbody->velocity(), glm::vec3(0.0f));
}

class LoneCarTest : public CarMotionTest, public ::testing::WithParamInterface<bool> {};

TEST_P(LoneCarTest, AfterTheOtherCrashesACarDrivesAtItsTrafficSpeed) {
    const bool crashLeft = GetParam();
    const bool alive = !crashLeft;
    StartUp();
    StartLevel(5);
    GhostPlayerCars();
    // Past the approach the streams drive at the speeds of the models.
    ASSERT_TRUE(FramesUntil([&] { return !main().RunningCar_Closing_Ing; }, FramesIn(10.0f)));
    PlayerCar(crashLeft).gameObject().GetComponent<engine::BoxCollider>()->enabled = true;
    CrashCar(crashLeft);
    ASSERT_TRUE(main().GameCarCrash_Bool);
    ASSERT_EQ(main().GameCarCrash_00_Bool, crashLeft);
    ASSERT_EQ(main().GameCarCrash_01_Bool, !crashLeft);

    const float expected = main().gameCarSpeedGet(alive ? main().drivingCar_Level : main().drivingCar_Level_Sub);
    const float& speed = alive ? main().GameCarSpeed_00 : main().GameCarSpeed_01;
    ASSERT_FLOAT_EQ(speed, expected);
    ASSERT_NE(speed, main().GameCarSpeed_Fix);
    const glm::vec3 wreckCommand = crashLeft ? main().GameCarPosition_00 : main().GameCarPosition_01;
    for (int f = 0; f < 30; ++f) {
        const float z = PlayerPosition(alive).z;
        Frames(1);
        ASSERT_NEAR(PlayerPosition(alive).z - z, speed * kFrame, 1e-4f) << "frame " << f;
    }
    // The crashed car's step has stopped.
    EXPECT_EQ(crashLeft ? main().GameCarPosition_00 : main().GameCarPosition_01, wreckCommand);
}

INSTANTIATE_TEST_SUITE_P(CarMotion, LoneCarTest, ::testing::Values(true, false),
                         [](const auto& info) { return info.param ? "LeftCrashed" : "RightCrashed"; });

struct LongFrameCase {
    float dt;
    float x;    // left car after the step, heading for the outer lane
    float yaw;  // its heading, taken at once
};
void PrintTo(const LongFrameCase& c, std::ostream* os) { *os << "frame time " << c.dt; }

class LongFrameTest : public CarMotionTest, public ::testing::WithParamInterface<LongFrameCase> {};

TEST_P(LongFrameTest, LongFrameClampsTheEasing) {
    const LongFrameCase c = GetParam();
    StartUp();
    StartLevel(5);
    Frames(2);
    const float z = main().GameCarPosition_00.z;
    main().GameCarRight_00 = false;
    main().GameCarRight_01 = true;
    main().updataTime = c.dt;
    main().GameCar_PositionSet();

    EXPECT_NEAR(PlayerPosition(true).x, c.x, 1e-4f);
    EXPECT_NEAR(PlayerPosition(false).x, -c.x, 1e-4f);
    EXPECT_TRUE(SameRotation(PlayerCar(true).transform().rotation(), engine::Euler(0, c.yaw, 0)));
    EXPECT_TRUE(SameRotation(PlayerCar(false).transform().rotation(), engine::Euler(0, -c.yaw, 0)));
    EXPECT_FLOAT_EQ(main().GameCarPosition_00.z, z + 55.0f * c.dt);
    EXPECT_EQ(PlayerPosition(false).z, PlayerPosition(true).z);
}

// Above 1/3.5 s the car lands in its lane (and so drives straight); between 1/7.7 s and
// 1/3.5 s it is still far from the lane and takes the full yaw at once.
INSTANTIATE_TEST_SUITE_P(CarMotion, LongFrameTest,
                         ::testing::Values(LongFrameCase{0.3f, -7.7f, 0.0f}, LongFrameCase{1.0f, -7.7f, 0.0f},
                                           LongFrameCase{0.14f, -2.6f - 5.1f * 0.49f, -10.0f}));

}  // namespace
