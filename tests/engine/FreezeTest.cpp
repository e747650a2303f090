// The game's clock held: by several holders at once, with the components that are not the
// game's (widgets, overlays) stepping on, and the app's clock running under it.
#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "tests/engine/Recorder.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

using namespace engine;
using enginetest::Log;
using enginetest::Recorder;

namespace {

// Steps while the game is held, as an overlay's countdown does.
class Overlayish : public Behaviour<Overlayish> {
public:
    // The flag is a constant of the type, so it holds for each Overlayish alike and cannot be
    // switched per object. Recorder, the game's component in the second test, is the contrast.
    static constexpr bool kStepsWhileFrozen = true;
    int starts = 0, updates = 0, lateUpdates = 0;
    void Start() override { ++starts; }
    void Update() override { ++updates; }
    void LateUpdate() override { ++lateUpdates; }
};

// Makes a silent clip: seconds times the clip's own sample rate gives the count of zero samples,
// any fraction cut off. Only its length matters here.
AudioClipPtr Clip(float seconds) {
    auto c = std::make_shared<AudioClip>();
    c->samples.assign(static_cast<size_t>(seconds * static_cast<float>(c->sampleRate)), 0);
    return c;
}

}  // namespace

TEST(Freeze, TheClockRunsAgainOnlyWhenTheLastHolderLetsGo) {
    Engine e({.seed = 3});
    AudioSource& music = e.CreateObject("Speaker").AddComponent<AudioSource>();
    // Ten seconds outlast the 30 frames of 0.02 s run below, so the music cannot stop by reaching
    // its end.
    music.clip = Clip(10.0f);
    music.Play();
    e.Run(5);
    // Both values are 0 because only the addresses count; they must stay two separate variables.
    const int overlay = 0, dialog = 0;  // two holders, told apart by address
    const double clock = e.time();
    const double app = e.appTime();
    const float heard = music.time();

    e.SetFrozenBy(&overlay, true);
    e.SetFrozenBy(&dialog, true);
    e.SetFrozenBy(&dialog, true);  // a second hold by the same holder counts once
    EXPECT_TRUE(music.isPaused());
    e.Run(10);
    // The comparison is ordered, and the dialog appears once although it took hold twice.
    EXPECT_EQ(e.frameFreezeHolders(), (std::vector<const void*>{&overlay, &dialog}));
    e.SetFrozenBy(&overlay, false);
    EXPECT_TRUE(e.frozen());
    EXPECT_TRUE(music.isPaused()) << "the dialog still holds the game";
    e.Run(10);
    EXPECT_EQ(e.frameFreezeHolders(), std::vector<const void*>{&dialog});
    // Exact equality on purpose: a held clock adds nothing at all, not even a rounding error.
    EXPECT_EQ(e.time(), clock);
    EXPECT_EQ(music.time(), heard);
    EXPECT_NEAR(e.appTime() - app, 20 * 0.02, 1e-6) << "the app's clock runs under a held game";

    e.SetFrozenBy(&dialog, false);
    EXPECT_FALSE(e.frozen());
    // Nobody calls Play again: letting go resumes the music, and the last check finds it 0.1 s
    // past where it was held.
    EXPECT_TRUE(music.isPlaying());
    e.Run(5);
    EXPECT_TRUE(e.frameFreezeHolders().empty());
    EXPECT_NEAR(e.time() - clock, 5 * 0.02, 1e-6);
    EXPECT_NEAR(music.time() - heard, 5 * 0.02f, 1e-4f);
}

TEST(Freeze, WhatStepsWhileFrozenGoesOnAndStartsWhenShownTheRestWaits) {
    Engine e({.seed = 3});
    Log log;
    Recorder& game = e.CreateObject("Game").AddComponent<Recorder>(&log, "game");
    // Due after five frames of 0.02 s. One frame runs before the freeze, so the ten held frames
    // would fire it if they counted.
    game.Invoke("Ping", 0.1f);
    Overlayish& shown = e.CreateObject("Shown").AddComponent<Overlayish>();
    GameObject& laterObject = e.CreateObject("Later");
    Overlayish& later = laterObject.AddComponent<Overlayish>();
    GameObject& hiddenGame = e.CreateObject("HiddenGame");
    Recorder& waiting = hiddenGame.AddComponent<Recorder>(&log, "waiting");
    // Both are hidden before the first frame, so neither has started when the game is frozen.
    laterObject.SetActive(false);
    hiddenGame.SetActive(false);
    e.Run(1);
    const int gameUpdates = game.updates;

    e.SetFrozen(true);
    e.Run(10);
    EXPECT_EQ(game.updates, gameUpdates);
    EXPECT_EQ(game.lateUpdates, gameUpdates);
    EXPECT_EQ(game.pings, 0) << "a delayed call waits for the clock";
    EXPECT_EQ(shown.updates, 11);
    EXPECT_EQ(shown.lateUpdates, 11);

    laterObject.SetActive(true);
    hiddenGame.SetActive(true);
    e.Run(3);
    EXPECT_EQ(later.starts, 1) << "shown while frozen, it starts at once";
    // Three frames give three updates, so the frame that starts it also updates it.
    EXPECT_EQ(later.updates, 3);
    EXPECT_EQ(waiting.starts, 0) << "the game's own start waits for the clock";

    e.SetFrozen(false);
    // The delayed call has 0.08 s left, which is four frames; six leave room for rounding.
    e.Run(6);
    EXPECT_EQ(waiting.starts, 1);
    EXPECT_EQ(game.pings, 1);
    EXPECT_EQ(shown.updates, 11 + 3 + 6) << "stepping once a frame, frozen or not";
}
