#include "app/procedural/SoundSynth.h"
#include "tests/support/Loudness.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

namespace {

struct ClipCase {
    std::function<engine::AudioClip()> synth;
    const char* name;
    float minSeconds, maxSeconds;
    bool loop;
};

const std::vector<ClipCase>& Cases() {
    static const std::vector<ClipCase> cases = {
        {app::SynthEngineLoop, "engine_loop", 0.9f, 1.1f, true},
        {[] { return app::SynthSkid(0); }, "skid_0", 0.55f, 0.65f, true},
        {[] { return app::SynthSkid(1); }, "skid_1", 0.55f, 0.65f, true},
        {app::SynthCrash, "crash", 1.1f, 1.3f, false},
        {[] { return app::SynthChirp(0); }, "chirp_0", 0.15f, 0.25f, false},
        {[] { return app::SynthChirp(1); }, "chirp_1", 0.15f, 0.25f, false},
        {app::SynthReward, "reward", 0.5f, 0.7f, false},
        {app::SynthAccelerator, "accelerator", 0.7f, 0.9f, false},
        {app::SynthButton, "button", 0.04f, 0.08f, false},
        {app::SynthMusicLoop, "music_loop", 8.0f, 16.0f, true},
        {app::SynthSpeedDown, "speed_down", 0.2f, 1.0f, false},
        {app::SynthParkingSpace, "parking_space", 0.2f, 1.0f, false},
        {app::SynthEgg, "egg", 0.2f, 1.0f, false},
    };
    return cases;
}

int Peak(const engine::AudioClip& clip) {
    int peak = 0;
    for (std::int16_t s : clip.samples) peak = std::max(peak, std::abs(static_cast<int>(s)));
    return peak;
}

// A loop is seamless when, read around the seam (last samples, then the first), its second
// difference is no larger than the clip's own on either side: a cut shows up as a kink even
// where the values happen to be close.
bool IsSeamless(const engine::AudioClip& clip) {
    const auto& s = clip.samples;
    const size_t n = s.size();
    const size_t window = 256;
    if (n < 2 * window + 2) return false;
    auto at = [&](size_t i) { return static_cast<int>(s[i % n]); };
    auto bend = [&](size_t i) { return std::abs(at(i + 1) - 2 * at(i) + at(i - 1)); };
    int local = 0;
    for (size_t i = 1; i < window; ++i) local = std::max({local, bend(i), bend(n - 1 - i)});
    int seam = std::max(bend(n - 1), bend(n));  // centred on the last sample and on the first
    return seam <= local * 3 / 2 + 2;
}

TEST(SoundSynth, ClipsHaveTheirNamesLengthsAndHeadroom) {
    for (const ClipCase& c : Cases()) {
        SCOPED_TRACE(c.name);
        engine::AudioClip clip = c.synth();
        EXPECT_EQ(clip.name, c.name);
        EXPECT_EQ(clip.sampleRate, 22050);
        EXPECT_GE(clip.length(), c.minSeconds);
        EXPECT_LE(clip.length(), c.maxSeconds);
        int peak = Peak(clip);
        EXPECT_LT(peak, 32767) << "clipped";
        EXPECT_GT(peak, 8000) << "too quiet";
        if (c.loop) {
            EXPECT_TRUE(IsSeamless(clip)) << "loop seam jumps from " << clip.samples.back() << " to " << clip.samples.front();
        } else {
            // One-shots start and end in silence, without a click.
            EXPECT_LT(std::abs(clip.samples.front()), 200);
            EXPECT_LT(std::abs(clip.samples.back()), 200);
        }
    }
}

TEST(SoundSynth, SeamCheckCatchesAClick) {
    // A low tone cut off mid-cycle: exactly what a careless loop sounds like.
    engine::AudioClip cut;
    for (int i = 0; i < 13500; ++i) cut.samples.push_back(static_cast<std::int16_t>(20000 * std::sin(i * 6.2831853 * 110 / 22050)));
    EXPECT_FALSE(IsSeamless(cut));
}

TEST(SoundSynth, RepeatableAndVariantsDiffer) {
    for (const ClipCase& c : Cases()) {
        if (std::string(c.name) == "music_loop") continue;  // long; its seam is the interesting part
        EXPECT_EQ(c.synth().samples, c.synth().samples) << c.name;
    }
    EXPECT_NE(app::SynthSkid(0).samples, app::SynthSkid(1).samples);
    EXPECT_NE(app::SynthChirp(0).samples, app::SynthChirp(1).samples);
}

TEST(SoundSynth, MusicLoopIsTonalNotNoise) {
    // The tune and bass are smooth waves: consecutive samples are strongly correlated.
    engine::AudioClip music = app::SynthMusicLoop();
    double num = 0, den = 0;
    for (size_t i = 1; i < music.samples.size(); ++i) {
        num += static_cast<double>(music.samples[i]) * music.samples[i - 1];
        den += static_cast<double>(music.samples[i]) * music.samples[i];
    }
    EXPECT_GT(num / den, 0.95);
}

std::vector<double> Floats(const engine::AudioClip& clip, int repeats = 1) {
    std::vector<double> out;
    for (int r = 0; r < repeats; ++r)
        for (std::int16_t s : clip.samples) out.push_back(s / 32768.0);
    return out;
}

TEST(SoundSynth, NoClipCarriesDcAndLoopsMeetAtAZeroCrossing) {
    for (const ClipCase& c : Cases()) {
        SCOPED_TRACE(c.name);
        const engine::AudioClip clip = c.synth();
        double sum = 0.0;
        for (std::int16_t s : clip.samples) sum += s;
        const double dc = std::abs(sum / static_cast<double>(clip.samples.size())) / 32768.0;
        EXPECT_LT(20.0 * std::log10(std::max(dc, 1e-12)), -60.0) << "DC offset " << dc << " of full scale";
        if (c.loop) {
            // The seam rises through zero: the loop starts, and is cut, without a step.
            EXPECT_LT(clip.samples.back(), 0) << "last sample " << clip.samples.back();
            EXPECT_GE(clip.samples.front(), 0) << "first sample " << clip.samples.front();
            EXPECT_LT(std::abs(clip.samples.front()) + std::abs(clip.samples.back()), 1000) << "a step across the seam";
        }
    }
}

TEST(SoundSynth, EngineLoopStaysAudibleThroughAPhoneSpeaker) {
    // 54 Hz with its overtones: most of what a 300 Hz high-pass keeps must still be there.
    const std::vector<double> engine = Floats(app::SynthEngineLoop(), 4);
    const double full = loudness::IntegratedLufs(engine, app::kSynthSampleRate);
    const double phone = loudness::IntegratedLufs(loudness::PhoneSpeaker(engine, app::kSynthSampleRate), app::kSynthSampleRate);
    EXPECT_LE(full - phone, 4.0) << "full " << full << " LUFS, through the speaker " << phone << " LUFS";
}

}  // namespace
