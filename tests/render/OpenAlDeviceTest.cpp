// Sound output through OpenAL Soft's wave writer: what plays lands in a WAV file.
#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/openal/OpenAlDevice.h"
#include "tests/render/WaveRecording.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <thread>
#include <vector>

namespace {

using engine::OpenAlDevice;

// Builds a tone peaking at 12000 of 32767, about 0.37 of full scale. A whole number of cycles,
// such as 300 Hz for 1 s, ends where it began, so looping it adds no jump of its own.
engine::AudioClipPtr Sine(float hz, float seconds, int rate = 22050) {
    auto clip = std::make_shared<engine::AudioClip>();
    clip->name = "sine";
    clip->sampleRate = rate;
    clip->samples.resize(static_cast<size_t>(seconds * rate));
    for (size_t i = 0; i < clip->samples.size(); ++i)
        clip->samples[i] = static_cast<std::int16_t>(12000.0 * std::sin(2.0 * M_PI * hz * i / rate));
    return clip;
}

// All devices in the suite write to the one path held by output_, so a recording has to be loaded
// before the next device opens.
class OpenAlDeviceTest : public ::testing::Test {
protected:
    // OpenAL Soft reads its configuration once per process: point it at the wave writer
    // before the first device opens.
    static void SetUpTestSuite() { output_ = std::make_unique<rendertest::WaveOutput>("al"); }
    static void TearDownTestSuite() { output_.reset(); }

    // Plays the clip on a fresh device for a while and returns what was written.
    rendertest::WaveRecording Record(const engine::AudioClip& clip, float pitch, double seconds) {
        {
            // The inner scope destroys the device before the file is read: the wave writer
            // completes the WAV header only when the device closes.
            OpenAlDevice device;
            EXPECT_NE(device.Start(clip, 1.0f, pitch, false), 0);
            std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
        }
        rendertest::WaveRecording w;
        std::string error;
        // A failed load is recorded but does not stop the test. The caller still gets w, so
        // callers check its rate or peak themselves.
        EXPECT_TRUE(rendertest::LoadWave(output_->path(), w, &error)) << output_->path() << ": " << error;
        return w;
    }

    // Frames paced to the real clock, as the wave writer keeps real time.
    static void RealTime(engine::Engine& engine, double seconds) {
        // Deadlines are absolute, each 20 ms after the last, so time spent in Step does not add up
        // to drift. The frame count is truncated: 0.25 s gives 12 frames, or 0.24 s.
        auto next = std::chrono::steady_clock::now();
        for (int i = 0; i < static_cast<int>(seconds / 0.02); ++i) {
            engine.Step();
            next += std::chrono::milliseconds(20);
            std::this_thread::sleep_until(next);
        }
    }

    static inline std::unique_ptr<rendertest::WaveOutput> output_;
};

TEST_F(OpenAlDeviceTest, PlayedClipReachesTheOutput) {
    // The clip lasts 1 s and is recorded for 0.3 s, so the tone cannot run out before the device
    // closes.
    const rendertest::WaveRecording w = Record(*Sine(440, 1.0f), 1.0f, 0.3);
    ASSERT_GT(w.rate, 0);
    float peak = 0;
    for (float s : w.samples) peak = std::max(peak, std::abs(s));
    EXPECT_GT(peak, 0.1f);
    const double rate = w.CrossingRate();
    EXPECT_NEAR(rate, 880.0, 80.0);  // two crossings per cycle of 440 Hz
}

TEST_F(OpenAlDeviceTest, DoublePitchDoublesTheFrequency) {
    const auto clip = Sine(440, 1.0f);
    const double normal = Record(*clip, 1.0f, 0.3).CrossingRate();
    // At double pitch 0.3 s of play uses up 0.6 s of the clip, still short of its end. Comparing
    // two recordings by their ratio leaves out any error common to both.
    const double doubled = Record(*clip, 2.0f, 0.3).CrossingRate();
    EXPECT_GT(normal, 0);
    EXPECT_NEAR(doubled / normal, 2.0, 0.2);
}

TEST_F(OpenAlDeviceTest, OverlappingStartsAreSeparateVoicesAndStaleIdsMissTheirSuccessor) {
    const auto clip = Sine(300, 2.0f);
    // Two voices only, so the third start has to take one over. The clip lasts 2 s, so no voice
    // frees itself by ending during the test.
    OpenAlDevice device(2);
    const auto a = device.Start(*clip, 1.0f, 1.0f, false);
    const auto b = device.Start(*clip, 0.5f, 1.0f, false);
    EXPECT_NE(a, b);
    EXPECT_EQ(device.busyVoices(), 2);
    EXPECT_EQ(device.bufferCount(), 1) << "one buffer per clip";
    // Both voices busy: the oldest gives way, and its old id no longer reaches the slot.
    const auto c = device.Start(*clip, 1.0f, 1.0f, true);
    EXPECT_FALSE(device.IsPlaying(a));
    // If an id were just a slot number, this would silence c, which now plays in the slot a had.
    device.Stop(a);
    EXPECT_TRUE(device.IsPlaying(c));
    EXPECT_EQ(device.busyVoices(), 2);
    device.Stop(b);
    // What is left is c, the looping voice.
    EXPECT_EQ(device.busyVoices(), 1);
}

TEST_F(OpenAlDeviceTest, PauseHoldsAndResumesAVoice) {
    const auto clip = Sine(300, 0.5f);
    OpenAlDevice device;
    // Looped, so the voice cannot end by itself and only the calls below change its state.
    const auto v = device.Start(*clip, 1.0f, 1.0f, true);
    device.SetPaused(v, true);
    // A paused voice is not playing yet still counts as busy, so IsPlaying alone does not tell
    // whether a slot is free.
    EXPECT_FALSE(device.IsPlaying(v));
    EXPECT_EQ(device.busyVoices(), 1) << "a paused voice keeps its slot";
    device.SetPaused(v, false);
    EXPECT_TRUE(device.IsPlaying(v));
    device.SetPitch(v, 1.5f);
    device.SetVolume(v, 0.2f);
    device.Stop(v);
    EXPECT_FALSE(device.IsPlaying(v));
    EXPECT_EQ(device.busyVoices(), 0);
}

TEST_F(OpenAlDeviceTest, ClipUploadedByAnotherDeviceIsUploadedAgain) {
    const auto clip = Sine(300, 0.5f);
    { OpenAlDevice first; first.Start(*clip, 1.0f, 1.0f, false); }
    // The clip keeps its handle after the device that set it is gone. The second device must not
    // take a nonzero handle as proof that it holds the buffer itself.
    EXPECT_NE(clip->backendHandle, 0u);
    OpenAlDevice second;
    const auto v = second.Start(*clip, 1.0f, 1.0f, false);
    EXPECT_EQ(second.bufferCount(), 1);
    EXPECT_TRUE(second.IsPlaying(v));
}

TEST_F(OpenAlDeviceTest, AudioSourceOneShotsOverlapOnTheDeviceButOneClipSoundsOncePerFrame) {
    engine::Engine engine;
    auto device = std::make_unique<OpenAlDevice>();
    // The engine takes ownership below. This plain pointer stays usable for the counts because the
    // engine lives to the end of the test.
    OpenAlDevice* dev = device.get();
    engine.SetAudioDevice(std::move(device));
    auto& source = engine.CreateObject("Sound").AddComponent<engine::AudioSource>();
    const auto chirp = Sine(600, 1.0f);
    source.PlayOneShot(chirp);
    source.PlayOneShot(chirp, 0.5f);  // the same clip in the same frame: it would add in phase
    EXPECT_EQ(dev->busyVoices(), 1);
    EXPECT_EQ(source.oneShotCount(), 2) << "both calls are counted";
    source.PlayOneShot(Sine(900, 1.0f));
    EXPECT_EQ(dev->busyVoices(), 2) << "another clip overlaps";
    // Step begins a new frame, which lifts the limit of one start per clip. Hardly any real time
    // passes, so the two earlier 1 s sounds are still busy and the next start makes three.
    engine.Step();
    source.PlayOneShot(chirp);
    EXPECT_EQ(dev->busyVoices(), 3) << "a frame later the clip starts again over itself";
    // Stopping the source ends its one-shots too, all three of them.
    source.Stop();
    EXPECT_EQ(dev->busyVoices(), 0);
}

TEST_F(OpenAlDeviceTest, TenFingersOnOneButtonClickNoLouderThanOne) {
    const auto click = Sine(1400, 0.2f);
    auto peakOf = [&](int copies) {
        {
            engine::Engine engine;
            engine.SetAudioDevice(std::make_unique<OpenAlDevice>());
            auto& source = engine.CreateObject("Sound").AddComponent<engine::AudioSource>();
            // No Step between the calls, so all copies fall in one frame. Started separately in
            // phase, their amplitudes would add up.
            for (int i = 0; i < copies; ++i) source.PlayOneShot(click);
            // Longer than the 0.2 s click, so the whole of it is in the recording.
            std::this_thread::sleep_for(std::chrono::milliseconds(300));
        }
        rendertest::WaveRecording w;
        std::string error;
        EXPECT_TRUE(rendertest::LoadWave(output_->path(), w, &error)) << error;
        float peak = 0;
        for (float s : w.samples) peak = std::max(peak, std::abs(s));
        return peak;
    };
    const float one = peakOf(1);
    ASSERT_GT(one, 0.05f);
    EXPECT_LT(peakOf(10), one * 1.1f);
}

// Stops, pauses and starts in the middle of a waveform: each fades, so nothing in the output
// steps further from one sample to the next than the sound does while it plays.
TEST_F(OpenAlDeviceTest, StopPauseAndStartMidWaveformStepNoMoreThanTheSoundItself) {
    // A cosine opens at its peak, as a loop resumed mid-waveform does.
    auto cosine = [](float hz) {
        // Copies a sine clip for its rate and length, then overwrites each sample.
        auto clip = std::make_shared<engine::AudioClip>(*Sine(hz, 1.0f));
        for (size_t i = 0; i < clip->samples.size(); ++i)
            clip->samples[i] = static_cast<std::int16_t>(12000.0 * std::cos(2.0 * M_PI * hz * i / clip->sampleRate));
        return engine::AudioClipPtr(clip);
    };
    enum class Act { Stop, Pause, UnPause };
    struct Case {
        const char* name;
        engine::AudioClipPtr clip;
        std::vector<Act> acts;  // 0.25 s apart, after 0.25 s of play
    };
    const std::vector<Case> cases{
        {"stop", Sine(300, 1.0f), {Act::Stop}},
        {"pause, resume, stop", Sine(300, 1.0f), {Act::Pause, Act::UnPause, Act::Stop}},
        {"pause and stop while paused", Sine(300, 1.0f), {Act::Pause, Act::Stop}},
        {"start at the peak", cosine(300), {}},
    };
    for (const Case& c : cases) {
        {
            engine::Engine engine;
            engine.SetAudioDevice(std::make_unique<OpenAlDevice>());
            auto& source = engine.CreateObject("Loop").AddComponent<engine::AudioSource>();
            source.clip = c.clip;
            source.loop = true;
            source.Play();
            auto frames = [&](double seconds) { RealTime(engine, seconds); };
            frames(0.25);
            for (Act a : c.acts) {
                if (a == Act::Stop) source.Stop();
                if (a == Act::Pause) source.Pause();
                if (a == Act::UnPause) source.UnPause();
                // Also runs after the last act, so the fade it causes is recorded before the
                // engine goes.
                frames(0.25);
            }
        }
        rendertest::WaveRecording w;
        std::string error;
        ASSERT_TRUE(rendertest::LoadWave(output_->path(), w, &error)) << error;
        ASSERT_GT(w.seconds(), 0.2) << c.name;
        // Largest change between neighbouring samples in the range. It starts at 1 at the
        // earliest, because each sample is compared with the one before it.
        auto largestStep = [&](size_t from, size_t to) {
            float step = 0;
            for (size_t i = std::max<size_t>(from, 1); i < std::min(to, w.samples.size()); ++i)
                step = std::max(step, std::abs(w.samples[i] - w.samples[i - 1]));
            return step;
        };
        const auto rate = static_cast<size_t>(w.rate);
        // From 0.1 to 0.2 s: past the opening fade and before the first act at about 0.25 s. For a
        // 300 Hz sine at an output rate of 44100, the steepest step is about 0.043 of the peak, so
        // a cut at the peak would step some 23 times further.
        const float own = largestStep(rate / 10, rate / 5);  // steady play
        ASSERT_GT(own, 0.005f) << c.name << ": no sound in the recording";
        EXPECT_LT(largestStep(0, w.samples.size()), own * 1.25f) << c.name;
    }
}

// A one-shot over a loop ducks the loop while it sounds, and the loop comes back after it.
// The one-shot here is silence, so what the output holds is the loop alone.
TEST_F(OpenAlDeviceTest, LoopsDuckUnderAOneShotAndComeBackAfterIt) {
    // The sample rate is left at the clip's default, and the 0.5 s holds for a default of 22050.
    auto quiet = std::make_shared<engine::AudioClip>();
    quiet->samples.assign(22050 / 2, 0);  // 0.5 s
    {
        engine::Engine engine;
        engine.SetAudioDevice(std::make_unique<OpenAlDevice>());
        auto& loop = engine.CreateObject("Loop").AddComponent<engine::AudioSource>();
        loop.clip = Sine(300, 1.0f);
        loop.loop = true;
        loop.Play();
        auto& shots = engine.CreateObject("Shots").AddComponent<engine::AudioSource>();
        auto frames = [&](double seconds) { RealTime(engine, seconds); };
        frames(0.5);
        shots.PlayOneShot(quiet);
        frames(1.0);
    }
    rendertest::WaveRecording w;
    std::string error;
    ASSERT_TRUE(rendertest::LoadWave(output_->path(), w, &error)) << error;
    // The one-shot sounds from about 0.5 to 1.0 s. Each window keeps at least 0.05 s away from
    // those moments, so the changes of level are not measured.
    const double alone = w.Rms(0.2, 0.45), under = w.Rms(0.6, 0.9), after = w.Rms(1.15, 1.45);
    ASSERT_GT(alone, 0.05);
    // Dividing by the level before the one-shot cancels the output's overall gain, leaving the
    // duck factor alone.
    EXPECT_NEAR(under / alone, OpenAlDevice::kDuck, 0.05);
    EXPECT_NEAR(after / alone, 1.0, 0.05);
}

TEST_F(OpenAlDeviceTest, UnknownDeviceIsAClearError) {
    try {
        // The voice count is given only to reach the second argument, the device name.
        OpenAlDevice device(8, "no such sound card");
        FAIL() << "opened a device that does not exist";
    } catch (const std::runtime_error& e) {
        EXPECT_NE(std::string(e.what()).find("sound device"), std::string::npos) << e.what();
    }
}

}  // namespace
