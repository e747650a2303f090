// Particle effects play for their duration, stop on demand, or loop.
#include "engine/core/Engine.h"
#include "engine/particles/ParticleSystem.h"
#include "tests/engine/EngineChecks.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {

// Steps an engine holding one particle effect and checks when the effect counts as playing. Play
// starts its clock from zero, engine frames advance it, and it ends when the duration has passed
// or Stop is called, unless it loops, when only Stop ends it.
class ParticleTest : public ::testing::Test {
protected:
    Engine e{{.seed = 2}};
    ParticleSystem& fx = e.CreateObject("Smoke").AddComponent<ParticleSystem>();

    void Seconds(float s) { enginetest::RunSeconds(e, s); }
};

class ParticleDuration : public ParticleTest, public ::testing::WithParamInterface<float> {};

}  // namespace

TEST_F(ParticleTest, DoesNotPlayUntilAskedTo) {
    Seconds(1.0f);
    EXPECT_FALSE(fx.isPlaying());
    EXPECT_EQ(fx.time(), 0.0f);
}

TEST_P(ParticleDuration, PlaysUntilItsDurationHasElapsed) {
    fx.duration = GetParam();
    fx.Play();
    EXPECT_TRUE(fx.isPlaying());
    // Checks 0.06 s before the end and 0.04 s after it, clear of rounding in the summed frame
    // times.
    Seconds(fx.duration - 0.06f);
    EXPECT_TRUE(fx.isPlaying());
    EXPECT_NEAR(fx.time(), fx.duration - 0.06f, 1e-3f);
    Seconds(0.1f);
    EXPECT_FALSE(fx.isPlaying());
}

INSTANTIATE_TEST_SUITE_P(Particles, ParticleDuration, ::testing::Values(0.1f, 0.5f, 2.0f));

TEST_F(ParticleTest, StopEndsAtOnceAndPlayStartsOver) {
    fx.duration = 1.0f;
    fx.Play();
    Seconds(0.5f);
    fx.Stop();
    EXPECT_FALSE(fx.isPlaying());
    Seconds(0.1f);
    EXPECT_FALSE(fx.isPlaying());
    fx.Play();
    // Had the clock resumed at 0.5 s, it would now stand at 1.3 s, past the duration.
    Seconds(0.8f);
    EXPECT_TRUE(fx.isPlaying()) << "a fresh play runs its whole duration again";
    // Playing again while it plays restarts the clock too.
    fx.Play();
    Seconds(0.8f);
    EXPECT_TRUE(fx.isPlaying());
    Seconds(0.3f);
    EXPECT_FALSE(fx.isPlaying());
}

TEST_F(ParticleTest, LoopingEffectPlaysUntilStopped) {
    fx.duration = 0.3f;
    fx.loop = true;
    fx.Play();
    // More than sixteen durations.
    Seconds(5.0f);
    EXPECT_TRUE(fx.isPlaying());
    fx.Stop();
    EXPECT_FALSE(fx.isPlaying());
}

TEST_F(ParticleTest, DestroyedEffectIsNoLongerAdvanced) {
    fx.Play();
    e.Destroy(fx);
    Seconds(0.1f);  // must not touch the freed effect
    // Asks the engine's list, since fx now refers to a freed component.
    EXPECT_TRUE(e.particles().items.empty());
}
