// Audio sources: is-playing follows the clip's length and the pitch; loops,
// pauses, overlapping one-shots.
#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "tests/engine/EngineChecks.h"

#include <gtest/gtest.h>

#include <ostream>
#include <vector>

using namespace engine;

namespace {

AudioClipPtr Clip(const char* name, float seconds, int rate = 22050) {
    auto c = std::make_shared<AudioClip>();
    c->name = name;
    c->sampleRate = rate;
    // The samples are all silence; only their number matters, as it sets the length. Half a second
    // at 22050 gives 11025 samples, a fraction of a sample is dropped, and 0 seconds gives an
    // empty clip.
    c->samples.assign(static_cast<size_t>(seconds * static_cast<float>(rate)), 0);
    return c;
}

class AudioTest : public ::testing::Test {
protected:
    // Must stay above src: members are initialised in order, and src refers to a component created
    // in this engine.
    Engine e{{.seed = 4}};
    AudioSource& src = e.CreateObject("Speaker").AddComponent<AudioSource>();

    // Time passes only in whole frames, with the wait rounded to the nearest one. The tests
    // therefore look a little before and a little after an end, not exactly at it.
    float Seconds(float s) { return enginetest::RunSeconds(e, s); }
};

// The expected values follow from the first two: heardSeconds is clipSeconds / pitch and
// positionAt is 0.4 * pitch. For 0.9 s at pitch 1.5 both come to 0.6.
struct PitchCase {
    float clipSeconds;
    float pitch;
    float heardSeconds;  // how long it plays, worked out by hand
    float positionAt;    // where in the clip it is after 0.4 s
};
// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// PitchCase.
void PrintTo(const PitchCase& c, std::ostream* os) { *os << c.clipSeconds << " s at pitch " << c.pitch; }

// WithParamInterface is used because AudioTest already derives from ::testing::Test; TestWithParam
// would bring in a second Test base.
class AudioPitch : public AudioTest, public ::testing::WithParamInterface<PitchCase> {};

}  // namespace

TEST_P(AudioPitch, PlaysForTheClipLengthDividedByThePitch) {
    const PitchCase c = GetParam();
    src.clip = Clip("engine", c.clipSeconds);
    src.SetPitch(c.pitch);
    src.Play();
    Seconds(0.4f);
    EXPECT_NEAR(src.time(), c.positionAt, 1e-3f) << "the clip position runs at the pitch";
    // Stops 0.06 s short of the expected end, so heardSeconds has to be more than 0.46. At pitch 2
    // this waits 0.04 s, to 0.44 of 0.5 s, and the next wait goes to 0.54 s.
    Seconds(c.heardSeconds - 0.4f - 0.06f);
    EXPECT_TRUE(src.isPlaying());
    Seconds(0.1f);
    EXPECT_FALSE(src.isPlaying());
    // A clip that ends by itself goes back to position zero; it does not stay at its end.
    EXPECT_EQ(src.time(), 0.0f);
}

INSTANTIATE_TEST_SUITE_P(Audio, AudioPitch,
                         ::testing::Values(PitchCase{1.0f, 1.0f, 1.0f, 0.4f}, PitchCase{1.0f, 2.0f, 0.5f, 0.8f},
                                           PitchCase{1.0f, 0.5f, 2.0f, 0.2f}, PitchCase{0.9f, 1.5f, 0.6f, 0.6f},
                                           PitchCase{2.0f, 1.0f, 2.0f, 0.4f}));

TEST_F(AudioTest, PitchChangedWhilePlayingChangesTheRemainingTime) {
    src.clip = Clip("engine", 1.0f);
    src.Play();
    Seconds(0.5f);
    src.SetPitch(0.25f);  // 0.5 s of clip left now lasts 2 s
    // At pitch 0.25 these 1.8 s use up 0.45 s of clip, leaving 0.05 s. The next 0.4 s go past the
    // end.
    Seconds(1.8f);
    EXPECT_TRUE(src.isPlaying());
    Seconds(0.4f);
    EXPECT_FALSE(src.isPlaying());
}

TEST_F(AudioTest, NothingPlaysWithoutAClip) {
    src.Play();
    EXPECT_FALSE(src.isPlaying());
    // A clip without samples is treated like no clip: Play does not start it, even for one frame.
    src.clip = Clip("empty", 0.0f);
    src.Play();
    EXPECT_FALSE(src.isPlaying());
    src.PlayOneShot(nullptr);
    EXPECT_FALSE(src.isPlaying());
}

TEST_F(AudioTest, LoopKeepsPlayingUntilStopped) {
    src.clip = Clip("music", 0.5f);
    src.loop = true;
    src.Play();
    // Six full rounds of 0.5 s and 0.1 s into the seventh.
    Seconds(3.1f);
    EXPECT_TRUE(src.isPlaying());
    EXPECT_GE(src.time(), 0.0f);
    EXPECT_LT(src.time(), 0.5f) << "the position wraps around";
    src.Stop();
    EXPECT_FALSE(src.isPlaying());
}

TEST_F(AudioTest, PauseHoldsThePositionAndUnPauseGoesOn) {
    src.clip = Clip("engine", 1.0f);
    src.Play();
    Seconds(0.4f);
    src.Pause();
    EXPECT_FALSE(src.isPlaying());
    EXPECT_TRUE(src.isPaused());
    // Compared for exact equality later, since a paused position must not move at all during the 2
    // s wait.
    const float at = src.time();
    Seconds(2.0f);
    EXPECT_EQ(src.time(), at);
    src.UnPause();
    EXPECT_TRUE(src.isPlaying());
    EXPECT_FALSE(src.isPaused());
    // 0.4 s before the pause and 0.5 s now make 0.9 of 1 s. The 2 s spent paused do not count.
    Seconds(0.5f);
    EXPECT_TRUE(src.isPlaying()) << "0.1 s of the clip is still to come";
    Seconds(0.2f);
    EXPECT_FALSE(src.isPlaying());

    // The clip ended by itself, so UnPause must not start it again, and Pause must not mark an
    // ended source as paused.
    src.UnPause();  // nothing to resume
    EXPECT_FALSE(src.isPlaying());
    src.Pause();  // nothing to pause
    EXPECT_FALSE(src.isPaused());
}

// The clock runs against the clip the source holds now, even one handed over mid-play.
TEST_F(AudioTest, AClipSwappedWhilePlayingEndsByItsOwnLength) {
    src.clip = Clip("engine", 1.0f);
    src.Play();
    Seconds(0.3f);
    // Assigning a clip neither stops nor restarts the source: the 0.3 s already played carry over
    // to the new clip.
    src.clip = Clip("short", 0.5f);
    Seconds(0.1f);
    EXPECT_TRUE(src.isPlaying()) << "0.4 s into a 0.5 s clip";
    Seconds(0.2f);
    EXPECT_FALSE(src.isPlaying()) << "0.6 s is past the new clip's end, not the old one's";
}

TEST_F(AudioTest, PlayStartsTheClipOver) {
    src.clip = Clip("engine", 1.0f);
    src.Play();
    Seconds(0.8f);
    src.Play();
    EXPECT_EQ(src.time(), 0.0f);
    // Without the restart the position would have passed the 1 s end, at 0.8 + 0.8 = 1.6 s.
    Seconds(0.8f);
    EXPECT_TRUE(src.isPlaying());
    EXPECT_EQ(src.playCount(), 2);
}

TEST_F(AudioTest, OneShotsOverlapTheClipAndEachOther) {
    src.clip = Clip("engine", 0.4f);
    src.SetVolume(0.5f);
    const AudioClipPtr chirp = Clip("chirp", 1.0f);
    const AudioClipPtr crash = Clip("crash", 0.6f);
    src.Play();
    src.PlayOneShot(chirp, 0.8f);
    src.PlayOneShot(crash, 0.3f);
    EXPECT_EQ(src.lastOneShot(), crash.get());
    // The volume reported is the one passed to PlayOneShot, not multiplied by the source's own
    // 0.5.
    EXPECT_FLOAT_EQ(src.lastOneShotVolume(), 0.3f);
    EXPECT_EQ(src.oneShotCount(), 2);

    // At 0.5 s the clip has been over since 0.4, the crash lasts until 0.6 and the chirp until
    // 1.0.
    Seconds(0.5f);  // the main clip has ended, the one-shots go on
    EXPECT_TRUE(src.isPlaying());
    src.Play();
    EXPECT_EQ(src.playCount(), 2) << "playing the clip again leaves the one-shots alone";
    // Now at 0.95 s: the second play ran from 0.5 to 0.9, so the chirp alone is left, with 0.05 s
    // to go.
    Seconds(0.45f);  // the clip's second play and the crash are over
    EXPECT_TRUE(src.isPlaying()) << "the chirp still sounds";
    Seconds(0.1f);
    EXPECT_FALSE(src.isPlaying());
    EXPECT_EQ(src.lastOneShot(), crash.get()) << "remembered after it ends";
}

TEST_F(AudioTest, OneShotsKeepSoundingWhileTheClipIsPaused) {
    src.clip = Clip("engine", 1.0f);
    src.Play();
    src.Pause();
    src.PlayOneShot(Clip("coin", 0.3f));
    // Playing and paused can both be true: a sounding one-shot counts as playing while the clip
    // itself is held.
    EXPECT_TRUE(src.isPlaying());
    Seconds(0.4f);
    EXPECT_FALSE(src.isPlaying());
    EXPECT_TRUE(src.isPaused());
}

TEST_F(AudioTest, StopSilencesOneShotsToo) {
    src.clip = Clip("engine", 1.0f);
    src.Play();
    src.PlayOneShot(Clip("skid", 2.0f));
    src.PlayOneShot(Clip("skid2", 2.0f));
    src.Stop();
    EXPECT_FALSE(src.isPlaying());
    // Further frames must not bring back anything that was stopped.
    Seconds(0.1f);
    EXPECT_FALSE(src.isPlaying());
}

TEST_F(AudioTest, ManyOneShotsAtOnceStayPlayable) {
    const AudioClipPtr tick = Clip("tick", 0.2f);
    for (int i = 0; i < 20; ++i) src.PlayOneShot(tick);
    // This counts the calls made, not the sounds heard at once: it reaches 20 although eight
    // one-shots fill the set in the next test.
    EXPECT_EQ(src.oneShotCount(), 20);
    EXPECT_TRUE(src.isPlaying());
    Seconds(0.3f);
    EXPECT_FALSE(src.isPlaying());
}

TEST_F(AudioTest, OneShotsAfterAStopOrInAFullSetEndOnTime) {
    const AudioClipPtr tick = Clip("tick", 0.2f);
    src.PlayOneShot(Clip("skid", 2.0f));
    src.PlayOneShot(Clip("skid2", 2.0f));
    src.Stop();
    src.PlayOneShot(tick);
    Seconds(0.1f);
    EXPECT_TRUE(src.isPlaying());
    // 0.25 s after the tick began. A 2 s skid that had survived the Stop would still be heard
    // here.
    Seconds(0.15f);
    EXPECT_FALSE(src.isPlaying()) << "the stopped one-shots are gone for good";

    std::vector<AudioClipPtr> ticks;
    for (int i = 0; i < 8; ++i) ticks.push_back(Clip("tick", 0.2f));
    for (const AudioClipPtr& t : ticks) src.PlayOneShot(t);  // every slot taken
    Seconds(0.1f);
    // The first eight have 0.1 s left, while this one lasts until 0.3 s. At 0.25 s it must be the
    // only one sounding, and by 0.35 s it is over too.
    src.PlayOneShot(tick);  // one of the eight gives way
    Seconds(0.15f);
    EXPECT_TRUE(src.isPlaying()) << "the seven are over, the last one sounds on";
    Seconds(0.1f);
    EXPECT_FALSE(src.isPlaying());
}

TEST_F(AudioTest, DestroyedSourceStopsAndLeavesTheRegistry) {
    src.clip = Clip("engine", 1.0f);
    src.Play();
    e.Destroy(src);
    // The source is still read between Destroy and the next Step, and has to be silent at once.
    // After the Step only the registry is looked at, no longer src.
    EXPECT_FALSE(src.isPlaying());
    e.Step();
    EXPECT_TRUE(e.audioSources().items.empty());
}
