// The options dialog: the switches take effect at once and reach the store at the next
// save moment; the back key and the exit button.
#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/ui/Image.h"
#include "services/Sound_Control.h"
#include "ui/Finish_Menu.h"
#include "tests/game/OnlineStaging.h"

namespace {

class OptionMenuTest : public OnlineStaging {
protected:
    // The picture sits in the Image on the button's own object. In the sprite lists index 0 is the
    // switch off and index 1 on.
    engine::SpritePtr SpriteOf(engine::Button* b) { return b->gameObject().GetComponent<engine::Image>()->sprite; }
};

TEST_F(OptionMenuTest, OpeningPlaysTheButtonSoundTwiceWithSoundOnAndNeverWithItOff) {
    StartOnline();
    for (int soundOn : {1, 0}) {
        Data::SoundOn = soundOn;
        // The counter keeps running across passes, so the difference is compared. Each pass closes
        // the dialog at its end, so that the next click opens it afresh.
        const int before = OneShots();
        Click("Option_Menu_Btn");
        EXPECT_TRUE(options().ActiveStateGet());
        EXPECT_EQ(OneShots() - before, soundOn == 1 ? 2 : 0) << "SoundOn " << soundOn;
        EXPECT_EQ(SpriteOf(options().SoundBtn), options().SoundSpriteList[soundOn == 1 ? 1 : 0]);
        options().Option_Menu_Close();
    }
}

TEST_F(OptionMenuTest, MusicSwitchPausesTheTrackAndResumesItWhereItStopped) {
    StartOnline();
    engine::AudioSource& music = *sound().Music_Audio;
    ASSERT_TRUE(music.isPlaying()) << "start-up plays the music with its switch on";
    Click("Option_Menu_Btn");
    Seconds(0.5f);
    // Taken while the track plays, this count tells a resume from a restart: resuming must leave
    // it unchanged.
    const int plays = music.playCount();

    Click("MusicBtn");
    EXPECT_EQ(Data::MusicOn, 0);
    EXPECT_FALSE(music.isPlaying());
    EXPECT_TRUE(music.isPaused());
    EXPECT_EQ(SpriteOf(options().MusicBtn), options().MusicSpriteList[0]);
    const float pausedAt = music.time();
    Seconds(0.5f);
    EXPECT_FLOAT_EQ(music.time(), pausedAt);

    Click("MusicBtn");
    EXPECT_EQ(Data::MusicOn, 1);
    EXPECT_TRUE(music.isPlaying());
    EXPECT_EQ(music.playCount(), plays) << "resumed, not started again";
    EXPECT_EQ(SpriteOf(options().MusicBtn), options().MusicSpriteList[1]);
    // The position moves on with the frames, so one has to pass before it can exceed pausedAt.
    Frames(1);
    EXPECT_GT(music.time(), pausedAt);
}

// The click sound follows the new state of the switch, not the old one: going from 1 to 0 adds no
// sound, going from 0 to 1 adds one.
TEST_F(OptionMenuTest, SoundSwitchIsHeardOnlyWhenItTurnsSoundOn) {
    StartOnline();
    Click("Option_Menu_Btn");
    int before = OneShots();
    Click("SoundBtn");
    EXPECT_EQ(Data::SoundOn, 0);
    EXPECT_EQ(OneShots(), before) << "turning sound off is silent";
    before = OneShots();
    Click("SoundBtn");
    EXPECT_EQ(Data::SoundOn, 1);
    EXPECT_EQ(OneShots(), before + 1);
}

TEST_F(OptionMenuTest, SwitchesReachTheStoreAtTheNextSaveMomentAndSurviveARestart) {
    StartOnline();
    Click("Option_Menu_Btn");
    Click("MusicBtn");
    Click("SoundBtn");
    // The default of 1 makes a missing key and a saved 1 look alike; a 0 can come from a save
    // alone.
    EXPECT_EQ(prefs().GetInt("MusicOn", 1), 1) << "a press alone does not save";
    engine().SendApplicationPause(true);
    EXPECT_EQ(prefs().GetInt("MusicOn", 1), 0);
    EXPECT_EQ(prefs().GetInt("SoundOn", 1), 0);

    RelaunchWithoutServices();
    StartUp();
    EXPECT_EQ(Data::MusicOn, 0);
    EXPECT_EQ(Data::SoundOn, 0);
    EXPECT_FALSE(sound().Music_Audio->isPlaying());
}

TEST_F(OptionMenuTest, ReopeningShowsASwitchChangedElsewhereAndHidesTheStatusPanel) {
    StartOnline();
    Click("Option_Menu_Btn");
    options().CloudInfoImg->gameObject().SetActive(true);
    options().Option_Menu_Close();
    Data::MusicOn = 0;  // as a load or another screen might leave it
    Click("Option_Menu_Btn");
    EXPECT_FALSE(options().CloudInfoImgActiveStateGet());
    EXPECT_EQ(SpriteOf(options().MusicBtn), options().MusicSpriteList[0]);
    // MusicOn was changed directly, past the button, and no frame runs in between, so opening the
    // dialog itself has to bring the track in line with the switch.
    EXPECT_FALSE(sound().Music_Audio->isPlaying());
}

// One press closes the dialog and folds the main menu together; the next finds both closed and
// opens the question instead of quitting.
TEST_F(OptionMenuTest, BackKeyClosesTheDialogWithTheMainMenuAndDoesNotQuit) {
    StartOnline();
    hub().MainMenuAppearBtn_Onclick();
    Click("Option_Menu_Btn");
    BackKey();
    EXPECT_FALSE(options().ActiveStateGet());
    EXPECT_FALSE(MainMenuExpanded());
    EXPECT_FALSE(engine().quitRequested());
    BackKey();
    EXPECT_TRUE(scene().finishMenu->ActiveStateGet()) << "nothing left to close: the quit question";
    EXPECT_FALSE(engine().quitRequested());
}

TEST_F(OptionMenuTest, ExitButtonAsksWhetherToQuitAndItsYesSavesAndQuits) {
    StartOnline();
    // A value other than the 0 from SetUp(), so that it can be recognised in the saved string.
    Data::fishLevel = 7;
    Click("Option_Menu_Btn");
    Click("ExitBtn");
    EXPECT_FALSE(options().ActiveStateGet());
    ASSERT_TRUE(scene().finishMenu->ActiveStateGet());
    EXPECT_FALSE(engine().quitRequested());
    Click("FinishYesBtn");
    EXPECT_TRUE(engine().quitRequested());
    // SetUp() cleared this flag, so the true comes from this exit.
    EXPECT_TRUE(Data::FinishSavedCheck);
    // The whole string is compared, so a new field or another order of fields changes the expected
    // text. The two zeros are the values from SetUp().
    EXPECT_EQ(prefs().GetString("Mellsko", ""), R"({"AD_ViewRemove":0,"fishLevel":7,"ChampionCar_Distance":0})");
}

}  // namespace
