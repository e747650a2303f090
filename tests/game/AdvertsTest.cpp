// The adverts on the whole headless scene: the banner, the interstitial's pacing, the
// rewarded videos of both services and the rewards they bring, through the desktop
// services (loads take game time, events come through the main-thread queue).
#include "app/session/DesktopServices.h"
#include "app/session/TraceWriter.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/UiElement.h"
#include "platform/ads/desktop/AdOverlay.h"
#include "platform/ads/desktop/AdBannerStrip.h"
#include "run/MainCamera.h"
#include "services/AdMob.h"
#include "tests/game/MenuStaging.h"
#include "tests/support/ParamNames.h"

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

namespace {

using platform::ads::DesktopAdsMode;
using platform::ads::ShowResult;

// Long enough for every load and the second network's own start-up.
constexpr float kAllLoaded = 3.5f;
// A video, its events a frame later, and the reward's delay.
constexpr float kVideoAndReward = 2.2f;

// Fixture for the adverts on the full scene. The accessors look their objects up on each call, so
// no reference is kept across the Relaunch that one test makes between its screen sizes.
class AdvertsTest : public MenuStaging {
protected:
    AdMob& adMob() { return *scene().adMob; }
    platform::ads::DesktopAds& ads() { return app::DesktopAdvertsOf(engine()); }
    platform::ads::AdOverlay& overlay() { return ads().overlay(); }

    // The mode goes in before StartUp so that what loads at the start already follows it. The wait
    // afterwards lets a test ask for readiness at once; a test about the time before loading calls
    // StartUp itself.
    void StartUpWith(DesktopAdsMode mode) {
        ads().SetMode(mode);
        StartUp();
        Seconds(kAllLoaded);
    }

    // A level crashed at `distance` of its goal, its end reached.
    void CrashedAt(int distance, int level = 4, int goal = 1500) {
        // An ASSERT ends only this helper, not the test that called it, so callers wrap the call
        // in ASSERT_NO_FATAL_FAILURE. Without that a test would go on with a car that never
        // crashed.
        StartLevel(level);
        // Written after StartLevel so that this goal is the one in force. The share of it that was
        // driven decides the menu: 400 of 1500 is about 27 % and brings the continue offer, 100 is
        // about 7 % and brings the result screen.
        MainCamera::goal_Target_Z_Distance = goal;
        Frames(3);
        // The distance takes effect in the next frame, so one frame runs and the exact value is
        // checked before the crash fixes it.
        DistanceNextFrame(distance);
        Frames(1);
        ASSERT_EQ(MainCamera::running_Distance, distance);
        CrashCar(true);
        // A negative time means that the end did not come within six seconds of frames.
        ASSERT_GE(TimeOfEnd(FramesIn(6.0f)), 0.0);
    }

    // Continue mode needs the menu open, Continue_View active and Go_View inactive. The order
    // matters: a closed menu or an empty Continue_View gives false before anything behind it is
    // read.
    bool ContinueModeOpen() {
        return startMenu().ActiveStateGet() && startMenu().Continue_View && startMenu().Continue_View->activeSelf() &&
               !startMenu().Go_View->activeSelf();
    }
};

// ---- the banner and its removal ---------------------------------------------------------------

TEST_F(AdvertsTest, TheBannerComesUpOnceLoadedAndStaysInTheStripTheViewsLeave) {
    // Plain StartUp, because StartUpWith would wait 3.5 seconds and step over the moment when the
    // banner is still loading.
    StartUp();
    EXPECT_FALSE(adMob().BannerShowing()) << "a banner takes time to load";
    Seconds(1.1f);
    EXPECT_TRUE(adMob().BannerShowing());
    EXPECT_TRUE(ads().bannerStrip().shown());
    const int strip = main().AdSmartBannerHeight_pixel;
    // The exact height is pinned first. The comparisons below are relative to it and would also
    // hold for a strip of no height.
    ASSERT_EQ(strip, 50);
    const engine::ScreenRect r = ads().bannerStrip().strip->screenRect();
    EXPECT_NEAR(r.y, engine().screenHeight() - strip, 0.5f);
    EXPECT_NEAR(r.height, strip, 0.5f);
    // The strip's rectangle and the camera's count y from opposite edges. The strip starts at the
    // screen height minus 50 and the view at 50, yet the two only touch.
    EXPECT_NEAR(main().mainCamera->rect.y * engine().screenHeight(), strip, 0.5f);
    Seconds(20.0f);
    EXPECT_TRUE(adMob().BannerShowing()) << "the banner stays until the app quits";
}

// A window can be resized or moved to a screen of another dpi while the strip shows.
TEST_F(AdvertsTest, TheStripFollowsANewScreenSizeAndDpi) {
    StartUp();
    Seconds(1.1f);
    ASSERT_TRUE(ads().bannerStrip().shown());
    Frames(3);  // the strip placed, then frames where nothing changed
    // Half the size at twice the dpi tells the two influences apart: the strip must grow with the
    // dpi, from 50 to 100 pixels, although the screen has shrunk.
    engine().SetScreen(engine().screenWidth() / 2, engine().screenHeight() / 2, 2.0f * engine().dpi());
    // Read before the next frame, while it is still the height from the start, and doubled for the
    // new dpi. The single frame that follows is all the strip gets to catch up.
    const int strip = 2 * main().AdSmartBannerHeight_pixel;
    Frames(1);
    const engine::ScreenRect r = ads().bannerStrip().strip->screenRect();
    EXPECT_NEAR(r.y, engine().screenHeight() - strip, 0.5f);
    EXPECT_NEAR(r.height, strip, 0.5f);
}

// A banner taller than the screen (600 pixels at 2000 dpi) keeps a quarter of it, and
// the views and the canvas the rest: no widget's place is lost to a view of no height.
TEST_F(AdvertsTest, ABannerTallerThanTheScreenTakesAQuarterOfItAndLeavesTheRest) {
    for (const auto& [width, height] : {std::pair{320, 480}, std::pair{64, 64}}) {
        SCOPED_TRACE(std::to_string(width) + "x" + std::to_string(height));
        // Each size needs a launch of its own, with the screen set before StartUp, because the
        // case is about a banner that is too tall from the beginning.
        Relaunch();
        engine().SetScreen(width, height, 2000.0f);
        StartUp();
        Seconds(1.1f);
        ASSERT_TRUE(ads().bannerStrip().shown());
        // The division is done in whole pixels before the cast, to match the integer height that
        // the game keeps: 480 gives 120 and 64 gives 16.
        const float strip = static_cast<float>(height / 4);
        EXPECT_EQ(main().AdSmartBannerHeight_pixel, height / 4);
        const engine::ScreenRect r = ads().bannerStrip().strip->screenRect();
        EXPECT_NEAR(r.y, static_cast<float>(height) - strip, 0.5f);
        EXPECT_NEAR(r.height, strip, 0.5f);
        EXPECT_NEAR(main().mainCamera->rect.y * static_cast<float>(height), strip, 0.5f);
        // Start and height together must fill the screen: 120 + 360 = 480 on the larger one, 16 +
        // 48 = 64 on the smaller.
        EXPECT_NEAR(main().mainCamera->rect.height * static_cast<float>(height), static_cast<float>(height) - strip, 0.5f);
        int widgets = 0;
        for (const engine::UiElement* e : engine().uiElements().items) {
            // The list can hold empty entries, which are passed over and not counted.
            if (!e) continue;
            const engine::ScreenRect place = e->screenRect();
            // A layout divided by a view of no height would give infinite or undefined places, and
            // these spread to whatever is computed from them. The first bad widget stops the test
            // and is named.
            ASSERT_TRUE(std::isfinite(place.x) && std::isfinite(place.y) && std::isfinite(place.width) &&
                        std::isfinite(place.height))
                << e->gameObject().name;
            ++widgets;
        }
        // Without a minimum count the loop above would also pass on an empty list.
        EXPECT_GT(widgets, 100);
    }
}

// One way for the banner and the interstitial to go. quitPath is only read when flagAtStartUp is
// false, so the two flags give three cases and not four.
struct RemovalCase {
    const char* name;
    bool flagAtStartUp;  // else: set later, as a loaded cloud save sets it, or the quit path
    bool quitPath;
};
// GoogleTest finds this overload through the namespace of its argument, so it has to stay beside
// the type. Failures then show the case's name instead of its raw bytes.
void PrintTo(const RemovalCase& c, std::ostream* os) { *os << c.name; }

class AdvertsRemovalTest : public AdvertsTest, public ::testing::WithParamInterface<RemovalCase> {};

TEST_P(AdvertsRemovalTest, NoBannerNoInterstitialButVideosStillWork) {
    const RemovalCase c = GetParam();
    if (c.flagAtStartUp) {
        // The record has to be stored before the start, since this case is about a launch that
        // finds the flag already set.
        prefs().SetString("Mellsko", R"({"AD_ViewRemove":1,"fishLevel":20,"ChampionCar_Distance":0})");
        prefs().Save();
    }
    StartUpWith(DesktopAdsMode::Ready);
    if (!c.flagAtStartUp) {
        // The banner must be up first, otherwise its absence afterwards would prove nothing about
        // the removal.
        ASSERT_TRUE(adMob().BannerShowing());
        if (c.quitPath) {
            adMob().AdMob_Remove_ForFinish();
        } else {
            // What applying a loaded cloud save does with a record that has the flag set.
            Data::AD_ViewRemove = 1;
            // AdMob_Set takes the adverts away according to the flag, then ViewSetting lays the
            // views out again over the freed strip.
            adMob().AdMob_Set();
            main().ViewSetting();
        }
    }
    EXPECT_FALSE(adMob().BannerShowing());
    EXPECT_FALSE(ads().bannerStrip().shown()) << "the strip left the screen at once";
    EXPECT_EQ(adMob().adBannerView, nullptr);
    EXPECT_EQ(adMob().InterstitialView, nullptr);
    // The quit path runs no ViewSetting here, so nothing is claimed about its views.
    if (!c.quitPath) {
        EXPECT_FLOAT_EQ(main().mainCamera->rect.y, 0.0f) << "the views take the whole screen";
    }
    // Seven result screens cover a turn at either pace, every third or every fifth, so a remaining
    // interstitial would have had its chance to show.
    Data::fishLevel = 20;
    for (int i = 0; i < 7; ++i) {
        resultMenu().Game_Result_Menu_SetActive();
        Seconds(0.5f);
        EXPECT_FALSE(adMob().AdShowing()) << "result screen " << i + 1;
    }
    EXPECT_EQ(adMob().interstitialsShown(), 0);
    EXPECT_EQ(adMob().RewardedVideo_Ready_Check(), 1) << "rewarded videos are not removed";
}

INSTANTIATE_TEST_SUITE_P(Cases, AdvertsRemovalTest,
                         ::testing::Values(RemovalCase{"FlagStoredAtStartUp", true, false},
                                           RemovalCase{"FlagSetByALoad", false, false},
                                           RemovalCase{"QuitPathWithTheFlagClear", false, true}),
                         ParamNames());

// ---- the interstitial's pacing --------------------------------------------------------------

struct PacingCase {
    const char* name;
    int fishLevel;
    std::vector<int> shownAt;  // result screens (from 1) that show an interstitial
};
void PrintTo(const PacingCase& c, std::ostream* os) { *os << c.name; }

class InterstitialPacingTest : public AdvertsTest, public ::testing::WithParamInterface<PacingCase> {};

TEST_P(InterstitialPacingTest, EveryFewResultScreensByProgress) {
    const PacingCase c = GetParam();
    StartUpWith(DesktopAdsMode::Ready);
    // Set after the start so that the value under test is the one in force when the result screens
    // are counted.
    Data::fishLevel = c.fishLevel;
    std::vector<int> shownAt;
    for (int screen = 1; screen <= 10; ++screen) {
        // The counter rises within the call that opens the result screen, so comparing it before
        // and after ties each interstitial to its screen.
        const int before = adMob().interstitialsShown();
        resultMenu().Game_Result_Menu_SetActive();
        if (adMob().interstitialsShown() > before) {
            shownAt.push_back(screen);
            // The overlay is checked one frame after the request rather than directly after the
            // call.
            Frames(1);
            EXPECT_TRUE(adMob().AdShowing()) << "screen " << screen;
        }
        // Time for the advert to play, close and load again before the next screen.
        Seconds(5.0f);
        EXPECT_FALSE(adMob().AdShowing());
    }
    EXPECT_EQ(shownAt, c.shownAt);
}

// Levels 10 and 11 lie on either side of the change of pace. Ten screens give two turns at every
// fifth and three at every third, which also shows that the count starts again after an advert.
INSTANTIATE_TEST_SUITE_P(Cases, InterstitialPacingTest,
                         ::testing::Values(PacingCase{"Level10EveryFifth", 10, {5, 10}},
                                           PacingCase{"Level11EveryThird", 11, {3, 6, 9}}),
                         ParamNames());

TEST_F(AdvertsTest, AnInterstitialNotLoadedAtItsTurnLosesTheTurn) {
    StartUp();  // the interstitial needs two seconds to load
    Data::fishLevel = 11;
    // At level 11 the third screen is a turn. All three open with no game time between them, so
    // the interstitial cannot have loaded yet.
    for (int screen = 1; screen <= 3; ++screen) resultMenu().Game_Result_Menu_SetActive();
    Frames(1);
    EXPECT_FALSE(adMob().AdShowing());
    EXPECT_EQ(adMob().interstitialsShown(), 0);
    Seconds(kAllLoaded);
    // Screens 4 and 5 are the first and second of the new count and screen 6 the third. Had the
    // turn been kept for later, screen 4 would show the advert that is loaded by now.
    for (int screen = 4; screen <= 5; ++screen) resultMenu().Game_Result_Menu_SetActive();
    EXPECT_EQ(adMob().interstitialsShown(), 0) << "counting started again after the lost turn";
    resultMenu().Game_Result_Menu_SetActive();
    EXPECT_EQ(adMob().interstitialsShown(), 1);
}

// ---- rewarded videos --------------------------------------------------------------------------

TEST_F(AdvertsTest, TheAdvertisingClientIsAskedFirstAndItsVideoShown) {
    StartUpWith(DesktopAdsMode::Ready);
    // Both services must have a video here, otherwise the client's code 1 would not prove that it
    // is preferred.
    ASSERT_TRUE(ads().IsReady("rewardedVideo"));
    EXPECT_EQ(adMob().RewardedVideo_Ready_Check(), 1);
    adMob().RewardedVideo_Show(0);
    // IsShowingFullScreen answers for the advertising client and IsShowing for the second network,
    // so the pair tells whose video is playing.
    EXPECT_TRUE(ads().IsShowingFullScreen());
    EXPECT_FALSE(ads().IsShowing()) << "the second network's video is not the one shown";
}

TEST_F(AdvertsTest, TheSecondNetworkServesWhenTheClientHasNone) {
    StartUpWith(DesktopAdsMode::Network);
    EXPECT_EQ(adMob().RewardedVideo_Ready_Check(), 2);
    adMob().RewardedVideo_Show(0);
    EXPECT_TRUE(ads().IsShowing());
    EXPECT_EQ(adMob().RewardedVideo_Ready_Check(), 0) << "nothing else is ready while it plays";
}

TEST_F(AdvertsTest, AContinueByVideoReopensTheStartMenuInContinueModeAHundredthOfASecondAfterTheReward) {
    StartUpWith(DesktopAdsMode::Client);
    ASSERT_NO_FATAL_FAILURE(CrashedAt(400));  // past 20 % of 1500
    ASSERT_TRUE(continueMenu().ActiveStateGet());
    ASSERT_TRUE(continueMenu().Continue_AD_Object->activeSelf());
    // Kept to show later that the closed video object is not used again.
    const auto firstVideo = adMob().rewardVideoView;
    Click("Continue_AD_Btn");
    ASSERT_TRUE(overlay().showing());
    // The frame in which the reward's event arrives schedules the continue, nothing more.
    ASSERT_TRUE(FramesUntil([&] { return adMob().IsInvoking(); }, FramesIn(3.0f)));
    // The reward is scheduled but not yet carried out, so the menus and the counter must be
    // unchanged. The next frame lasts longer than the hundredth of a second and runs it.
    EXPECT_TRUE(continueMenu().ActiveStateGet());
    EXPECT_FALSE(startMenu().ActiveStateGet());
    EXPECT_EQ(adMob().rewardsDelivered(), 0);
    Frames(1);
    EXPECT_FALSE(continueMenu().ActiveStateGet());
    EXPECT_TRUE(ContinueModeOpen());
    EXPECT_EQ(adMob().rewardsDelivered(), 1);
    EXPECT_EQ(adMob().videosShown(), 1);
    // The closed video was replaced by a fresh one that loads.
    EXPECT_NE(adMob().rewardVideoView, firstVideo);
    // The replacement has only begun to load, so a second video is not on offer at once; two
    // seconds later it is.
    EXPECT_EQ(adMob().RewardedVideo_Ready_Check(), 0);
    Seconds(2.0f);
    EXPECT_EQ(adMob().RewardedVideo_Ready_Check(), 1);
}

// The continue goes on as the crashed level: the level steps went with the list, so
// taps where `>` was do not move it (they once moved it on to a locked level).
TEST_F(AdvertsTest, AContinueByVideoGoesOnAtTheCrashedLevelWhateverIsTappedWhereTheStepsWere) {
    StartUpWith(DesktopAdsMode::Client);
    // The crashed level is also the furthest one reached, so a step up would lead to a locked
    // level. 400 of 1700 is about 24 %, still enough for the offer.
    Data::fishLevel = 5;
    ASSERT_NO_FATAL_FAILURE(CrashedAt(400, 5, 1700));
    TapOn(*Child(continueMenu().gameObject(), "Continue_AD_Btn")->GetComponent<engine::Button>());
    ASSERT_TRUE(FramesUntil([&] { return ContinueModeOpen(); }, FramesIn(3.0f)));
    engine::GameObject& menu = startMenu().gameObject();
    const engine::Button& up = *Child(menu, "Up_1_Btn")->GetComponent<engine::Button>();
    EXPECT_FALSE(up.gameObject().activeInHierarchy());
    // The button is inactive, but its place on the screen can still be tapped. Two taps there must
    // reach nothing that changes the level.
    TapOn(up);
    TapOn(up);
    EXPECT_EQ(startMenu().nowSettedLevelNum, 5);
    TapOn(*Child(*startMenu().Continue_View, "Go_Btn")->GetComponent<engine::Button>());
    // A continue keeps the run's state: the level, the 400 already driven and the goal of 1700
    // must all come through the restart.
    EXPECT_TRUE(MainCamera::reGame_Check);
    EXPECT_EQ(MainCamera::game_Level, 5);
    EXPECT_EQ(MainCamera::running_Distance, 400);
    EXPECT_EQ(MainCamera::goal_Target_Z_Distance, 1700);
    EXPECT_EQ(Data::fishLevel, 5);
}

TEST_F(AdvertsTest, TheAwardVideoOpensTheCoinPanelWithTheVideoAward) {
    StartUpWith(DesktopAdsMode::Ready);
    ASSERT_NO_FATAL_FAILURE(CrashedAt(100));  // too short for a continue
    ASSERT_TRUE(resultMenu().ActiveStateGet());
    Click("DoubleCoinValue_Btn", resultMenu().GameOver_Btn_Object);  // the failure's button group
    Seconds(kVideoAndReward);
    EXPECT_FALSE(resultMenu().ActiveStateGet());
    ASSERT_TRUE(coinPanel().ActiveStateGet());
    // The panel must pay the amount that the result screen offered, so the two are compared with
    // each other and not with a fixed number.
    EXPECT_EQ(coinPanel().coinValue, resultMenu().DoubleCoinValue);
    EXPECT_EQ(adMob().rewardsDelivered(), 1);
}

struct EarlyCloseCase {
    const char* name;
    DesktopAdsMode mode;
};
void PrintTo(const EarlyCloseCase& c, std::ostream* os) { *os << c.name; }

class EarlyCloseTest : public AdvertsTest, public ::testing::WithParamInterface<EarlyCloseCase> {};

// Closed with the button, by either service: the video takes the touches while it plays,
// and closing it before its end gives nothing and leaves the offer open.
TEST_P(EarlyCloseTest, AVideoClosedBeforeItsEndLeavesTheOfferOpen) {
    StartUpWith(GetParam().mode);
    ASSERT_NO_FATAL_FAILURE(CrashedAt(400));
    Click("Continue_AD_Btn");
    ASSERT_TRUE(adMob().AdShowing());
    // Long enough for the overlay to be up and well short of the video's end, so the close below
    // is an early one.
    Seconds(0.5f);
    // The game-over button under the cover cannot be pressed.
    TapOn(*engine().Find("GameOver_Btn")->GetComponent<engine::Button>());
    EXPECT_TRUE(continueMenu().ActiveStateGet());
    EXPECT_FALSE(resultMenu().ActiveStateGet());
    TapOn(*overlay().closeButton);
    // Checked with no frame in between: the cover goes within the tap itself.
    EXPECT_FALSE(adMob().AdShowing());
    // A reward would come late, through the event queue and a delayed call, so a second passes
    // before its absence is checked.
    Seconds(1.0f);
    EXPECT_TRUE(continueMenu().ActiveStateGet());
    EXPECT_FALSE(startMenu().ActiveStateGet());
    EXPECT_EQ(adMob().rewardsDelivered(), 0);
    EXPECT_FALSE(adMob().IsInvoking());
}

INSTANTIATE_TEST_SUITE_P(Cases, EarlyCloseTest,
                         ::testing::Values(EarlyCloseCase{"AdvertisingClient", DesktopAdsMode::Client},
                                           EarlyCloseCase{"SecondNetwork", DesktopAdsMode::Network}),
                         ParamNames());

// The second network's result: only a finished video pays.
TEST_F(AdvertsTest, OnlyAFinishedSecondNetworkVideoGivesTheReward) {
    const struct {
        ShowResult result;
        bool rewarded;
    } cases[] = {{ShowResult::Finished, true}, {ShowResult::Skipped, false}, {ShowResult::Failed, false}};
    // With no service filling anything, no real video can interfere and each result is handed
    // straight to the handler.
    StartUpWith(DesktopAdsMode::None);
    ASSERT_NO_FATAL_FAILURE(CrashedAt(100));
    for (const auto& c : cases) {
        // The finished case closes the result screen, so every round opens it again and starts
        // from the same state.
        resultMenu().Game_Result_Menu_SetActive();
        // Kind 0 is the coin award, which is why a paid result opens the coin panel here and not
        // the start menu.
        adMob().RewardedVideo_Show(0);  // nothing ready: only sets the kind
        EXPECT_FALSE(adMob().AdShowing());
        adMob().Video_HandleShowResult(c.result);
        // Covers the hundredth of a second between the result and the reward.
        Seconds(0.1f);
        EXPECT_EQ(coinPanel().ActiveStateGet(), c.rewarded) << static_cast<int>(c.result);
        EXPECT_EQ(resultMenu().ActiveStateGet(), !c.rewarded) << static_cast<int>(c.result);
        // Pending calls are cancelled before the panel is closed, so that none of them runs into
        // the next round.
        coinPanel().CancelInvoke();
        coinPanel().Panel_False_Set();
    }
}

TEST_F(AdvertsTest, TheSecondNetworkReportsAShowOfAPlacementNotReadyAsFailed) {
    StartUpWith(DesktopAdsMode::None);
    std::vector<ShowResult> results;
    ads().Show("rewardedVideo", [&](ShowResult r) { results.push_back(r); });
    EXPECT_TRUE(results.empty()) << "results arrive through the main-thread queue";
    Frames(1);
    EXPECT_EQ(results, std::vector<ShowResult>{ShowResult::Failed});
    EXPECT_FALSE(overlay().showing());
}

// ---- each desktop mode --------------------------------------------------------------------

struct ModeCase {
    const char* name;
    // 1 means that the advertising client has a video, 2 that only the second network has one, 0
    // that there is none.
    int ready;  // the readiness code once everything has loaded
    bool banner;
    bool rewarded;  // a continue video watched to its end (or closed by the viewer) pays
};
void PrintTo(const ModeCase& c, std::ostream* os) { *os << c.name; }

class AdsModeTest : public AdvertsTest, public ::testing::WithParamInterface<ModeCase> {};

TEST_P(AdsModeTest, WhatFillsAndWhatPays) {
    const ModeCase c = GetParam();
    const auto mode = platform::ads::ParseDesktopAdsMode(c.name);
    ASSERT_TRUE(mode);
    StartUpWith(*mode);
    EXPECT_EQ(adMob().RewardedVideo_Ready_Check(), c.ready);
    EXPECT_EQ(adMob().BannerShowing(), c.banner);
    ASSERT_NO_FATAL_FAILURE(CrashedAt(400));
    EXPECT_EQ(continueMenu().ActiveStateGet(), c.ready != 0) << "the offer needs a video (the coin button is hidden)";
    // With no video there is no offer and no button to click, so the mode is fully checked at this
    // point.
    if (c.ready == 0) return;
    Click("Continue_AD_Btn");
    Seconds(kVideoAndReward);
    EXPECT_FALSE(adMob().AdShowing());
    // In the skip mode a video is ready and shown but closed early, so readiness alone does not
    // predict the reward: the offer stays open and nothing is delivered.
    EXPECT_EQ(ContinueModeOpen(), c.rewarded);
    EXPECT_EQ(continueMenu().ActiveStateGet(), !c.rewarded);
    EXPECT_EQ(adMob().rewardsDelivered(), c.rewarded ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(Modes, AdsModeTest,
                         ::testing::Values(ModeCase{"ready", 1, true, true}, ModeCase{"client", 1, true, true},
                                           ModeCase{"network", 2, false, true}, ModeCase{"none", 0, false, false},
                                           ModeCase{"skip", 1, true, false}),
                         ParamNames());

// ---- ids and the trace ------------------------------------------------------------------------

TEST(AdvertIds, TheClientTakesOnlyItsOwnForms) {
    // A tilde marks an application id and a slash a unit id. The refused rows have nine or eleven
    // digits, nothing before the separator, a letter among the digits, a second slash, or no text.
    const struct {
        const char* id;
        bool app, unit;
    } cases[] = {
        {"quillmere-test-pub~0000000000", true, false}, {"quillmere-test-pub/0000000003", false, true},
        {"pub~000000000", false, false},   {"pub/00000000000", false, false}, {"~0123456789", false, false},
        {"pub/01234x6789", false, false},  {"a/b/0123456789", false, false},  {"", false, false},
    };
    // Each id goes through both checks, so a well-formed id of one kind must also be refused as
    // the other.
    for (const auto& c : cases) {
        EXPECT_EQ(platform::ads::IsApplicationId(c.id), c.app) << c.id;
        EXPECT_EQ(platform::ads::IsUnitId(c.id), c.unit) << c.id;
    }
    // The ids that the game is configured with must pass the same checks, since a malformed one
    // would never load.
    const app::BuildSettings& s = app::SharedContent().settings;
    EXPECT_TRUE(platform::ads::IsApplicationId(s.adAppId));
    for (const std::string& unit : {s.adBannerUnitId, s.adInterstitialUnitId, s.adRewardedUnitId})
        EXPECT_TRUE(platform::ads::IsUnitId(unit)) << unit;
}

TEST_F(AdvertsTest, AWronglyFormedUnitIdNeverLoads) {
    // A hyphen stands where the slash belongs, and the rest has the form of a unit id.
    auto wrong = ads().CreateRewardedAd("quillmere-test-pub-0000000003");
    // Initialised first so that the failure to load comes from the id and not from a service that
    // was never started.
    ads().Initialize(app::SharedContent().settings.adAppId);
    wrong->LoadAd({});
    Seconds(kAllLoaded);
    EXPECT_FALSE(wrong->IsLoaded());
}

TEST_F(AdvertsTest, TheTraceEndsWithTheAdvertsAndTheOutbox) {
    StartUpWith(DesktopAdsMode::Ready);
    ASSERT_NO_FATAL_FAILURE(CrashedAt(400));
    Click("Continue_AD_Btn");
    Seconds(kVideoAndReward);
    const std::filesystem::path file = folders().app / "trace.txt";
    {
        // The writer is closed and destroyed before the file is read, so the whole line has
        // reached the file by then.
        app::TraceWriter trace(file.string());
        trace.Write(engine().frameCount(), scene());
        trace.Close();
    }
    std::ifstream in(file);
    std::string line;
    std::getline(in, line);
    const std::string tail = R"(,"ads":{"banner":true,"overlay":false,"interstitials":0,"videos":1,"rewards":1},"outbox":0})";
    // The size is checked first because the subtraction below is unsigned: a shorter line would
    // wrap round to a huge position and substr would throw.
    ASSERT_GE(line.size(), tail.size());
    // Only the end of the line is compared, so fields written before the adverts can change
    // freely. The counts fit the run: one video watched to its end, one reward, and no
    // interstitial because the crash led to the continue offer.
    EXPECT_EQ(line.substr(line.size() - tail.size()), tail);
}

}  // namespace
