/*
 * Runs the whole game inside a test process, with a new engine and scene for each test. SetUp
 * clears and makes the test's folder, then Launch resets the static game fields, builds the engine
 * on that folder and builds the scene on the engine. Relaunch repeats only the Launch part, so
 * what the preference database holds carries over. Nothing starts or moves until a test calls
 * StartUp, StartLevel or Frames.
 */
#include "tests/support/SceneFixture.h"

#include "app/session/DesktopServices.h"
#include "data/Data.h"
#include "engine/prefs/SqlitePreferenceStore.h"
#include "run/MainCamera.h"
#include "ui/Game_Continue_Menu.h"
#include "ui/UI_Control.h"
#include "ui/localization/Localizing.h"

#include <unistd.h>

#include <filesystem>
#include <string>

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
    Data::dataSaveCheck = false;
    Data::MusicOn = 1;
    Data::SoundOn = 1;
    Data::AD_ViewRemove = 0;
    Data::orthographicSize = 5.5f;
    Data::fishLevel = 0;
    Data::eggToFishLevel_Down = 0;
    Data::eggToFishLevel_Up = 0;
    Data::fishCountNow = 0;
    Data::fishcountLimit = 6;
    Data::eggCountNow = 3;
    Data::eggcountLimit = 6;
    Data::eggTimeGap = 6.0f;
    Data::fishCoinCreateTime = 6.0f;
    Data::AutoCreateTime = 25.0f;
    Data::OneAuto_Count = 0;
    Data::ChampionCar_Distance = 0;
    Data::Unsaved_ChampionCar_Distance = 0;
    Data::GooglePlayURL.clear();
    Data::GooglePlayMarketURL.clear();
    Data::saveImgFilePath.clear();
    Data::screenShotFile.clear();
    Data::dataFile.clear();
    Data::LoadedCheck = false;
    Data::FinishSavedCheck = false;
    Localizing::GameLanguage = engine::SystemLanguage::English;
    Localizing::saveIngText.clear();
    Localizing::loadIngText.clear();
}

// Needs a running test, since current_test_info() is null outside one. The process id keeps test
// processes that run side by side out of each other's folders.
std::filesystem::path TestAppFolder() {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name = std::string("quillmere_scene_") + info->test_suite_name() + "_" + info->name() + "_" +
                       std::to_string(::getpid());
    // Parameterised and typed tests have names such as "Suite/0"; left in, the slash would make a
    // nested folder.
    for (char& c : name)
        if (c == '/') c = '_';
    return std::filesystem::temp_directory_path() / name;
}
}  // namespace

void SceneFixture::SetUp() {
    folders_ = engine::ResolveAppFolders(TestAppFolder());
    // A run that ended without TearDown may have left a folder under the same name and process id.
    std::filesystem::remove_all(folders_.app);
    folders_.EnsureCreated();
    Launch();
}

void SceneFixture::Launch() {
    // The reset comes before the scene is built, so building already sees the defaults.
    ResetClassWideState();
    engine::EngineConfig config;
    config.seed = seed;
    config.preferences = std::make_shared<engine::SqlitePreferenceStore>(folders_.preferences);
    config.persistentDataPath = folders_.persistentData;
    config.language = language;  // the machine's own language must not change what tests see
    engine_ = std::make_unique<engine::Engine>(config);
    scene_ = app::BuildGameScene(*engine_, app::SharedContent(), Services(*engine_), Audible());
}

app::SceneServices SceneFixture::Services(engine::Engine& engine) { return app::DesktopSceneServices(engine); }

void SceneFixture::Relaunch() {
    // The scene was built on the engine, so it goes first. The same order holds in TearDown.
    scene_ = {};
    engine_.reset();
    Launch();
}

void SceneFixture::TearDown() {
    scene_ = {};
    engine_.reset();
    // With an error code, a folder that cannot be removed does not throw out of TearDown.
    std::error_code ec;
    std::filesystem::remove_all(folders_.app, ec);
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
