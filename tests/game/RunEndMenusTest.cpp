// After a run: the continue offer and its threshold, the result screen with its progress,
// best distance and button groups, and the coin panel's way back to the start menu.
#include "app/session/DesktopServices.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "run/GameRules.h"
#include "services/AdMob.h"
#include "services/Sound_Control.h"
#include "engine/app/Locale.h"
#include "run/TextFormat.h"
#include "tests/game/MenuStaging.h"

#include <ostream>
#include <string>
#include <utility>

namespace {

// Drives the screens that follow a run, from crash or goal to the continue offer, the result
// screen, the coin panel and back to the start menu. Runs are staged in two ways: CrashedAt and
// SucceededAt play the scene until the run's end arrives and let it open the screen, while
// EndedRun writes the run's outcome directly and the test opens the menu itself. Both leave the
// outcome in MainCamera's statics, and the best distance lives in Data, so these must be set
// before a menu opens and reads them. StartUp has to come before any run or menu. Timed steps are
// measured on the engine clock with ClockWhen.
class RunEndMenusTest : public MenuStaging {
protected:
    // A level (or the championship) crashed at `distance` of `goal` and brought to its
    // end; goal 0 keeps the level's own.
    void CrashedAt(int level, int distance, int goal = 0, bool reGame = false) {
        // The failed ASSERTs below leave this helper but not the test that called it, so callers
        // wrap it in ASSERT_NO_FATAL_FAILURE to stop there too.
        StartLevel(level, reGame);
        // The goal is replaced after StartLevel because starting the level gives the run its own
        // goal, which would otherwise win.
        if (goal) MainCamera::goal_Target_Z_Distance = goal;
        Frames(3);
        DistanceNextFrame(distance);
        Frames(1);
        // Checked before the crash because the threshold cases differ by a single unit of
        // distance, such as 299 against 300; a run that was one off would test the wrong side.
        ASSERT_EQ(MainCamera::running_Distance, distance);
        CrashCar(true);
        // TimeOfEnd gives -1 when no end arrives within the 300 frames, so comparing with zero
        // turns a run that never ends into a failure here rather than in a later menu check.
        ASSERT_GE(TimeOfEnd(FramesIn(6.0f)), 0.0);
    }

    // A level run that reaches its goal and ends.
    void SucceededAt(int level) {
        StartLevel(level);
        // Without colliders the player cars pass through traffic, so the run can end at the goal
        // and not by a crash on the way.
        GhostPlayerCars();
        Frames(3);
        // Placed 5 short of the goal, so the car still has to drive over it and the success comes
        // from the run itself; the flag checked below confirms that it did.
        DistanceNextFrame(MainCamera::goal_Target_Z_Distance - 5);
        ASSERT_GE(TimeOfEnd(FramesIn(6.0f)), 0.0);
        ASSERT_TRUE(MainCamera::GameCarSuccess_Bool);
    }

    // The run's state as a menu reads it, without driving.
    static void EndedRun(int level, int distance, int goal, bool success) {
        // These are statics shared by the menus, so each call sets them together. Clearing
        // reGame_Check matters as well: a run marked as already continued gets no second offer.
        MainCamera::game_Level = level;
        MainCamera::running_Distance = distance;
        MainCamera::goal_Target_Z_Distance = goal;
        MainCamera::GameCarSuccess_Bool = success;
        MainCamera::reGame_Check = false;
    }

    // Scenes may show the coin button; with it there is something to offer.
    void ShowCoinContinue() { continueMenu().Continue_Coin_Object->SetActive(true); }

    // A running count of one-shot plays, so tests compare readings taken before and after a menu
    // opens instead of expecting an absolute number.
    int RewardSounds() { return sound().Sound_Audio->oneShotCount(); }

    // The clock at the start of the frame in which `pred` came to hold; negative when it did
    // not within maxFrames.
    template <class Pred>
    double ClockWhen(Pred pred, int maxFrames) {
        // The clock is read before the frame runs, so the result is when the deciding frame began.
        // A condition that already holds on entry is still noticed only after one frame has run.
        for (int i = 0; i < maxFrames; ++i) {
            const double t = engine().time();
            Frames(1);
            if (pred()) return t;
        }
        // Far from the expected times, so a timeout also fails the callers' EXPECT_NEAR checks.
        return -1.0;
    }
};

// --- continue offer -----------------------------------------------------------------------------

struct ThresholdCase {
    const char* name;
    // A goal of 0 is passed on to CrashedAt, which then leaves the goal set by the level start;
    // the championship cases use this.
    int level, goal, distance;
    bool offered;
};
// GoogleTest finds this by argument lookup and prints the case's name in failure messages; without
// it the struct would be shown as raw bytes.
void PrintTo(const ThresholdCase& c, std::ostream* os) { *os << c.name; }

class ContinueThresholdTest : public RunEndMenusTest, public ::testing::WithParamInterface<ThresholdCase> {};

// The coin button is shown first so that there is something to offer and the distance alone
// decides. A level asks for a fifth of its goal, 1500 * 0.2 = 300, while the championship asks for
// a fixed 600. Reaching the threshold exactly is enough: 299 goes to the result screen and 300
// gets the offer.
TEST_P(ContinueThresholdTest, ACrashFarEnoughIsOfferedAContinue) {
    const ThresholdCase c = GetParam();
    StartUp();
    ShowCoinContinue();
    ASSERT_NO_FATAL_FAILURE(CrashedAt(c.level, c.distance, c.goal));
    EXPECT_FLOAT_EQ(continueMenu().perValue, c.level > rules::kLastLevel ? 600.0f : c.goal * 0.2f);
    EXPECT_EQ(continueMenu().ActiveStateGet(), c.offered);
    EXPECT_EQ(resultMenu().ActiveStateGet(), !c.offered);
}

INSTANTIATE_TEST_SUITE_P(Cases, ContinueThresholdTest,
                         ::testing::Values(ThresholdCase{"Goal1500At299", 4, 1500, 299, false},
                                           ThresholdCase{"Goal1500At300", 4, 1500, 300, true},
                                           ThresholdCase{"ChampionshipAt599", rules::kChampionshipLevel, 0, 599, false},
                                           ThresholdCase{"ChampionshipAt600", rules::kChampionshipLevel, 0, 600, true}),
                         [](const auto& info) { return std::string(info.param.name); });

// 1000 of 1500 is well past the threshold of 300, so the missing offer comes from having neither a
// video nor a coin button, not from the distance.
TEST_F(RunEndMenusTest, WithNoVideoReadyAndNoCoinButtonNothingIsOffered) {
    app::DesktopAdvertsOf(engine()).SetMode(platform::ads::DesktopAdsMode::None);
    StartUp();
    ASSERT_NO_FATAL_FAILURE(CrashedAt(4, 1000, 1500));
    EXPECT_FALSE(continueMenu().Continue_AD_Object->activeSelf()) << "no advert service has a video";
    EXPECT_FALSE(continueMenu().ActiveStateGet());
    EXPECT_TRUE(resultMenu().ActiveStateGet());
}

// The same distance and coin button would earn an offer on a first run; reGame is what rules it
// out, so a run can be continued once.
TEST_F(RunEndMenusTest, AContinuedRunsCrashGoesStraightToTheResult) {
    StartUp();
    ShowCoinContinue();
    ASSERT_NO_FATAL_FAILURE(CrashedAt(4, 1000, 1500, /*reGame=*/true));
    EXPECT_FALSE(continueMenu().ActiveStateGet());
    EXPECT_TRUE(resultMenu().ActiveStateGet());
}

TEST_F(RunEndMenusTest, ASuccessGoesStraightToTheResult) {
    StartUp();
    ShowCoinContinue();
    ASSERT_NO_FATAL_FAILURE(SucceededAt(2));
    EXPECT_FALSE(continueMenu().ActiveStateGet());
    EXPECT_TRUE(resultMenu().ActiveStateGet());
}

// The result screen is switched on by hand so that its closing can be seen when the offer opens.
// The percentage comes from the staged numbers: 750 of 1500 is 50.
TEST_F(RunEndMenusTest, TheOfferShowsTheRunAndHidesTheOtherScreens) {
    StartUp();
    ShowCoinContinue();
    startMenu().Game_Start_Menu_SetActive(false, -1);
    resultMenu().gameObject().SetActive(true);
    EndedRun(7, 750, 1500, false);
    continueMenu().Game_Continue_Menu_SetActive();

    ASSERT_TRUE(continueMenu().ActiveStateGet());
    EXPECT_FALSE(resultMenu().ActiveStateGet());
    EXPECT_FALSE(startMenu().ActiveStateGet());
    EXPECT_TRUE(continueMenu().GamePercent_Object->activeSelf());
    EXPECT_FALSE(continueMenu().Championship_Object->activeSelf());
    EXPECT_EQ(continueMenu().GameLevel_Text->text, "7");
    EXPECT_EQ(continueMenu().ResultPercent_Text->text, "50% Completed");
    EXPECT_EQ(continueMenu().CarCountTxt->text, "750 / 1500");

    // The last level is still a level with its goal; the championship only starts past it.
    EndedRun(rules::kLastLevel, 1800, 3900, false);
    continueMenu().Game_Continue_Menu_SetActive();
    EXPECT_TRUE(continueMenu().GamePercent_Object->activeSelf());
    EXPECT_FALSE(continueMenu().Championship_Object->activeSelf());
    EXPECT_EQ(continueMenu().GameLevel_Text->text, std::to_string(rules::kLastLevel));
    EXPECT_EQ(continueMenu().CarCountTxt->text, "1800 / 3900");

    // Past the last level the display swaps to the championship group, which shows the bare
    // distance with neither percentage nor goal.
    EndedRun(rules::kChampionshipLevel, 4321, 2147483647, false);
    continueMenu().Game_Continue_Menu_SetActive();
    EXPECT_TRUE(continueMenu().Championship_Object->activeSelf());
    EXPECT_FALSE(continueMenu().GamePercent_Object->activeSelf());
    EXPECT_EQ(continueMenu().Championship_Count_Text->text, "4321");
}

TEST_F(RunEndMenusTest, OfferButtons) {
    StartUp();
    startMenu();
    ShowCoinContinue();
    EndedRun(7, 750, 1500, false);
    continueMenu().Game_Continue_Menu_SetActive();
    ASSERT_TRUE(continueMenu().ActiveStateGet());

    Click("Continue_Coin_Btn");  // has no price, so does nothing
    EXPECT_TRUE(continueMenu().ActiveStateGet());

    // Refusing the offer closes it and moves on to the result screen, the same screen a run
    // without an offer reaches directly.
    Click("GameOver_Btn");
    EXPECT_FALSE(continueMenu().ActiveStateGet());
    EXPECT_TRUE(resultMenu().ActiveStateGet());

    // The continue video's reward: the start menu in continue mode, the offer gone.
    continueMenu().gameObject().SetActive(true);
    // The offer was closed by the refusal above, so it is switched on again to let this call show
    // that it closes it.
    continueMenu().Continue_Command();
    EXPECT_FALSE(continueMenu().ActiveStateGet());
    EXPECT_TRUE(startMenu().ActiveStateGet());
}

// --- result screen ----------------------------------------------------------------------------------

TEST_F(RunEndMenusTest, ProgressTruncatesThePercentAndFillsTheBar) {
    StartUp();
    struct Case {
        int distance, goal;
        const char* percent;
        const char* count;
    };
    // 299 of 1500 is 19.93 percent and 1499 of 1500 is 99.93, and both drop the fraction, so 100%
    // appears only when the goal is reached. The bar keeps the fraction, which is why it is
    // compared with the undivided ratio.
    for (const Case c : {Case{299, 1500, "19% Completed", "299 / 1500"}, Case{1499, 1500, "99% Completed", "1499 / 1500"},
                         Case{1500, 1500, "100% Completed", "1500 / 1500"}, Case{0, 1200, "0% Completed", "0 / 1200"}}) {
        EndedRun(12, c.distance, c.goal, false);
        // A best far beyond these distances keeps the new-best handling out of the case.
        Data::ChampionCar_Distance = 100000;
        resultMenu().Game_Result_Menu_SetActive();
        EXPECT_EQ(resultMenu().ResultPercent_Text->text, c.percent);
        EXPECT_EQ(resultMenu().CarCountTxt->text, c.count);
        EXPECT_EQ(resultMenu().GameLevel_Text->text, "12");
        EXPECT_NEAR(resultMenu().GameCarCountProgress->fillAmount, static_cast<float>(c.distance) / c.goal, 1e-6f);
    }
    EndedRun(12, 299, 1500, false);
    resultMenu().Game_Result_Menu_SetActive();
    EXPECT_NEAR(resultMenu().GameCarCountProgress->fillAmount, 0.1993f, 1e-4f);
}

TEST_F(RunEndMenusTest, SuccessAndFailureShowTheirTitlesAndButtonGroups) {
    StartUp();
    Data::ChampionCar_Distance = 100000;  // no new best: only the success sound counts
    for (const bool success : {true, false}) {
        EndedRun(12, success ? 1500 : 700, 1500, success);
        const int sounds = RewardSounds();
        resultMenu().Game_Result_Menu_SetActive();
        EXPECT_TRUE(resultMenu().Game_Result_Menu_View->activeSelf());
        EXPECT_EQ(resultMenu().Success_Btn_Object->activeSelf(), success);
        EXPECT_EQ(resultMenu().GameOver_Btn_Object->activeSelf(), !success);
        EXPECT_EQ(resultMenu().SUCCESS_Text_Object->activeSelf(), success);
        EXPECT_EQ(resultMenu().FAILURE_Text_Object->activeSelf(), !success);
        EXPECT_TRUE(resultMenu().GamePercent_Object->activeSelf());
        EXPECT_FALSE(resultMenu().Championship_Object->activeSelf());
        EXPECT_EQ(RewardSounds() - sounds, success ? 1 : 0);
    }
}

// The video award is offered only when a video can play: with no advert service filling,
// neither group shows it; the plain ways on stay.
TEST_F(RunEndMenusTest, TheVideoAwardShowsOnlyWhileAVideoIsReady) {
    StartUp();
    // Looks up a button inside the named group because both groups hold a DoubleCoinValue_Btn. It
    // reads activeInHierarchy, so a button in a hidden group counts as not shown. A missing button
    // is reported as a failure, since a bare false would pass as hidden when no video is ready.
    const auto shown = [&](const char* group, const char* button) {
        engine::GameObject& g = std::string_view(group) == "Success_Btn_Object" ? *resultMenu().Success_Btn_Object
                                                                                : *resultMenu().GameOver_Btn_Object;
        for (engine::GameObject* child : g.children())
            if (child->name == button) return child->activeInHierarchy();
        ADD_FAILURE() << "no " << button << " in " << group;
        return false;
    };
    for (const auto mode : {platform::ads::DesktopAdsMode::None, platform::ads::DesktopAdsMode::Ready}) {
        app::DesktopAdvertsOf(engine()).SetMode(mode);
        Seconds(3.0f);  // a filling service has its video loaded by then
        const bool ready = mode == platform::ads::DesktopAdsMode::Ready;
        // Confirms that the advert mode has taken hold before the buttons are judged by it.
        ASSERT_EQ(resultMenu().Admob->RewardedVideo_Ready_Check() != 0, ready);
        for (const bool success : {true, false}) {
            SCOPED_TRACE(std::string(ready ? "ready" : "none") + (success ? " success" : " failure"));
            EndedRun(12, success ? 1500 : 700, 1500, success);
            resultMenu().Game_Result_Menu_SetActive();
            const char* group = success ? "Success_Btn_Object" : "GameOver_Btn_Object";
            EXPECT_EQ(shown(group, "DoubleCoinValue_Btn"), ready);
            EXPECT_TRUE(shown(group, success ? "Collect_Btn" : "WithoutCoin_Btn"));
            // Closes the screen so the next case opens it afresh.
            resultMenu().SetActiveFalse();
        }
    }
}

// 700 beats the stored 500, so the best is raised and the sound plays even on an ordinary level,
// but the highlight stays hidden. Opening the screen again with 700 shows that equalling the best
// does not count and that newScore_Check is reset.
TEST_F(RunEndMenusTest, ABeatenBestIsRaisedForEveryRunButHighlightedOnlyInTheChampionship) {
    StartUp();
    Data::ChampionCar_Distance = 500;
    EndedRun(12, 700, 1500, false);
    int sounds = RewardSounds();
    resultMenu().Game_Result_Menu_SetActive();
    EXPECT_EQ(Data::ChampionCar_Distance, 700);
    EXPECT_TRUE(resultMenu().newScore_Check);
    EXPECT_EQ(RewardSounds() - sounds, 1);
    EXPECT_FALSE(resultMenu().New_Score_Highlight_Panel->activeInHierarchy());

    // Not beaten: nothing changes and no sound.
    sounds = RewardSounds();
    resultMenu().Game_Result_Menu_SetActive();
    EXPECT_EQ(Data::ChampionCar_Distance, 700);
    EXPECT_FALSE(resultMenu().newScore_Check);
    EXPECT_EQ(RewardSounds(), sounds);

    // The order matters: 900 beats the 700 left from above and becomes the best, so 800 then falls
    // short of it and the highlight has to go away again.
    for (const auto& [distance, highlighted] : {std::pair{900, true}, std::pair{800, false}}) {
        EndedRun(rules::kChampionshipLevel, distance, 2147483647, false);
        resultMenu().Game_Result_Menu_SetActive();
        EXPECT_TRUE(resultMenu().Championship_Object->activeSelf());
        EXPECT_EQ(resultMenu().Championship_Count_Text->text, std::to_string(distance));
        EXPECT_EQ(resultMenu().New_Score_Highlight_Panel->activeInHierarchy(), highlighted) << distance;
    }
    EXPECT_EQ(Data::ChampionCar_Distance, 900);
}

// --- coin panel ---------------------------------------------------------------------------------------

TEST_F(RunEndMenusTest, DecliningTheAwardOpensTheStartMenuAtOnce) {
    StartUp();
    startMenu();
    EndedRun(12, 700, 1500, false);
    resultMenu().Game_Result_Menu_SetActive();
    Click("WithoutCoin_Btn", resultMenu().GameOver_Btn_Object);
    EXPECT_FALSE(resultMenu().ActiveStateGet());
    EXPECT_FALSE(coinPanel().ActiveStateGet());
    EXPECT_TRUE(startMenu().ActiveStateGet());
    EXPECT_EQ(coinPanel().coinValue, 0);
    // A pending call would show that the coin panel had been started and might open the start menu
    // a second time.
    EXPECT_FALSE(coinPanel().IsInvoking()) << "nothing left to run later";
}

TEST_F(RunEndMenusTest, CollectingAfterASuccessShowsThePlainAwardWithoutAVideo) {
    StartUp();
    startMenu();
    EndedRun(12, 1500, 1500, true);
    resultMenu().Game_Result_Menu_SetActive();
    Click("Collect_Btn", resultMenu().Success_Btn_Object);
    ASSERT_TRUE(coinPanel().ActiveStateGet());
    // Collecting without a video pays the plain value; the panel then stays open and returns to
    // the start menu through a delayed call.
    EXPECT_EQ(coinPanel().coinValue, resultMenu().JustCoinValue);
    EXPECT_TRUE(coinPanel().IsInvoking()) << "the start menu follows later";
}

// The argument of GetCoinPanel_Open picks the value: true pays DoubleCoinValue and false pays
// JustCoinValue. Either way the amount is handed to the coin panel, which shows the coin image and
// later opens the start menu.
TEST_F(RunEndMenusTest, AnAwardShowsTheCoinAndReturnsToTheStartMenuAfter245Seconds) {
    StartUp();
    startMenu();
    EndedRun(12, 1500, 1500, true);
    resultMenu().Game_Result_Menu_SetActive();
    resultMenu().GetCoinPanel_Open(true);  // as the video's reward calls it
    EXPECT_FALSE(resultMenu().ActiveStateGet());
    ASSERT_TRUE(coinPanel().ActiveStateGet());
    EXPECT_EQ(coinPanel().coinValue, resultMenu().DoubleCoinValue);
    EXPECT_TRUE(coinPanel().GetCoinImage->activeSelf());
    EXPECT_FALSE(coinPanel().GetJewelryImage->activeSelf());

    EXPECT_FALSE(startMenu().ActiveStateGet());
    const double closed = ClockWhen([&] { return !coinPanel().ActiveStateGet(); }, FramesIn(4.0f));
    // The reading is absolute engine time and not time since opening, so running frames before the
    // panel opens would shift it away from 2.45. One frame of tolerance covers the 0.02 s step.
    EXPECT_NEAR(closed, 2.45, kFrame) << "the panel closes 2.45 s after it opened";
    EXPECT_TRUE(startMenu().ActiveStateGet());

    // The plain award takes the plain value.
    resultMenu().GetCoinPanel_Open(false);
    EXPECT_EQ(coinPanel().coinValue, resultMenu().JustCoinValue);
}

TEST_F(RunEndMenusTest, TheReviewRewardShowsAGemAndClosesAfter29SecondsWithoutTheStartMenu) {
    StartUp();
    startMenu();
    // Passing false selects the gem image, the longer 2.9 s stay and a close that leaves the start
    // menu shut.
    coinPanel().GetCoinPanel_SetActive(false, 5000);
    ASSERT_TRUE(coinPanel().ActiveStateGet());
    EXPECT_FALSE(coinPanel().GetCoinImage->activeSelf());
    EXPECT_TRUE(coinPanel().GetJewelryImage->activeSelf());
    const double closed = ClockWhen([&] { return !coinPanel().ActiveStateGet(); }, FramesIn(4.0f));
    EXPECT_NEAR(closed, 2.9, kFrame);
    EXPECT_FALSE(startMenu().ActiveStateGet());
}

TEST_F(RunEndMenusTest, TheAmountIsWrittenInThousandsOfThePlayersNumberFormat) {
    StartUp();
    coinPanel().GetCoinPanel_SetActive(false, 1234567);
    // The separator depends on the player's system, so the expected text is built with it rather
    // than written out; 1234567 may read 1,234,567 or 1.234.567.
    EXPECT_EQ(coinPanel().GetCoinValue_Text->text, runtext::Grouped(1234567, engine::SystemGroupingSeparator()));
}

TEST_F(RunEndMenusTest, TheNextLevelStartsWithTheEndScreensClosed) {
    app::DesktopAdvertsOf(engine()).SetMode(platform::ads::DesktopAdsMode::None);  // no continue on offer
    StartUp();
    ASSERT_NO_FATAL_FAILURE(CrashedAt(4, 1000, 1500));
    ASSERT_TRUE(resultMenu().ActiveStateGet());
    StartLevel(4);
    EXPECT_FALSE(resultMenu().ActiveStateGet());
    EXPECT_FALSE(continueMenu().ActiveStateGet());
    EXPECT_FALSE(coinPanel().ActiveStateGet());
    // A screen left open could take the tap, so a lane change proves more than the closed flags.
    // The lane is read after the tap but before the frame, because the tap takes effect when the
    // frame runs.
    TapLeft();
    const bool lane = main().GameCarRight_00;
    Frames(1);
    EXPECT_NE(main().GameCarRight_00, lane) << "no end screen is left over the road";
}

}  // namespace
