#include "tests/support/SceneFixture.h"

#include "data/Data.h"
#include "run/MainCamera.h"
#include "ui/Game_Continue_Menu.h"
#include "ui/UI_Control.h"

namespace {
// Class-wide game state outlives a scene; every test starts from the defaults.
void ResetClassWideState() {
    MainCamera::game_Level = 0;
    MainCamera::reGame_Check = false;
    MainCamera::GameStartWait_Bool = false;
    MainCamera::GameCarSuccess_Bool = false;
    MainCamera::goal_Target_Z_Distance = 0;
    MainCamera::running_Distance = 0;
    MainCamera::running_Start_Z_Position = 0;
    MainCamera::getCoinValue_Total = 0;
    Data::GameOn = false;
    Data::MusicOn = 1;
    Data::SoundOn = 1;
    Data::AD_ViewRemove = 0;
    Data::orthographicSize = 5.5f;
}
}  // namespace

void SceneFixture::SetUp() {
    ResetClassWideState();
    engine::EngineConfig config;
    config.seed = seed;
    engine_ = std::make_unique<engine::Engine>(config);
    scene_ = app::BuildGameScene(*engine_, app::SharedContent());
}

void SceneFixture::TearDown() {
    scene_ = {};
    engine_.reset();
}

void SceneFixture::StartUp() { engine_->RunPendingStarts(); }

void SceneFixture::StartLevel(int level, bool reGame) {
    Data::GameOn = true;
    app::GoAndStart(scene_, level, reGame);
}

void SceneFixture::Frames(int n) {
    for (int i = 0; i < n; ++i) engine_->Step();
}

void SceneFixture::Tap(float x, int finger) {
    engine_->script().ScheduleTap(engine_->frameCount(), glm::vec2(x, engine_->screenHeight() * 0.5f), finger);
}
