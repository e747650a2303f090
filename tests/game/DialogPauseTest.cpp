// A dialog or menu screen opened over a run (at levels 0 and 1 the main menu stays open
// while driving) holds the run still until it closes, as the pause does: nothing of the run
// goes on underneath, and it goes on where it stood.
#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "services/Sound_Control.h"
#include "tests/game/OnlineStaging.h"
#include "tests/support/ParamNames.h"

#include <functional>

namespace {

class DialogPauseTest : public OnlineStaging {
public:
    using MenuStaging::BackKey;
    using MenuStaging::Click;

protected:
    bool ServicesScreenShows() { return services().screen() != platform::DesktopGameServices::Screen::None; }
    // A level 0 run under way, its cars out of reach of the traffic; the main menu is open.
    void DrivingAtLevelZero() {
        StartOnline();
        ASSERT_TRUE(MainMenuExpanded());
        StartLevel(0);
        GhostPlayerCars();
        Seconds(2.0f);
        ASSERT_TRUE(main().runningDistanceCheck_Enable);
        ASSERT_TRUE(MainMenuExpanded()) << "levels 0 and 1 keep the main menu open while driving";
    }

    // The run stood still since `distance`, `carZ` and `clock` were taken.
    void ExpectHeld(int distance, float carZ, double clock) {
        EXPECT_TRUE(engine().frozen());
        EXPECT_EQ(MainCamera::running_Distance, distance);
        EXPECT_EQ(PlayerPosition(true).z, carZ);
        EXPECT_EQ(engine().time(), clock);
    }
};

struct DialogCase {
    const char* name;
    std::function<void(DialogPauseTest&)> open;
    std::function<void(DialogPauseTest&)> close;
};
void PrintTo(const DialogCase& c, std::ostream* os) { *os << c.name; }

void Press(DialogPauseTest& t, const char* button) { t.Click(button); }
void Back(DialogPauseTest& t) { t.BackKey(); }

const DialogCase kDialogs[] = {
    {"Options", [](DialogPauseTest& t) { Press(t, "Option_Menu_Btn"); }, Back},
    // The first press folds the main menu, the second asks to quit; a third closes the question.
    {"Quit",
     [](DialogPauseTest& t) {
         Back(t);
         Back(t);
     },
     Back},
    {"Bonus", [](DialogPauseTest& t) { Press(t, "CoinReward_Btn"); }, Back},
    {"ScreenshotViewer", [](DialogPauseTest& t) { Press(t, "ScreenShot_Btn"); }, Back},
    {"Garage", [](DialogPauseTest& t) { Press(t, "MyFish_Menu_Btn"); },
     [](DialogPauseTest& t) { Press(t, "MyFish_Menu_CloseBtn"); }},
    {"Laboratory", [](DialogPauseTest& t) { Press(t, "Laboratory_Menu_Btn"); },
     [](DialogPauseTest& t) { Press(t, "Laboratory_Menu_CloseBtn"); }},
};

class DialogOverRunTest : public DialogPauseTest, public ::testing::WithParamInterface<DialogCase> {};

TEST_P(DialogOverRunTest, TheRunStandsStillUnderItAndGoesOnWhenItCloses) {
    ASSERT_NO_FATAL_FAILURE(DrivingAtLevelZero());
    engine::AudioSource& drive = *sound().Drive_Audio;
    ASSERT_TRUE(drive.isPlaying());

    GetParam().open(*this);
    Frames(2);  // opened in one frame, held from the next
    const int distance = MainCamera::running_Distance;
    const float carZ = PlayerPosition(true).z;
    const double clock = engine().time();
    Seconds(10.0f);
    ExpectHeld(distance, carZ, clock);
    EXPECT_TRUE(drive.isPaused()) << "the engine sound stands too";

    GetParam().close(*this);
    Frames(2);
    EXPECT_FALSE(engine().frozen());
    EXPECT_TRUE(drive.isPlaying());
    Seconds(1.0f);
    // About 52 frames of driving at 55 units a second since it stood.
    EXPECT_NEAR(MainCamera::running_Distance, distance + 57, 3) << "it drives on from where it stood";
}

INSTANTIATE_TEST_SUITE_P(Dialogs, DialogOverRunTest, ::testing::ValuesIn(kDialogs), ParamNames());

TEST_F(DialogPauseTest, APendingRunEndWaitsUnderADialogForItsRemainingTime) {
    ASSERT_NO_FATAL_FAILURE(DrivingAtLevelZero());
    for (bool left : {true, false})
        PlayerCar(left).gameObject().GetComponent<engine::BoxCollider>()->enabled = true;
    CrashCar(true);
    ASSERT_TRUE(main().GameCarCrash_Bool);
    Seconds(1.0f);  // 3.9 s of the 4.9 s are left
    Click("Option_Menu_Btn");
    Seconds(8.0f);
    EXPECT_EQ(EndedRuns(), 0);
    EXPECT_FALSE(RunEndScreenShown());
    Click("Option_Menu_CloseBtn");
    Seconds(3.7f);
    EXPECT_EQ(EndedRuns(), 0);
    Seconds(0.4f);
    EXPECT_EQ(EndedRuns(), 1);
}

// The options' cloud save works over a held run: the services' screen and transfers go on,
// and the run stays held until the dialog itself closes.
TEST_F(DialogPauseTest, ACloudSaveOverAHeldRunCompletesAndTheRunWaitsForTheDialog) {
    ASSERT_NO_FATAL_FAILURE(DrivingAtLevelZero());
    Click("Option_Menu_Btn");
    Frames(2);
    const int distance = MainCamera::running_Distance;
    const float carZ = PlayerPosition(true).z;
    const double clock = engine().time();
    options().SaveToCloud();
    Seconds(1.5f);  // the sign-in
    ASSERT_TRUE(ServicesScreenShows());
    BackKey();  // the services' screen takes it: the options stay open
    EXPECT_FALSE(ServicesScreenShows());
    EXPECT_TRUE(options().ActiveStateGet());
    options().CloudInfoCloseBtn_OnClick();
    options().SaveToCloud();
    Frames(2);
    ClickOverlay("NewSlot");
    Seconds(2.0f);
    EXPECT_EQ(CloudStatus(), "Completed");
    EXPECT_EQ(cloud().Slots(10).size(), 1u);
    ExpectHeld(distance, carZ, clock);
    options().CloudInfoCloseBtn_OnClick();
    BackKey();
    EXPECT_FALSE(options().ActiveStateGet());
    Seconds(0.5f);
    EXPECT_GT(MainCamera::running_Distance, distance);
}

TEST_F(DialogPauseTest, DialogsAwayFromARunHoldNothing) {
    StartOnline();
    const struct {
        const char* name;
        std::function<void()> before;
    } places[] = {
        {"start menu", [] {}},
        {"tap to drive", [&] { main().Load_First_Set(0, false); }},
    };
    for (const auto& place : places) {
        SCOPED_TRACE(place.name);
        place.before();
        Frames(2);
        Click("Option_Menu_Btn");
        const double clock = engine().time();
        Seconds(1.0f);
        EXPECT_FALSE(engine().frozen());
        EXPECT_GT(engine().time(), clock);
        options().Option_Menu_Close();
    }
}

}  // namespace
