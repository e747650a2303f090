#pragma once
// A headless scene fixture: the whole game from content/, a fixed seed and frame
// time (0.02 s), taps, frame stepping and component lookup. Each test has its own
// app folder under the system temp folder, with a real preference database, so no
// test reads or writes the player's own data.
#include "app/scene/GameScene.h"
#include "engine/app/AppFolders.h"
#include "engine/core/Engine.h"
#include "engine/prefs/PreferenceStore.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

class MainCamera;
class FishObject;
class Sound_Control;

class SceneFixture : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Ends the game as a killed process would (nothing more is saved; the database
    // closes) and builds it anew on the same app folder, with the class-wide fields
    // back at their defaults as in a fresh process. StartUp() runs the new start-up.
    void Relaunch();

    // Runs every component's Start, as the first frame would (the game's start-up).
    void StartUp();
    // Sets the level up and starts the run, as the go button and the start tap do.
    void StartLevel(int level, bool reGame = false);

    void Frames(int n);
    void Seconds(float s) { Frames(static_cast<int>(s / 0.02f + 0.5f)); }
    // A touch that goes down in the next frame at screen x (y in the middle).
    void Tap(float x, int finger = 0);
    void TapLeft(int finger = 0) { Tap(engine().screenWidth() * 0.25f, finger); }
    void TapRight(int finger = 0) { Tap(engine().screenWidth() * 0.75f, finger); }
    // Frames until `pred` holds (false when it did not within maxFrames).
    template <class Pred>
    bool FramesUntil(Pred pred, int maxFrames) {
        for (int i = 0; i < maxFrames; ++i) {
            if (pred()) return true;
            Frames(1);
        }
        return pred();
    }

    engine::Engine& engine() { return *engine_; }
    MainCamera& main() { return *scene_.mainCamera; }
    FishObject& fish() { return *scene_.fishObject; }
    Sound_Control& sound() { return *scene_.sound; }
    app::GameScene& scene() { return scene_; }
    // This test's app folder (app, app/files, app/preferences.db).
    const engine::AppFolders& folders() const { return folders_; }
    engine::PreferenceStore& prefs() { return engine_->preferences(); }

    std::uint64_t seed = 7;
    std::string language = "en";  // the system language code the engine reports

    // The services each launch builds the scene on: the desktop stand-ins, unless a test
    // hands in its own.
    virtual app::SceneServices Services(engine::Engine& engine);
    // Whether the scene is built as the window builds it, on a device that plays: only then
    // are the music's samples made (a headless scene's music is silent).
    virtual bool Audible() const { return false; }

private:
    void Launch();

    engine::AppFolders folders_;
    std::unique_ptr<engine::Engine> engine_;
    app::GameScene scene_;
};
