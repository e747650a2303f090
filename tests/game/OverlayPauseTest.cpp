// Full-screen overlays of the outside services (an advert, the game services' leaderboard,
// achievements and saved-game selection) cover the game as an activity covers it on a
// phone: the game stands still under them, a reward comes as the overlay closes, and the
// back key goes to the overlay on top, never to the menus under it.
#include "app/session/DesktopServices.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "platform/ads/desktop/AdOverlay.h"
#include "platform/ads/desktop/DesktopAds.h"
#include "services/AdMob.h"
#include "services/Sound_Control.h"
#include "tests/game/OnlineStaging.h"
#include "tests/support/ParamNames.h"
#include "ui/Finish_Menu.h"

#include <functional>

namespace {

constexpr float kAllLoaded = 3.5f;  // every advert loaded, the second network ready

class OverlayPauseTest : public OnlineStaging {
public:
    // What the cases below open and close the overlays with.
    using OnlineStaging::ClickOverlay;
    using OnlineStaging::hub;
    using OnlineStaging::options;
    using OnlineStaging::services;
    AdMob& adMob() { return *scene().adMob; }
    platform::ads::DesktopAds& ads() { return app::DesktopAdvertsOf(engine()); }
    platform::ads::AdOverlay& adOverlay() { return ads().overlay(); }

protected:
    bool QuitAsked() { return scene().finishMenu->ActiveStateGet(); }

    // The game with its services signed in and every advert loaded; videos run `videoSeconds`
    // and wait for their close button, as a person at a window sees them.
    void StartWatched(float videoSeconds) {
        ads().settings().videoSeconds = videoSeconds;
        ads().settings().closesAtEnd = false;
        StartOnline();
        SignInNow();
        Seconds(kAllLoaded);
    }
};

// A rewarded video watched to its end and closed long after: the coin award comes with the
// close and shows its whole time before the start menu.
TEST_F(OverlayPauseTest, ACoinAwardVideoClosedLateStillShowsTheAwardItsWholeTime) {
    StartWatched(5.0f);
    ASSERT_NO_FATAL_FAILURE(CrashedRunAt(5, 100));  // too short for a continue
    ASSERT_TRUE(resultMenu().ActiveStateGet());
    Click("DoubleCoinValue_Btn", resultMenu().GameOver_Btn_Object);
    ASSERT_TRUE(adOverlay().showing());
    Seconds(7.0f);
    ASSERT_TRUE(adOverlay().ended()) << "watched to its end, waiting for its close";
    EXPECT_FALSE(coinPanel().ActiveStateGet()) << "nothing is awarded behind the video";
    EXPECT_TRUE(resultMenu().ActiveStateGet());
    EXPECT_EQ(adMob().rewardsDelivered(), 0);

    adOverlay().Close();
    ASSERT_TRUE(FramesUntil([&] { return coinPanel().ActiveStateGet(); }, 5));
    EXPECT_EQ(coinPanel().coinValue, resultMenu().DoubleCoinValue);
    EXPECT_EQ(adMob().rewardsDelivered(), 1);
    Seconds(2.4f);
    EXPECT_TRUE(coinPanel().ActiveStateGet());
    EXPECT_FALSE(startMenu().ActiveStateGet());
    Seconds(0.1f);
    EXPECT_FALSE(coinPanel().ActiveStateGet());
    EXPECT_TRUE(startMenu().ActiveStateGet());
}

struct CoverCase {
    const char* name;
    std::function<void(OverlayPauseTest&)> open;
    std::function<bool(OverlayPauseTest&)> shows;
    std::function<void(OverlayPauseTest&)> close;  // the overlay's own close button
};
void PrintTo(const CoverCase& c, std::ostream* os) { *os << c.name; }

bool AdvertShows(OverlayPauseTest& t) { return t.adMob().AdShowing(); }
bool ServicesScreenShows(OverlayPauseTest& t) {
    return t.services().screen() != platform::DesktopGameServices::Screen::None;
}
void CloseAdvert(OverlayPauseTest& t) { t.adOverlay().Close(); }
void CloseServicesScreen(OverlayPauseTest& t) { t.ClickOverlay("CloseScreen"); }

const CoverCase kCovers[] = {
    {"Interstitial", [](OverlayPauseTest& t) { t.adMob().AdMob_RequestInterstitial(); }, AdvertShows, CloseAdvert},
    {"RewardedVideo", [](OverlayPauseTest& t) { t.adMob().RewardedVideo_Show(0); }, AdvertShows, CloseAdvert},
    {"SecondNetworkVideo",
     [](OverlayPauseTest& t) {
         t.adMob().rewardVideoView.reset();  // the client's loaded one aside: the network serves
         t.adMob().RewardedVideo_Show(0);
     },
     AdvertShows, CloseAdvert},
    {"Leaderboard", [](OverlayPauseTest& t) { t.hub().PlayGameLeaderBoardShow_OnClick(); }, ServicesScreenShows,
     CloseServicesScreen},
    {"Achievements", [](OverlayPauseTest& t) { t.hub().PlayGameAchievementShow_OnClick(); }, ServicesScreenShows,
     CloseServicesScreen},
    {"SavedGames", [](OverlayPauseTest& t) { t.options().SaveToCloud(); }, ServicesScreenShows, CloseServicesScreen},
};

class OverlayCoverTest : public OverlayPauseTest, public ::testing::WithParamInterface<CoverCase> {};

// Over a crash whose run end is pending: under the overlay the wreck does not move, the end
// does not come, the clock and the music stand; after its close all of it goes on.
TEST_P(OverlayCoverTest, TheGameStandsStillUnderItAndGoesOnWhenItCloses) {
    StartWatched(60.0f);
    StartLevel(5);
    Frames(3);
    CrashCar(true);
    ASSERT_TRUE(main().GameCarCrash_Bool);
    Seconds(1.0f);  // 3.9 s of the 4.9 s to the run's end are left
    engine::AudioSource& music = *sound().Music_Audio;
    music.Play();
    Frames(1);

    GetParam().open(*this);
    ASSERT_TRUE(GetParam().shows(*this));
    Frames(1);  // it holds the game from the frame after it came up
    const glm::vec3 wreck = PlayerPosition(true);
    const double clock = engine().time();
    const float heard = music.time();
    Seconds(8.0f);
    EXPECT_TRUE(GetParam().shows(*this));
    EXPECT_TRUE(engine().frozen());
    EXPECT_EQ(engine().time(), clock);
    EXPECT_EQ(PlayerPosition(true), wreck);
    EXPECT_EQ(EndedRuns(), 0);
    EXPECT_TRUE(music.isPaused());
    EXPECT_EQ(music.time(), heard);

    GetParam().close(*this);
    Frames(2);
    EXPECT_FALSE(GetParam().shows(*this));
    EXPECT_FALSE(engine().frozen());
    EXPECT_TRUE(music.isPlaying());
    EXPECT_GT(engine().time(), clock);
    EXPECT_EQ(adMob().rewardsDelivered(), 0) << "closed before its end";
    Seconds(3.7f);
    EXPECT_EQ(EndedRuns(), 0);
    Seconds(0.4f);
    EXPECT_EQ(EndedRuns(), 1);
}

// The overlay on top takes the back key and closes; the menus under it neither fold nor
// ask to quit. Once it is gone, the back key works as ever: it folds the menu, then asks.
TEST_P(OverlayCoverTest, TheBackKeyClosesTheOverlayAndNothingUnderIt) {
    StartWatched(60.0f);
    ASSERT_TRUE(MainMenuExpanded()) << "level 0: the main menu opens expanded";
    for (const bool expanded : {true, false}) {
        SCOPED_TRACE(expanded ? "main menu expanded" : "main menu folded");
        if (!expanded) hub().MainMenuDisppearBtn_Onclick();
        GetParam().open(*this);
        ASSERT_TRUE(GetParam().shows(*this));
        Frames(1);
        BackKey();
        EXPECT_FALSE(GetParam().shows(*this));
        EXPECT_EQ(MainMenuExpanded(), expanded);
        EXPECT_FALSE(QuitAsked());
        Seconds(0.5f);
        EXPECT_FALSE(QuitAsked());
        // A closed saved-game screen leaves the options' notice, which holds the back key.
        if (options().CloudInfoImgActiveStateGet()) options().CloudInfoCloseBtn_OnClick();
        BackKey();
        EXPECT_FALSE(MainMenuExpanded());
        EXPECT_EQ(QuitAsked(), !expanded);
        if (QuitAsked()) BackKey();
        EXPECT_FALSE(QuitAsked());
        hub().MainMenuAppearBtn_Onclick();
        Seconds(4.0f);  // the next video loaded
    }
    EXPECT_EQ(adMob().rewardsDelivered(), 0);
}

INSTANTIATE_TEST_SUITE_P(Overlays, OverlayCoverTest, ::testing::ValuesIn(kCovers), ParamNames());

}  // namespace
