// The leaderboard and achievements: posting a distance or keeping it for the next
// sign-in, the two buttons, and the result screen's new best going online.
#include "run/MainCamera.h"
#include "tests/game/OnlineStaging.h"

namespace {

using Screen = platform::DesktopGameServices::Screen;

// These tests follow a distance from the hub or the result screen to the online board. With a
// player signed in it is posted; otherwise it waits in the static
// Data::Unsaved_ChampionCar_Distance until a sign-in succeeds. Each test calls StartOnline first,
// then acts, then lets time run with Seconds before it looks at the waiting distance, the posted
// scores and the screen on show.
class LeaderboardTest : public OnlineStaging {
protected:
    // Reads the board under the hub's own id, so a score sent to another id would not appear here.
    std::vector<std::int64_t> Posted() { return cloud().BestScores(hub().LeaderBoardId, 100); }
};

TEST_F(LeaderboardTest, TheLargerWaitingDistanceIsPostedAfterTheNextSignIn) {
    StartOnline();
    ASSERT_FALSE(hub().LeaderBoardId.empty()) << "a build setting";
    hub().PlayGameLeaderBoard_ScoreUpdate(1200);
    // The smaller distance comes second on purpose: 900 must not replace the waiting 1200.
    hub().PlayGameLeaderBoard_ScoreUpdate(900);
    Seconds(1.0f);
    EXPECT_EQ(Data::Unsaved_ChampionCar_Distance, 1200);
    EXPECT_FALSE(services().IsSignedIn()) << "a post never signs in";
    EXPECT_TRUE(Posted().empty());

    // One tap does it all in turn: sign in, post the waiting distance, clear it and open the
    // board.
    Click("LeaderBoard_Btn");
    Seconds(1.5f);
    EXPECT_EQ(Data::Unsaved_ChampionCar_Distance, 0);
    EXPECT_EQ(Posted(), std::vector<std::int64_t>{1200});
    EXPECT_EQ(services().screen(), Screen::Leaderboard);
    // The board the post opens shows the post: a best never reads "No scores yet".
    EXPECT_EQ(services().overlay().body->text, "1.   1200\n");
}

TEST_F(LeaderboardTest, SignedInNothingWaitingReportsNothingButOpensTheBoard) {
    StartOnline();
    SignInNow();
    hub().PlayGameLeaderBoard_ScoreUpdate(0);
    // Counted after the sign-in, so that only sounds from the tap make up the difference.
    const int before = OneShots();
    Click("LeaderBoard_Btn");
    Seconds(1.0f);
    EXPECT_EQ(OneShots(), before + 1) << "the button sound";
    EXPECT_TRUE(Posted().empty());
    EXPECT_EQ(services().screen(), Screen::Leaderboard);
    EXPECT_EQ(services().overlay().body->text, "No scores yet");
}

TEST_F(LeaderboardTest, AFailedSignInKeepsTheWaitingDistanceAndOpensNothing) {
    StartOnline(/*signInFails=*/true);
    hub().PlayGameLeaderBoard_ScoreUpdate(640);
    Click("LeaderBoard_Btn");
    Seconds(2.0f);
    EXPECT_EQ(Data::Unsaved_ChampionCar_Distance, 640);
    EXPECT_EQ(services().screen(), Screen::None);
    // The failed attempt must leave no request behind that could still open a screen later.
    EXPECT_EQ(services().pendingCount(), 0u);
}

TEST_F(LeaderboardTest, AchievementsOpenOnlyForASignedInPlayerAndSilentlyOtherwise) {
    StartOnline();
    const int before = OneShots();
    Click("Achievement_Btn");
    Seconds(1.0f);
    EXPECT_EQ(services().screen(), Screen::None);
    EXPECT_FALSE(services().IsSignedIn()) << "no sign-in on demand here";
    EXPECT_EQ(OneShots(), before) << "no sound";
    SignInNow();
    Click("Achievement_Btn");
    // Checked with no further wait, unlike the leaderboard, which the tests above give a second or
    // more to open.
    EXPECT_EQ(services().screen(), Screen::Achievements);
}

TEST_F(LeaderboardTest, TheResultScreensNewBestIsPostedOnce) {
    StartOnline();
    SignInNow();
    Data::ChampionCar_Distance = 1000;
    // 2500 beats the stored best of 1000, which is what makes the result screen post it.
    MainCamera::running_Distance = 2500;
    resultMenu().Game_Result_Menu_SetActive();
    Seconds(1.0f);
    EXPECT_EQ(Posted(), std::vector<std::int64_t>{2500});
    EXPECT_EQ(Data::Unsaved_ChampionCar_Distance, 0);

    resultMenu().SetActiveFalse();
    // 2400 would still beat the 1000 this test began with, so it counts as no new best only
    // because the first result raised the stored one to 2500.
    MainCamera::running_Distance = 2400;  // no new best: nothing posted
    resultMenu().Game_Result_Menu_SetActive();
    Seconds(1.0f);
    EXPECT_EQ(Posted(), std::vector<std::int64_t>{2500});
}

TEST_F(LeaderboardTest, TheResultScreensNewBestWaitsForASignIn) {
    StartOnline();
    Data::ChampionCar_Distance = 1000;
    MainCamera::running_Distance = 2600;
    resultMenu().Game_Result_Menu_SetActive();
    Seconds(1.0f);
    // With nobody signed in, the same new best goes to the waiting field and not to the board.
    EXPECT_EQ(Data::Unsaved_ChampionCar_Distance, 2600);
    EXPECT_TRUE(Posted().empty());
}

}  // namespace
