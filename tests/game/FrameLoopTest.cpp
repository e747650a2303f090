// The run's frame on the assembled scene: start-up, the order of the steps within a
// frame, the touch rule, the start panel, and the distance count with its goal and
// championship triggers.
#include "data/Data.h"
#include "engine/audio/AudioSource.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "services/Sound_Control.h"
#include "tests/game/RunStaging.h"
#include "ui/UI_Control.h"

#include <ostream>
#include <string>

namespace {

// Drives the assembled scene frame by frame: a test stages a level, queues touches or sets a
// distance for the next frame, runs frames, then reads flags, positions and sounds back. Queued
// input takes effect when the next frame runs, so expected values are read before that call. The
// left car is number 00 and the right car number 01, and the helpers here map a side to its skid
// sound and smoke flag.
class FrameLoopTest : public RunStaging {
protected:
    bool SkidPlaying(bool left) {
        return (left ? sound().CarSkid_00_Audio : sound().CarSkid_01_Audio)->isPlaying();
    }
    bool Smoking(bool left) { return left ? main().Smoke_Particle_Check_00 : main().Smoke_Particle_Check_01; }
};

// --- start-up ----------------------------------------------------------------------------------

struct CentreCase {
    // Taken as a whole number, so that halving drops the remainder: 541 gives 270, not 270.5, and
    // 1081 gives 540.
    int width;
    float centre;
};
void PrintTo(const CentreCase& c, std::ostream* os) { *os << "width " << c.width; }

class ScreenCentreTest : public FrameLoopTest, public ::testing::WithParamInterface<CentreCase> {};

TEST_P(ScreenCentreTest, StartAsksForFiftyFramesAndSplitsTheScreenAtHalfTheWidth) {
    // The size must be set before start-up, because the centre checked below is the one start-up
    // derives from the width.
    engine().SetScreen(GetParam().width, 960, 160.0f);
    StartUp();
    EXPECT_EQ(engine().targetFrameRate, 50);
    EXPECT_FLOAT_EQ(main().MousePosition_X_Center, GetParam().centre);
}

// Odd widths truncate: the centre is a whole pixel.
INSTANTIATE_TEST_SUITE_P(FrameLoop, ScreenCentreTest,
                         ::testing::Values(CentreCase{540, 270.0f}, CentreCase{541, 270.0f}, CentreCase{1081, 540.0f}));

// --- touch rule --------------------------------------------------------------------------------

struct TapCase {
    // A float, so that positions between two pixels can be tried on both sides of the centre:
    // 269.5 still goes to the left car, 270.5 to the right.
    float x;
    bool movesLeftCar;
};
void PrintTo(const TapCase& c, std::ostream* os) { *os << "x " << c.x; }

class TouchHalfTest : public FrameLoopTest, public ::testing::WithParamInterface<TapCase> {};

TEST_P(TouchHalfTest, TapTogglesTheCarOfItsHalfAndStartsItsSmoke) {
    const TapCase c = GetParam();
    StartUp();
    StartLevel(4);
    Frames(2);
    const bool left = c.movesLeftCar;
    // The flag is read before the tap and compared with its negation afterwards, so the test
    // checks a toggle and not a fixed lane. Both cars start on their inner lanes: the left car's
    // flag is true, the right car's false.
    const bool wantBefore = left ? main().GameCarRight_00 : main().GameCarRight_01;
    const bool otherBefore = left ? main().GameCarRight_01 : main().GameCarRight_00;

    Tap(c.x);
    Frames(1);
    EXPECT_EQ(left ? main().GameCarRight_00 : main().GameCarRight_01, !wantBefore);
    EXPECT_EQ(left ? main().GameCarRight_01 : main().GameCarRight_00, otherBefore);
    EXPECT_FLOAT_EQ(main().MousePosition_X, c.x);
    EXPECT_TRUE(Smoking(left));
    EXPECT_TRUE(SkidPlaying(left));
    EXPECT_FALSE(Smoking(!left));
    EXPECT_FALSE(SkidPlaying(!left));
    // The touch rule runs before the car step: the car already left its lane in this frame.
    const float inner = left ? kLane00Right : kLane01Left;
    // The tapped car needs several frames to change lanes, so one frame later it is checked for
    // having left the old lane, not for having reached the new one. The other car must still stand
    // exactly on its inner lane.
    EXPECT_NE(PlayerPosition(left).x, inner);
    EXPECT_FLOAT_EQ(PlayerPosition(!left).x, left ? kLane01Left : kLane00Right);

    // The finger lifting and the frames after it change nothing more.
    Frames(3);
    // A rule that also reacted to a held or lifted finger would toggle a second time and put the
    // flag back, which these two checks would catch.
    EXPECT_EQ(left ? main().GameCarRight_00 : main().GameCarRight_01, !wantBefore);
    EXPECT_EQ(left ? main().GameCarRight_01 : main().GameCarRight_00, otherBefore);
}

// The centre column (270 of 540) belongs to the right car.
INSTANTIATE_TEST_SUITE_P(FrameLoop, TouchHalfTest,
                         ::testing::Values(TapCase{0.0f, true}, TapCase{135.0f, true}, TapCase{269.0f, true},
                                           TapCase{269.5f, true}, TapCase{270.0f, false}, TapCase{270.5f, false},
                                           TapCase{539.0f, false}));

// Both taps, at 60 and 200, lie left of 270, so the left flag goes true, false, true within one
// frame. Smoke and skid start on the touch itself and not on a net change of lane, while the car
// stays where it was.
TEST_F(FrameLoopTest, TwoFingersOnOneHalfKeepTheLaneButStillSmokeAndSkid) {
    StartUp();
    StartLevel(4);
    Frames(2);
    Tap(60.0f, 0);
    Tap(200.0f, 1);
    Frames(1);
    EXPECT_TRUE(main().GameCarRight_00);
    EXPECT_FALSE(main().GameCarRight_01);
    EXPECT_TRUE(Smoking(true));
    EXPECT_TRUE(SkidPlaying(true));
    EXPECT_FALSE(Smoking(false));
    Frames(FramesIn(1.0f));
    EXPECT_FLOAT_EQ(PlayerPosition(true).x, kLane00Right);
}

TEST_F(FrameLoopTest, OnlyTheFirstFiveTouchesOfAFrameCount) {
    StartUp();
    StartLevel(4);
    Frames(2);
    // Five left-half fingers toggle the left car five times; the sixth, on the right, is not read.
    for (int finger = 0; finger < 5; ++finger) Tap(40.0f + 40.0f * static_cast<float>(finger), finger);
    // With five toggles the left flag runs false, true, false, true, false and ends changed. Had
    // this sixth touch been read, it would have turned the right car's flag true and started its
    // smoke.
    Tap(400.0f, 5);
    Frames(1);
    // The engine still reports all six touches; the cap of five lies in the run's own count.
    EXPECT_EQ(engine().input().touchCount(), 6);
    EXPECT_EQ(main().touchCount, 5);
    EXPECT_FALSE(main().GameCarRight_00);
    EXPECT_FALSE(main().GameCarRight_01);
    EXPECT_FALSE(Smoking(false));
    EXPECT_FALSE(SkidPlaying(false));
}

// The situations in which a tap must move no car: before play, with a panel under the finger, and
// after either ending of a run.
enum class Blocked { SplashShown, StartPanelUnderFinger, AfterCrash, AfterGoal };

std::string BlockedName(Blocked b) {
    switch (b) {
        case Blocked::SplashShown: return "SplashShown";
        case Blocked::StartPanelUnderFinger: return "StartPanelUnderFinger";
        case Blocked::AfterCrash: return "AfterCrash";
        case Blocked::AfterGoal: return "AfterGoal";
    }
    // Reached just for a value outside the enumerators, so that the function returns a string on
    // every path.
    return "Unknown";
}
void PrintTo(Blocked b, std::ostream* os) { *os << BlockedName(b); }

class IgnoredTapTest : public FrameLoopTest, public ::testing::WithParamInterface<Blocked> {};

TEST_P(IgnoredTapTest, TapChangesNoLane) {
    StartUp();
    switch (GetParam()) {
        case Blocked::SplashShown:
            ASSERT_FALSE(Data::GameOn);
            Frames(5);
            break;
        case Blocked::StartPanelUnderFinger:
            // Set by hand so that the splash state cannot be what blocks the tap; the active start
            // panel is then the reason under test.
            Data::GameOn = true;
            main().Load_First_Set(4, false);
            StartPanel().SetActive(true);
            Frames(5);
            break;
        case Blocked::AfterCrash:
            StartLevel(4);
            Frames(5);
            // Crashing the right car alone shows that one crash blocks both halves: the left car
            // has not crashed, yet it ignores its tap too.
            CrashCar(false);
            ASSERT_TRUE(main().GameCarCrash_Bool);
            ASSERT_FALSE(main().GameCarCrash_00_Bool);  // the left car still drives
            break;
        case Blocked::AfterGoal:
            StartLevel(4);
            Frames(5);
            // Reaching the goal distance exactly is enough to end the run, so a single frame
            // raises the success flag.
            DistanceNextFrame(MainCamera::goal_Target_Z_Distance);
            Frames(1);
            ASSERT_TRUE(MainCamera::GameCarSuccess_Bool);
            break;
    }
    // Read after the staging, which may itself set the lanes. Both halves are then tapped in one
    // frame, so a change to either car shows.
    const bool right00 = main().GameCarRight_00;
    const bool right01 = main().GameCarRight_01;
    TapLeft(0);
    TapRight(1);
    Frames(1);
    EXPECT_EQ(main().GameCarRight_00, right00);
    EXPECT_EQ(main().GameCarRight_01, right01);
    EXPECT_FALSE(Smoking(true));
    EXPECT_FALSE(Smoking(false));
    EXPECT_FALSE(SkidPlaying(true));
    // A car that has not crashed gets a further second to drive, so a lane change that began
    // without touching the flag would show in its position.
    if (!main().GameCarCrash_00_Bool) {
        Frames(FramesIn(1.0f));
        EXPECT_FLOAT_EQ(PlayerPosition(true).x, kLane00Right);
    }
}

// The name generator gives the tests readable suffixes; GoogleTest needs these to be unique and
// free of spaces and punctuation.
INSTANTIATE_TEST_SUITE_P(FrameLoop, IgnoredTapTest,
                         ::testing::Values(Blocked::SplashShown, Blocked::StartPanelUnderFinger, Blocked::AfterCrash,
                                           Blocked::AfterGoal),
                         [](const auto& info) { return BlockedName(info.param); });

TEST_F(FrameLoopTest, OnlyTheFirstFingerIsTestedAgainstThePanels) {
    StartUp();
    StartLevel(4);
    Frames(2);
    // A panel that takes touches over the middle of the screen, x 80 to 460.
    auto& panel = engine().CreateObject("MiddlePanel", &scene().canvas->gameObject()).AddComponent<engine::Image>();
    panel.Place({0.5f, 0.5f}, {0.0f, 0.0f}, {800.0f, 500.0f});

    // First finger beside the panel, second on it: both taps count.
    Tap(520.0f, 0);
    // The finger at 520 turns the right car's flag true and this one turns the left car's false,
    // although it lies on the panel.
    Tap(200.0f, 1);
    Frames(1);
    EXPECT_FALSE(main().GameCarRight_00);
    EXPECT_TRUE(main().GameCarRight_01);
    Frames(2);

    // First finger on the panel: no finger of that frame counts.
    Tap(300.0f, 0);
    // This finger is clear of the panel and would turn the left flag back to true if it were
    // judged by itself; the first finger's hit drops it as well.
    Tap(20.0f, 1);
    Frames(1);
    EXPECT_FALSE(main().GameCarRight_00);
    EXPECT_TRUE(main().GameCarRight_01);
}

// --- start panel --------------------------------------------------------------------------------

TEST_F(FrameLoopTest, StartPanelTapStartsTheRunFromWhereTheLeftCarIs) {
    StartUp();
    scene().ui->IntroPanel_OnClick();  // the splash is tapped away
    main().Load_First_Set(4, false);
    StartPanel().SetActive(true);
    Frames(10);  // the cars cruise in preview meanwhile
    ASSERT_TRUE(MainCamera::GameStartWait_Bool);
    EXPECT_TRUE(sound().Music_Audio->isPlaying());
    EXPECT_FALSE(sound().Drive_Audio->isPlaying());
    EXPECT_FALSE(main().runningDistanceCheck_Enable);
    EXPECT_FALSE(main().RunningCar_Create_Ing);

    Tap(135.0f);
    Frames(1);  // down on the panel
    // Taken between press and release. The click is handled before the cars move in the next
    // frame, so this is the position the run starts from.
    const float z = PlayerPosition(true).z;
    ASSERT_GT(z, 1010.0f);
    Frames(1);  // up on it: the click, before this frame's steps

    EXPECT_FALSE(StartPanel().activeSelf());
    EXPECT_TRUE(sound().Drive_Audio->isPlaying());
    EXPECT_FALSE(sound().Music_Audio->isPlaying());
    EXPECT_FALSE(MainCamera::GameStartWait_Bool);
    EXPECT_TRUE(main().RunningCar_Create_Ing);
    // The start is cut to a whole number, for example 1012 from 1012.1. The remaining fraction is
    // below one, so the first distance is 0.
    EXPECT_EQ(MainCamera::running_Start_Z_Position, static_cast<int>(z));
    EXPECT_TRUE(main().runningDistanceCheck_Enable);
    EXPECT_EQ(MainCamera::running_Distance, 0);
    // The tap that started the run moved no car.
    EXPECT_TRUE(main().GameCarRight_00);
    EXPECT_FALSE(main().Smoke_Particle_Check_00);

    Frames(49);
    // The distance is counted before the car moves, so the last frame reports this earlier
    // position. Fifty steps of 1.1 units lie between the start and here, hence about 55.
    const float zPrev = PlayerPosition(true).z;
    Frames(1);
    EXPECT_EQ(MainCamera::running_Distance, static_cast<int>(zPrev - static_cast<float>(static_cast<int>(z))));
    EXPECT_NEAR(MainCamera::running_Distance, 55, 1);
}

TEST_F(FrameLoopTest, ContinueResumesTheCountWhereTheCrashStopped) {
    StartUp();
    ASSERT_NO_FATAL_FAILURE(CrashedRunAt(1, 700));
    ASSERT_EQ(MainCamera::goal_Target_Z_Distance, 1500);
    EXPECT_EQ(MainCamera::running_Distance, 700);

    StartLevel(1, true);
    EXPECT_TRUE(MainCamera::reGame_Check);
    EXPECT_FLOAT_EQ(PlayerPosition(true).z, 1000.0f);
    // The car is put back at 1000, so the start moves to 1000 - 700 = 300 and the difference gives
    // the old distance of 700 again.
    EXPECT_EQ(MainCamera::running_Start_Z_Position, 300);
    EXPECT_EQ(MainCamera::goal_Target_Z_Distance, 1500);
    EXPECT_EQ(MainCamera::running_Distance, 700);
    Frames(1);
    // Still 700 after one frame, since the count read the car before its first step. Ten steps
    // later the car is near 1011, which gives about 711.
    EXPECT_EQ(MainCamera::running_Distance, 700);
    EXPECT_EQ(fish().GameCarCountTxt->text, "700 / 1500");
    Frames(9);
    const float zPrev = PlayerPosition(true).z;
    Frames(1);
    EXPECT_EQ(MainCamera::running_Distance, static_cast<int>(zPrev - 300.0f));
    EXPECT_NEAR(MainCamera::running_Distance, 710, 1);
}

// --- distance tracking ------------------------------------------------------------------------------

TEST_F(FrameLoopTest, FrameOrderDistanceReadsLastFramesCarAndCameraThisFrames) {
    StartUp();
    StartLevel(4);
    Frames(20);
    const float zBefore = PlayerPosition(true).z;
    const glm::vec3 camBefore = scene().camera->transform().position();
    Frames(1);
    const float zAfter = PlayerPosition(true).z;
    // At 55 units a second and 50 frames a second, a step is 1.1 units. Being longer than one
    // unit, it makes the truncated distances before and after the step differ, which the
    // inequality below relies on.
    ASSERT_NEAR(zAfter - zBefore, 1.1f, 1e-4f);

    // The distance check opens the car step, before the car moves.
    const float start = static_cast<float>(MainCamera::running_Start_Z_Position);
    EXPECT_EQ(MainCamera::running_Distance, static_cast<int>(zBefore - start));
    EXPECT_NE(MainCamera::running_Distance, static_cast<int>(zAfter - start));

    // The camera follows the positions the car step gave the cars in this frame.
    const glm::vec3 target((main().GameCarPosition_00.x + main().GameCarPosition_01.x) * 0.5f,
                           main().GameCarPosition_00.y + 19.5f, main().GameCarPosition_00.z - 27.0f);
    // The camera covers a fixed share of the remaining gap per frame: 55 * 0.05 * 0.02 = 0.055, so
    // it trails its target and does not jump to it.
    const glm::vec3 expected = camBefore + (target - camBefore) * (55.0f * 0.05f * kFrame);
    const glm::vec3 cam = scene().camera->transform().position();
    EXPECT_NEAR(cam.x, expected.x, 1e-3f);
    EXPECT_NEAR(cam.y, expected.y, 1e-3f);
    EXPECT_NEAR(cam.z, expected.z, 1e-3f);
    EXPECT_EQ(main().mainCamera_PositionTarget, cam);
}

TEST_F(FrameLoopTest, ChampionshipCarChangesFireOnlyBeyondEachFifteenHundred) {
    StartUp();
    StartLevel(rules::kChampionshipLevel);
    // Keeps traffic from crashing the cars and ending the run before the thresholds are reached.
    GhostPlayerCars();
    Frames(5);
    const int firstLeft = main().drivingCar_Level;
    const int firstRight = main().drivingCar_Level_Sub;
    GameCar* firstCar = main().GameCar_00;

    // The comparison is strict: at 1500 nothing happens, and the next step, to about 1501, starts
    // the celebration and moves the threshold on by 1500.
    DistanceNextFrame(1500);
    Frames(1);
    ASSERT_EQ(MainCamera::running_Distance, 1500);
    EXPECT_EQ(main().championShip_CarChange_Distance, 1500);
    EXPECT_FALSE(main().Success_Particle_Check);
    EXPECT_TRUE(main().RunningCar_Create_Ing);

    Frames(1);
    ASSERT_GT(MainCamera::running_Distance, 1500);
    EXPECT_EQ(main().championShip_CarChange_Distance, 3000);
    EXPECT_TRUE(main().Success_Particle_Check);
    EXPECT_FALSE(main().RunningCar_Create_Ing);
    EXPECT_TRUE(main().RunningCar_Fast_Far);
    EXPECT_FLOAT_EQ(main().GameCarSpeed_00, 125.0f);
    EXPECT_FALSE(MainCamera::GameCarSuccess_Bool);
    EXPECT_TRUE(main().runningDistanceCheck_Enable);  // the count goes on through the change

    // When the celebration ends, new models drive on.
    ASSERT_TRUE(FramesUntil([&] { return main().GameCar_00 != firstCar; }, FramesIn(6.0f)));
    // Both model numbers must differ from the earlier ones, and the checks after these tie the
    // numbers to the car objects really on the road.
    EXPECT_NE(main().drivingCar_Level, firstLeft);
    EXPECT_NE(main().drivingCar_Level_Sub, firstRight);
    EXPECT_EQ(ModelOf(PlayerCar(true)), main().drivingCar_Level);
    EXPECT_EQ(ModelOf(PlayerCar(false)), main().drivingCar_Level_Sub);
    EXPECT_TRUE(main().RunningCar_Create_Ing);
    // Repeated because the cars treated earlier have been replaced by new ones.
    GhostPlayerCars();
    GameCar* secondCar = main().GameCar_00;

    DistanceNextFrame(3000);
    Frames(1);
    ASSERT_EQ(MainCamera::running_Distance, 3000);
    EXPECT_EQ(main().championShip_CarChange_Distance, 3000);
    EXPECT_FALSE(main().Success_Particle_Check);
    Frames(1);
    EXPECT_EQ(main().championShip_CarChange_Distance, 4500);
    EXPECT_TRUE(main().Success_Particle_Check);
    ASSERT_TRUE(FramesUntil([&] { return main().GameCar_00 != secondCar; }, FramesIn(6.0f)));
}

TEST_F(FrameLoopTest, CelebrationEndingAfterACrashBringsNoNewCars) {
    StartUp();
    StartLevel(rules::kChampionshipLevel);
    Frames(5);
    // Starting past the threshold shows that it need not be hit exactly: 1501 triggers the change
    // in a single frame.
    DistanceNextFrame(1501);
    Frames(1);
    ASSERT_TRUE(main().Success_Particle_Check);
    GameCar* left = main().GameCar_00;
    GameCar* right = main().GameCar_01;
    const int models = main().drivingCar_Level;
    CrashCar(false);
    ASSERT_TRUE(main().GameCarCrash_Bool);

    // Waits for the celebration's own end, the moment at which a running championship would swap
    // the cars. After the crash the same two objects and the same model must remain.
    ASSERT_TRUE(FramesUntil([&] { return !main().Success_Particle_Check; }, FramesIn(4.0f)));
    EXPECT_FALSE(main().Success_Particle_System_00->isPlaying());
    EXPECT_FALSE(main().Success_Particle_System_01->isPlaying());
    EXPECT_EQ(main().GameCar_00, left);
    EXPECT_EQ(main().GameCar_01, right);
    EXPECT_EQ(main().drivingCar_Level, models);
    EXPECT_FALSE(main().RunningCar_Create_Ing);
}

class GoalReachedTest : public FrameLoopTest, public ::testing::WithParamInterface<int> {};

TEST_P(GoalReachedTest, DistanceStopsExactlyAtTheGoalAndThePercentReadsHundred) {
    // How far the car overshoots the goal in one frame; 0 checks that arriving exactly also
    // counts, unlike the championship threshold.
    const int beyond = GetParam();
    StartUp();
    StartLevel(4);
    Frames(5);
    const int goal = MainCamera::goal_Target_Z_Distance;
    ASSERT_EQ(goal, 1650);

    DistanceNextFrame(goal - 1);
    Frames(1);
    ASSERT_EQ(MainCamera::running_Distance, goal - 1);
    EXPECT_FALSE(MainCamera::GameCarSuccess_Bool);
    EXPECT_TRUE(main().runningDistanceCheck_Enable);

    DistanceNextFrame(goal + beyond);
    Frames(1);
    // An overshoot is cut back: with 40 beyond, 1690 becomes 1650. The percentage reads 100, where
    // the uncut value would give 102.
    EXPECT_EQ(MainCamera::running_Distance, goal);
    EXPECT_FALSE(main().runningDistanceCheck_Enable);
    EXPECT_TRUE(MainCamera::GameCarSuccess_Bool);
    EXPECT_EQ(fish().DistancePresent_Text->text, "100");
    // The counter keeps what it was given before the clamp.
    EXPECT_EQ(fish().GameCarCountTxt->text, std::to_string(goal + beyond) + " / " + std::to_string(goal));

    // The car may roll on after the goal, but with the count switched off neither the distance nor
    // the percentage follows it.
    Frames(10);
    EXPECT_EQ(MainCamera::running_Distance, goal);
    EXPECT_EQ(fish().DistancePresent_Text->text, "100");
}

INSTANTIATE_TEST_SUITE_P(FrameLoop, GoalReachedTest, ::testing::Values(0, 1, 40));

}  // namespace
