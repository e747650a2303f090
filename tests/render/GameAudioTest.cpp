// The game's sounds as they come out of OpenAL Soft: the whole scene plays through the
// wave writer, and the WAV it writes is read back to hear the crash, the engine loop
// and the skids.
#include "app/scene/GameScene.h"
#include "data/Data.h"
#include "engine/audio/AudioSource.h"
#include "engine/openal/OpenAlDevice.h"
#include "pools/FishObject.h"
#include "run/GameCar.h"
#include "run/MainCamera.h"
#include "services/Sound_Control.h"
#include "tests/game/RunScenario.h"
#include "tests/render/WaveRecording.h"
#include "tests/support/Loudness.h"

#include <SDL.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <exception>
#include <memory>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

// Skids pitch with the car's rating: 35 and below give 0.5, each point above adds 0.02.
float SkidPitchFor(int rating) { return (static_cast<float>(std::max(rating, 35)) - 35.0f) * 0.02f + 0.5f; }

int RatingOfModel(int level) { return app::SharedContent().cars[static_cast<size_t>(level)].speedRating; }

// A stretch of a recording, in seconds, as the loudness meter takes it.
std::vector<double> Part(const rendertest::WaveRecording& w, double from, double to) {
    const auto at = [&](double t) {
        return static_cast<std::ptrdiff_t>(std::min(static_cast<size_t>(std::max(0.0, t) * w.rate), w.samples.size()));
    };
    return {w.samples.begin() + at(from), w.samples.begin() + at(to)};
}

class GameAudioTest : public RunScenario {
protected:
    // OpenAL Soft reads its configuration once per process, so the wave writer is set up
    // before any device opens (this suite has an executable of its own for that reason).
    static void SetUpTestSuite() { output_ = std::make_unique<rendertest::WaveOutput>("game_audio"); }
    static void TearDownTestSuite() { output_.reset(); }

    void SetUp() override {
        RunScenario::SetUp();
        StartUp();
    }

    // The scene is built as the window builds it, so its music is really made.
    bool Audible() const override { return true; }

    void TearDown() override {
        device_ = nullptr;
        RunScenario::TearDown();
    }

    // From now on the scene plays into a fresh WAV. Sounds already playing stay on the
    // silent device they started on.
    void Listen() {
        try {
            auto device = std::make_unique<engine::OpenAlDevice>();
            device_ = device.get();
            engine().SetAudioDevice(std::move(device));
        } catch (const std::exception& e) {
            GTEST_SKIP() << "no OpenAL Soft wave output: " << e.what();
        }
        opened_ = Clock::now();
    }

    // Closes the device, which completes the WAV, and reads it back.
    rendertest::WaveRecording Hear() {
        engine().SetAudioDevice(std::make_unique<engine::SilentAudioDevice>());
        device_ = nullptr;
        rendertest::WaveRecording r;
        std::string error;
        EXPECT_TRUE(rendertest::LoadWave(output_->path(), r, &error)) << output_->path() << ": " << error;
        return r;
    }

    // Seconds since Listen, on the clock the wave writer runs by.
    double Now() const { return std::chrono::duration<double>(Clock::now() - opened_).count(); }

    // Frames paced to the real clock, as the wave writer keeps real time.
    void RealTime(float seconds) {
        auto next = Clock::now();
        for (int i = 0; i < static_cast<int>(seconds / kFrame + 0.5f); ++i) {
            Frames(1);
            next += std::chrono::milliseconds(20);
            std::this_thread::sleep_until(next);
        }
    }

    // Frames paced to the real clock until `pred` holds; false when it did not in time.
    template <typename Pred>
    bool RealTimeUntil(Pred pred, float seconds) {
        for (int i = 0; i < FramesIn(seconds); ++i) {
            if (pred()) return true;
            RealTime(kFrame);
        }
        return pred();
    }

    // A level run on the real clock that reaches its goal after a while; returns when
    // its end screen shows, at Now().
    double WonRun(int level) {
        StartLevel(level);
        GhostPlayerCars();
        RealTime(1.0f);
        MainCamera::running_Start_Z_Position =
            static_cast<int>(std::floor(main().GameCar_00->transform().position().z)) -
            (MainCamera::goal_Target_Z_Distance - 5);
        EXPECT_TRUE(RealTimeUntil([&] { return RunEndScreenShown(); }, 8.0f)) << "the won run did not end";
        EXPECT_TRUE(MainCamera::GameCarSuccess_Bool);
        return Now();
    }

    // One lane change of the left car, recorded on its own: only its skid sounds.
    rendertest::WaveRecording RecordLeftSkid(int level) {
        StartLevel(level);
        Frames(10);
        Listen();
        if (IsSkipped()) return {};
        TapLeft();
        RealTime(0.1f);
        EXPECT_TRUE(sound().CarSkid_00_Audio->isPlaying()) << "the tap did not start the skid";
        RealTime(0.7f);  // the smoke, and with it the skid, lasts 0.6 s
        EXPECT_FALSE(sound().CarSkid_00_Audio->isPlaying());
        return Hear();
    }

    engine::OpenAlDevice* device_ = nullptr;
    Clock::time_point opened_;
    static inline std::unique_ptr<rendertest::WaveOutput> output_;
};

TEST_F(GameAudioTest, CrashSoundsThroughTheOutputAndTheEngineLoopFallsSilent) {
    Listen();
    if (IsSkipped()) return;
    StartLevel(3);
    ASSERT_TRUE(sound().Drive_Audio->isPlaying());
    RealTime(1.0f);
    ASSERT_EQ(device_->busyVoices(), 1) << "only the engine loop plays while driving straight";

    // A traffic car across the left car's nose.
    const glm::vec3 at = main().GameCar_00->transform().position();
    fish().RunningCar_Get(0, true)->transform().SetPosition(glm::vec3(at.x, 0.6f, at.z + 3.0f));
    Frames(1);
    const double crash = Now();
    ASSERT_TRUE(main().GameCarCrash_Bool);
    EXPECT_FALSE(sound().Drive_Audio->isPlaying());
    EXPECT_EQ(sound().Sound_Audio->lastOneShot(), sound().CarCrashSound_Clip.get());
    EXPECT_EQ(device_->busyVoices(), 1) << "the engine loop gave way to the crash";
    const double clip = sound().CarCrashSound_Clip->length();
    RealTime(static_cast<float>(clip) + 0.5f);
    EXPECT_EQ(device_->busyVoices(), 0);
    const rendertest::WaveRecording wav = Hear();
    ASSERT_GT(wav.rate, 0);
    ASSERT_GT(wav.seconds(), crash + clip + 0.3);

    // Before the crash: the engine's steady hum.
    const double hum = wav.Rms(0.3, crash - 0.1);
    ASSERT_GT(hum, 0.01) << "no engine sound before the crash";
    for (double t = 0.3; t + 0.1 <= crash - 0.1; t += 0.1) {
        const double w = wav.Rms(t, t + 0.1);
        EXPECT_GT(w, hum * 0.6) << "the hum drops at " << t << " s";
        EXPECT_LT(w, hum * 1.4) << "a burst at " << t << " s, before the crash";
    }
    // The crash: a burst of sound starting with it (allowing for the writer's mixing delay),
    // well over the hum, which is as loud as the music and leaves the crash few dB of headroom.
    double onset = -1.0;
    for (double t = 0.3; t + 0.02 <= wav.seconds(); t += 0.01)
        if (wav.Rms(t, t + 0.02) > 1.5 * hum) {
            onset = t;
            break;
        }
    ASSERT_GE(onset, 0.0) << "no crash in the recording";
    EXPECT_GT(onset, crash - 0.08);
    EXPECT_LT(onset, crash + 0.15);
    EXPECT_GT(wav.Rms(onset, onset + 0.1), 1.25 * hum);
    // Once the crash has died away nothing is left: the engine loop stopped with it.
    EXPECT_LT(wav.Rms(crash + clip + 0.15, crash + clip + 0.4), 0.05 * hum);
}

// A session as a player hears it on a phone: the menu's music, a run that crashes and its
// end screens, a run that reaches its goal with a new best and its result. Loud enough
// for a phone speaker, music and driving at about one level, and headroom left for a
// phone's output path, which may have no limiter.
TEST_F(GameAudioTest, ASessionIsLoudEnoughForAPhoneWithMusicAndDrivingAlikeAndNoPeakNearFullScale) {
    Data::ChampionCar_Distance = 1 << 30;  // the crashed run sets no new best
    Listen();
    if (IsSkipped()) return;
    sound().MusicSound_Play(false);  // started on the silent device before Listen
    sound().MusicSound_Play(true);
    RealTime(4.0f);
    const double runStart = Now();
    StartLevel(3);
    GhostPlayerCars();
    RealTime(4.0f);
    main().GameCar_00->gameObject().GetComponent<engine::BoxCollider>()->enabled = true;
    const double crash = Now();
    CrashCar(true);
    ASSERT_TRUE(main().GameCarCrash_Bool);
    ASSERT_TRUE(RealTimeUntil([&] { return RunEndScreenShown(); }, 8.0f)) << "the crashed run did not end";
    RealTime(2.0f);
    Data::ChampionCar_Distance = 0;
    const double result = WonRun(3);
    RealTime(2.0f);
    const rendertest::WaveRecording wav = Hear();
    ASSERT_GT(wav.seconds(), result + 1.5);

    struct Segment {
        const char* name;
        double from, to;
        double lufs = 0, momentary = 0, peak = 0;
    };
    // The recording runs a little ahead of Now(), which starts once the device has opened.
    std::vector<Segment> segments{{"menu music", 0.5, runStart - 0.1},
                                  {"driving, engine only", runStart + 0.5, crash - 0.1},
                                  {"a crash", crash - 0.3, crash + 1.2},
                                  {"a success with a new best", result - 0.3, result + 1.0},
                                  {"the whole session", 0.0, wav.seconds()}};
    for (Segment& s : segments) {
        const std::vector<double> x = Part(wav, s.from, s.to);
        s.lufs = loudness::IntegratedLufs(x, wav.rate);
        s.momentary = loudness::MomentaryMaxLufs(x, wav.rate);
        s.peak = loudness::TruePeakDb(x);
        std::printf("%-28s integrated %6.1f LUFS, momentary max %6.1f LUFS, true peak %6.1f dBTP\n", s.name, s.lufs,
                    s.momentary, s.peak);
    }
    const Segment& music = segments[0];
    const Segment& driving = segments[1];
    const Segment& whole = segments.back();
    EXPECT_NEAR(whole.lufs, -16.0, 1.5);
    EXPECT_LE(std::abs(music.lufs - driving.lufs), 4.0) << "music " << music.lufs << ", driving " << driving.lufs;
    EXPECT_LT(whole.peak, -1.0);
}

// The result of a success that also beats the best distance starts the reward twice in one
// frame; on the way out it must sound once, as loud as after any other success.
TEST_F(GameAudioTest, ASuccessWithANewBestPlaysTheRewardOnce) {
    struct Heard {
        int calls = 0;  // one-shots asked for from the goal on
        double peak = -200.0;
    };
    auto success = [&](int best) {
        Heard h;
        Data::ChampionCar_Distance = best;
        Listen();
        if (IsSkipped()) return h;
        const int before = sound().Sound_Audio->oneShotCount();
        const double result = WonRun(2);
        RealTime(1.0f);
        h.calls = sound().Sound_Audio->oneShotCount() - before;
        EXPECT_EQ(sound().Sound_Audio->lastOneShot(), sound().FishCreate_True_Clip.get());
        h.peak = loudness::TruePeakDb(Part(Hear(), result - 0.1, result + 0.8));
        return h;
    };
    const Heard plain = success(1 << 30);
    if (IsSkipped()) return;
    const Heard newBest = success(0);
    EXPECT_EQ(newBest.calls, plain.calls + 1) << "the new best asks for the reward a second time";
    EXPECT_GT(plain.peak, -40.0) << "no reward in the recording";
    EXPECT_NEAR(newBest.peak, plain.peak, 1.0) << "two rewards in phase are 6 dB louder than one";
}

TEST_F(GameAudioTest, SkidPitchFollowsTheCarsRating) {
    // Levels whose left cars span the rating range, and the championship's drawn pair.
    for (int level : {0, 9, 28, 42, 74, 89}) {
        StartLevel(level);
        const int left = RatingOfModel(main().drivingCar_Level);
        const int right = RatingOfModel(main().drivingCar_Level_Sub);
        if (level < 89) {
            EXPECT_EQ(main().drivingCar_Level, level);
        }
        EXPECT_FLOAT_EQ(sound().CarSkid_00_Audio->pitch(), SkidPitchFor(left)) << "level " << level;
        EXPECT_FLOAT_EQ(sound().CarSkid_01_Audio->pitch(), SkidPitchFor(right)) << "level " << level;
    }
}

TEST_F(GameAudioTest, FasterCarsSkidHigher) {
    ASSERT_EQ(RatingOfModel(0), 35);
    ASSERT_EQ(RatingOfModel(74), 70);
    const double slow = RecordLeftSkid(0).CrossingRate();
    if (IsSkipped()) return;
    const double fast = RecordLeftSkid(74).CrossingRate();
    ASSERT_GT(slow, 0.0) << "no skid in the recording";
    // Pitch 1.2 against 0.5: every frequency of the skid 2.4 times higher.
    EXPECT_NEAR(fast / slow, SkidPitchFor(70) / SkidPitchFor(35), 0.3) << "slow " << slow << ", fast " << fast;
}

}  // namespace
