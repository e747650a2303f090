// The app going to the background during a run: the run stands still, nothing of it goes
// on while away (distance, traffic, physics, the pending run end), and the overlay's tap
// lets it go on exactly where it stopped. Menus are not frozen.
#include "engine/core/Engine.h"
#include "engine/physics/Rigidbody.h"
#include "pools/FishObject.h"
#include "run/GameCar.h"
#include "tests/game/RunStaging.h"
#include "ui/Game_Continue_Menu.h"
#include "ui/PauseOverlay.h"

#include <gtest/gtest.h>

namespace {

class PauseTest : public RunStaging {
protected:
    PauseOverlay& overlay() { return *engine().Find("PauseOverlay")->GetComponent<PauseOverlay>(); }
    // A touch on the overlay, down in one frame and up in the next, as a player's tap.
    void TapOverlay() {
        Tap(engine().screenWidth() * 0.25f);
        Frames(2);
    }
    // A traffic car that is out on the road.
    GameCar* ShownTrafficCar() {
        for (size_t i = 0; i < fish().RunningCar_Array.size(); ++i)
            if (fish().RunningCar_Array[i]->gameObject().activeSelf()) return fish().RunningCar_Array[i];
        return nullptr;
    }
};

TEST_F(PauseTest, AwayDuringARunNothingMovesAndTheTapGoesOnWhereItStopped) {
    StartUp();
    StartLevel(20);
    GhostPlayerCars();
    Seconds(4.0f);
    GameCar* traffic = ShownTrafficCar();
    ASSERT_NE(traffic, nullptr);
    const int distance = MainCamera::running_Distance;
    ASSERT_GT(distance, 0);
    const float carZ = PlayerPosition(true).z;
    const float trafficZ = traffic->transform().position().z;
    const double clock = engine().time();
    const bool lane = main().GameCarRight_00;

    engine().SendApplicationPause(true);
    EXPECT_TRUE(engine().frozen());
    EXPECT_TRUE(overlay().ActiveStateGet());
    Seconds(10.0f);
    engine().SendApplicationPause(false);
    Seconds(2.0f);  // back, but waiting for the tap
    EXPECT_EQ(MainCamera::running_Distance, distance);
    EXPECT_EQ(PlayerPosition(true).z, carZ);
    EXPECT_EQ(traffic->transform().position().z, trafficZ);
    EXPECT_EQ(engine().time(), clock);
    EXPECT_TRUE(overlay().ActiveStateGet());

    TapOverlay();
    EXPECT_FALSE(overlay().ActiveStateGet());
    EXPECT_FALSE(engine().frozen());
    EXPECT_EQ(main().GameCarRight_00, lane) << "the tap that goes on does not change a lane";
    // It goes on from where it stood: two frames on, about two frames of driving further.
    EXPECT_NEAR(PlayerPosition(true).z - carZ, 55.0f * 0.02f * 2, 1.2f);
    Seconds(1.0f);
    EXPECT_GT(MainCamera::running_Distance, distance + 40);
    EXPECT_NE(traffic->transform().position().z, trafficZ);
}

TEST_F(PauseTest, APendingRunEndWaitsWhileAwayAndComesItsRemainingTimeAfterTheTap) {
    StartUp();
    StartLevel(5);
    Frames(3);
    CrashCar(true);
    ASSERT_TRUE(main().GameCarCrash_Bool);
    Seconds(1.0f);  // 3.9 s of the 4.9 s are left

    // The wreck stands still while away: no physics step moves it.
    engine::Rigidbody* body = PlayerCar(true).gameObject().GetComponent<engine::Rigidbody>();
    ASSERT_NE(body, nullptr);
    const glm::vec3 wreck = PlayerPosition(true);
    engine().SendApplicationPause(true);
    Seconds(8.0f);
    EXPECT_FALSE(RunEndScreenShown());
    EXPECT_EQ(EndedRuns(), 0);
    EXPECT_TRUE(main().IsInvoking());
    EXPECT_EQ(PlayerPosition(true), wreck);
    engine().SendApplicationPause(false);
    Frames(10);
    EXPECT_FALSE(RunEndScreenShown());

    TapOverlay();
    Seconds(3.7f);
    EXPECT_EQ(EndedRuns(), 0);
    Seconds(0.4f);
    EXPECT_EQ(EndedRuns(), 1);
    EXPECT_TRUE(RunEndScreenShown());
}

TEST_F(PauseTest, MenusAndTheWaitBeforeTheStartTapAreNotFrozen) {
    StartUp();
    // The start-up preview behind the menus.
    engine().SendApplicationPause(true);
    EXPECT_FALSE(engine().frozen());
    EXPECT_FALSE(overlay().ActiveStateGet());
    engine().SendApplicationPause(false);

    // A level set up, waiting for the start tap.
    main().Load_First_Set(4, false);
    Frames(2);
    engine().SendApplicationPause(true);
    EXPECT_FALSE(engine().frozen());
    engine().SendApplicationPause(false);

    // The end screens after a run.
    ASSERT_NO_FATAL_FAILURE(CrashedRunAt(5, 100));
    ASSERT_TRUE(RunEndScreenShown());
    const double clock = engine().time();
    engine().SendApplicationPause(true);
    EXPECT_FALSE(engine().frozen());
    EXPECT_FALSE(overlay().ActiveStateGet());
    Frames(5);
    EXPECT_GT(engine().time(), clock);
    engine().SendApplicationPause(false);
}

TEST_F(PauseTest, GoingAwayTwiceNeedsOneTap) {
    StartUp();
    StartLevel(3);
    Frames(10);
    engine().SendApplicationPause(true);
    engine().SendApplicationPause(false);
    engine().SendApplicationPause(true);
    engine().SendApplicationPause(false);
    const int distance = MainCamera::running_Distance;
    TapOverlay();
    EXPECT_FALSE(engine().frozen());
    Seconds(0.5f);
    EXPECT_GT(MainCamera::running_Distance, distance);
}

}  // namespace
