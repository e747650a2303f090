#pragma once
// A championship run in full traffic, driven by the autoplay bot and restarted after each
// crash, on the scene as the game builds it: what a steady-state frame looks like, for the
// allocation test and the frame bench alike.
#include "app/scene/GameScene.h"
#include "app/session/AutoplayBot.h"
#include "app/session/DesktopServices.h"
#include "data/Data.h"
#include "engine/core/Engine.h"
#include "pools/FishObject.h"
#include "run/GameCar.h"
#include "run/MainCamera.h"

namespace test_support {

struct ChampionshipRun {
    static constexpr int kChampionshipLevel = 89;

    engine::Engine engine{[] {
        engine::EngineConfig c;
        c.seed = 3;
        return c;
    }()};
    app::GameScene scene = app::BuildGameScene(engine, app::SharedContent(), app::DesktopSceneServices(engine));
    app::AutoplayBot bot{engine, *scene.mainCamera, *scene.fishObject};

    ChampionshipRun() {
        engine.RunPendingStarts();
        Data::GameOn = true;
        Restart();
    }
    // A new run, stepped past its approach so that traffic drives at full speed.
    void Restart() {
        app::GoAndStart(scene, kChampionshipLevel);
        for (int i = 0; i < 400; ++i) Frame();
    }
    void Frame() {
        bot.Decide();
        engine.Step();
    }
    bool Ended() const { return scene.mainCamera->GameCarCrash_Bool; }
};

}  // namespace test_support
