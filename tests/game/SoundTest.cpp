// The sound controller under its two switches, on its own and through a run on the
// assembled scene: one-shots, the engine loop, the skid loops and the music.
#include "data/Data.h"
#include "engine/audio/AudioSource.h"
#include "services/Sound_Control.h"
#include "tests/game/RunStaging.h"

#include <ostream>
#include <string>
#include <tuple>
#include <utility>

namespace {

// Checks which audio sources sound after calls to the sound controller and after events of a run,
// through short names for its five channels. Data::SoundOn governs the one-shots, the engine and
// the skids, Data::MusicOn the music, and only the value 1 means on. Start-up loads both from the
// prefs, so a test of saved switches writes the prefs before StartUp, while a test that switches
// in mid-play sets Data directly. Play counts and positions tell a loop that went on from one that
// was started over.
class SoundTest : public RunStaging {
protected:
    engine::AudioSource& OneShots() { return *sound().Sound_Audio; }
    engine::AudioSource& Engine() { return *sound().Drive_Audio; }
    engine::AudioSource& Music() { return *sound().Music_Audio; }
    engine::AudioSource& Skid(bool left) { return left ? *sound().CarSkid_00_Audio : *sound().CarSkid_01_Audio; }
};

struct OneShotCase {
    const char* name;
    // Method and clip are given as pointers to members, because the controller they belong to does
    // not exist yet when the table is built; the test applies them to the scene's own.
    void (Sound_Control::*play)();
    engine::AudioClipPtr Sound_Control::*clip;
    float volume;
};
void PrintTo(const OneShotCase& c, std::ostream* os) { *os << c.name; }

class SoundOneShotTest : public SoundTest, public ::testing::WithParamInterface<OneShotCase> {};

TEST_P(SoundOneShotTest, PlaysItsClipOnTheEffectChannelOnlyWhileSoundIsOn) {
    const OneShotCase c = GetParam();
    StartUp();
    // Compared as a difference, so that one-shots played during start-up do not matter.
    const int before = OneShots().oneShotCount();
    (sound().*c.play)();
    EXPECT_EQ(OneShots().oneShotCount(), before + 1);
    EXPECT_EQ(OneShots().lastOneShot(), (sound().*c.clip).get());
    EXPECT_FLOAT_EQ(OneShots().lastOneShotVolume(), c.volume);
    EXPECT_TRUE(OneShots().isPlaying());

    // Any value but 1 is off.
    for (int off : {0, 2}) {
        Data::SoundOn = off;
        (sound().*c.play)();
        // The count must stay where the first, audible call left it; the switch is read at each
        // call, with no new start-up.
        EXPECT_EQ(OneShots().oneShotCount(), before + 1) << "switch " << off;
    }
}

// Two rows share Button_Clip and differ only in volume, 0.5 against 1.0, so the volume check is
// what tells them apart.
INSTANTIATE_TEST_SUITE_P(
    Sound, SoundOneShotTest,
    ::testing::Values(OneShotCase{"ButtonPush", &Sound_Control::ButtonPushSound_Play, &Sound_Control::Button_Clip, 0.5f},
                      OneShotCase{"Button", &Sound_Control::ButtonSound_Play, &Sound_Control::Button_Clip, 1.0f},
                      OneShotCase{"GetSomething", &Sound_Control::GetSomething_Play,
                                  &Sound_Control::FishCreate_True_Clip, 1.0f},
                      OneShotCase{"Accelerator", &Sound_Control::AcceleratorSound_Play,
                                  &Sound_Control::AcceleratorSound_Clip, 1.0f},
                      OneShotCase{"SpeedDown", &Sound_Control::SpeedDownSound_Play, &Sound_Control::NewFish_Clip,
                                  1.0f},
                      OneShotCase{"ParkingSpace", &Sound_Control::ParkingSpaceSound_Play,
                                  &Sound_Control::LuckItemAppear_Clip, 1.0f},
                      OneShotCase{"Egg", &Sound_Control::EggCreate_Play, &Sound_Control::EggCreate_Clip, 1.0f}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SoundTest, SetUpAndRunStartCutTheSoundingOneShot) {
    StartUp();
    sound().ButtonPushSound_Play();
    ASSERT_TRUE(OneShots().isPlaying());
    main().Load_First_Set(3, false);
    EXPECT_FALSE(OneShots().isPlaying());
    EXPECT_FALSE(Engine().isPlaying());
    EXPECT_TRUE(Music().isPlaying());  // the menus' music plays on until the start tap

    // Sounded again, since the set-up above has already cut the first one; the start tap needs a
    // one-shot of its own to cut.
    sound().ButtonPushSound_Play();
    ASSERT_TRUE(OneShots().isPlaying());
    ClickStartPanel();
    EXPECT_FALSE(OneShots().isPlaying());
    EXPECT_TRUE(Engine().isPlaying());
    EXPECT_FALSE(Music().isPlaying());
}

// The tuple holds the sound switch first and the music switch second.
class SoundSwitchTest : public SoundTest, public ::testing::WithParamInterface<std::tuple<int, int>> {};

TEST_P(SoundSwitchTest, RunFollowsTheSoundSwitchAndMusicItsOwn) {
    const auto [soundOn, musicOn] = GetParam();
    // The switches as saved by an earlier launch: start-up loads them.
    prefs().SetInt("SoundOn", soundOn);
    prefs().SetInt("MusicOn", musicOn);
    StartUp();
    EXPECT_EQ(Music().isPlaying(), musicOn == 1);

    StartLevel(3);
    EXPECT_EQ(Engine().isPlaying(), soundOn == 1);
    // The run stops the music whatever its switch says, so this expects silence in all four
    // combinations.
    EXPECT_FALSE(Music().isPlaying());
    Frames(10);
    // One tap on each side within the same frame, so that both cars change lane and both skid
    // loops are asked for.
    TapLeft(0);
    TapRight(1);
    Frames(1);
    EXPECT_EQ(Skid(true).isPlaying(), soundOn == 1);
    EXPECT_EQ(Skid(false).isPlaying(), soundOn == 1);

    // Counted after the taps, so that the difference below belongs to the crash alone.
    const int shots = OneShots().oneShotCount();
    CrashCar(true);
    ASSERT_TRUE(main().GameCarCrash_Bool);
    EXPECT_EQ(OneShots().oneShotCount(), shots + (soundOn == 1 ? 1 : 0));
    EXPECT_EQ(OneShots().isPlaying(), soundOn == 1);
    EXPECT_FALSE(Engine().isPlaying());

    // A positive time means that the run did end within six seconds' worth of frames. Only then is
    // the music due back, and only with its switch on.
    ASSERT_GT(TimeOfEnd(FramesIn(6.0f)), 0.0);
    EXPECT_FALSE(Engine().isPlaying());
    EXPECT_EQ(Music().isPlaying(), musicOn == 1);
}

// Combine pairs every value of one list with every value of the other, which gives four cases.
INSTANTIATE_TEST_SUITE_P(Sound, SoundSwitchTest, ::testing::Combine(::testing::Values(1, 0), ::testing::Values(1, 0)),
                         [](const auto& info) {
                             return std::string(std::get<0>(info.param) ? "SoundOn" : "SoundOff") +
                                    (std::get<1>(info.param) ? "MusicOn" : "MusicOff");
                         });

TEST_F(SoundTest, SwitchedOffLoopsStopWhenAskedToPlay) {
    StartUp();
    sound().DriveSound_Play(true);
    ASSERT_TRUE(Engine().isPlaying());
    ASSERT_TRUE(Music().isPlaying());
    // Both loops are sounding when the switches go off, so the silence below is the work of the
    // two play calls: with its switch off, a request to play acts as a stop.
    Data::SoundOn = 0;
    Data::MusicOn = 0;
    sound().DriveSound_Play(true);
    sound().MusicSound_Play(true);
    EXPECT_FALSE(Engine().isPlaying());
    EXPECT_FALSE(Music().isPlaying());
}

TEST_F(SoundTest, CrashSilencesBothSkidsAndTheEngineThenPlaysTheCrash) {
    StartUp();
    StartLevel(3);
    Frames(10);
    TapLeft(0);
    TapRight(1);
    Frames(1);
    ASSERT_TRUE(Skid(true).isPlaying());
    ASSERT_TRUE(Skid(false).isPlaying());
    sound().ButtonPushSound_Play();  // a one-shot still sounding is cut as well

    CrashCar(false);
    ASSERT_TRUE(main().GameCarCrash_Bool);
    EXPECT_FALSE(Skid(true).isPlaying());
    EXPECT_FALSE(Skid(false).isPlaying());
    EXPECT_FALSE(Engine().isPlaying());
    // The channel was stopped before the crash clip started, so the crash is what sounds.
    EXPECT_TRUE(OneShots().isPlaying());
    // The last clip is checked by identity, since the button's one-shot played on the same channel
    // just before.
    EXPECT_EQ(OneShots().lastOneShot(), sound().CarCrashSound_Clip.get());
    EXPECT_FLOAT_EQ(OneShots().lastOneShotVolume(), 1.0f);
}

// The expected pitch is 0.5 + (rating - 35) * 0.02, held at 0.5 for ratings below 35. A rating of
// 52.5 gives 0.5 + 17.5 * 0.02 = 0.85, and 70 gives 1.2. Negative ratings fall under the same
// floor.
TEST_F(SoundTest, SkidPitchRisesWithTheRatingFromThirtyFive) {
    StartUp();
    // rating -> pitch
    const std::pair<float, float> cases[] = {{35.0f, 0.5f}, {70.0f, 1.2f}, {52.5f, 0.85f},
                                             {20.0f, 0.5f}, {0.0f, 0.5f},  {-10.0f, 0.5f}};
    for (bool left : {true, false}) {
        for (const auto& [rating, pitch] : cases) {
            sound().CarSkidSound_Pitch_Set(rating, left);
            EXPECT_NEAR(Skid(left).pitch(), pitch, 1e-5f) << rating;
        }
    }
    // The line-up tells the ratings: level 75 drives model 75 (64) and model 74 (70).
    StartLevel(75);
    // By the same line, 64 gives 0.5 + 29 * 0.02 = 1.08 for the left car and 70 gives 1.2 for the
    // right one.
    EXPECT_NEAR(Skid(true).pitch(), 1.08f, 1e-5f);
    EXPECT_NEAR(Skid(false).pitch(), 1.2f, 1e-5f);
    // A second level shows that each start sets both pitches anew, with nothing kept from the
    // faster pair.
    StartLevel(1);
    EXPECT_NEAR(Skid(true).pitch(), 0.5f, 1e-5f);
    EXPECT_NEAR(Skid(false).pitch(), 0.5f, 1e-5f);

    // Called without a side, this sets the pitch and starts the loop of the left car.
    sound().CarSkidSound_Play(70.0f);
    EXPECT_NEAR(Skid(true).pitch(), 1.2f, 1e-5f);
    EXPECT_TRUE(Skid(true).isPlaying());
}

TEST_F(SoundTest, EngineAndMusicKeepPlayingWhileSkidsStartOver) {
    StartUp();
    sound().DriveSound_Play(true);
    Frames(5);
    const int enginePlays = Engine().playCount();
    const int musicPlays = Music().playCount();
    const float engineAt = Engine().time();
    const float musicAt = Music().time();
    // Both positions have to be past zero, or a loop that started over would look the same as one
    // that went on.
    ASSERT_GT(engineAt, 0.0f);
    ASSERT_GT(musicAt, 0.0f);
    sound().DriveSound_Play(true);
    sound().MusicSound_Play(true);
    EXPECT_EQ(Engine().playCount(), enginePlays);
    EXPECT_EQ(Music().playCount(), musicPlays);
    // No frame passes between the two readings, so the position has to be unchanged, not merely
    // close.
    EXPECT_FLOAT_EQ(Engine().time(), engineAt);
    EXPECT_FLOAT_EQ(Music().time(), musicAt);

    // Two lane changes of the left car in quick succession: the skid starts over.
    StartLevel(3);
    Frames(10);
    TapLeft();
    Frames(6);
    const int skidPlays = Skid(true).playCount();
    const float skidAt = Skid(true).time();
    // Far enough into the clip that, after the second tap and one more frame, a restarted skid is
    // still behind this position.
    ASSERT_GT(skidAt, 0.05f);
    ASSERT_TRUE(Skid(true).isPlaying());
    TapLeft();
    Frames(1);
    EXPECT_EQ(Skid(true).playCount(), skidPlays + 1);
    EXPECT_LT(Skid(true).time(), skidAt);
    EXPECT_FALSE(Skid(false).isPlaying());
}

TEST_F(SoundTest, EngineRunsUntilTheEndOfAWonRunAndMusicReturns) {
    StartUp();
    StartLevel(0);
    Frames(FramesIn(1.0f));
    // Puts the goal just ahead of the distance already run, so that the next frame wins the run
    // without driving the whole level.
    MainCamera::goal_Target_Z_Distance = MainCamera::running_Distance + 1;
    Frames(1);
    ASSERT_TRUE(MainCamera::GameCarSuccess_Bool);
    EXPECT_EQ(OneShots().lastOneShot(), sound().AcceleratorSound_Clip.get());  // the traffic speeds away
    Frames(FramesIn(2.0f));
    // Two seconds after the win the run is not over yet: the engine still sounds and the music
    // still waits. Both change over once the end comes, within the next three seconds.
    EXPECT_TRUE(Engine().isPlaying());
    EXPECT_FALSE(Music().isPlaying());
    ASSERT_GT(TimeOfEnd(FramesIn(3.0f)), 0.0);
    EXPECT_FALSE(Engine().isPlaying());
    EXPECT_TRUE(Music().isPlaying());
}

}  // namespace
