// The run controller's frame: back key, touches, the car and traffic steps, the
// effects that follow the cars; the start tap; distance tracking with its goal and
// championship triggers.
#include "run/MainCamera.h"

#include "data/Data.h"
#include "engine/core/Engine.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Text.h"
#include "pools/FishObject.h"
#include "run/GameCar.h"
#include "services/Sound_Control.h"
#include "ui/UI_Control.h"

#include <algorithm>
#include <array>

namespace {
constexpr int kMaxTouchesRead = 5;
}

MainCamera::MainCamera()
    : CarSpeed_List(rules::kLevelCount, 0),
      gameRandom(engine::Engine::HasCurrent() ? engine::Engine::Current().NextSeed() : 1u) {}

std::span<const engine::Operation> MainCamera::Operations() const {
    static constexpr std::array ops{
        QM_OP(MainCamera, GameEnd_Set),
        QM_OP(MainCamera, GameStartPanel_OnClick),
        QM_OP(MainCamera, ViewSetting),
    };
    return ops;
}

void MainCamera::Start() {
    engine::Engine& engine = engine::Engine::Current();
    engine.targetFrameRate = 50;
    MousePosition_X_Center = static_cast<float>(engine.screenWidth() / 2);
}

void MainCamera::Update() {
    engine::Engine& engine = engine::Engine::Current();
    if (engine.platform() == engine::Platform::Android && engine.input().GetKeyDown(engine::Key::Escape) &&
        UI_Control)
        UI_Control->EscapeKeyDown();

    if (Data::GameOn) touchClick();

    updataTime = engine::Time::smoothDeltaTime();

    // Nothing drives until the first level set-up has taken its cars.
    if (!GameCar_00 || !GameCar_01) return;

    GameCar_PositionSet();
    RunningCar_PositionAndRemove_Set();
    GameCar_Before_RemoveCheck();
    // Most frames have no smoke or celebration on: those tests stay here, without a call.
    if (Smoke_Particle_Check_00) SmokeFollow(true);
    if (Smoke_Particle_Check_01) SmokeFollow(false);
    if (Success_Particle_Check) SuccessParticle_Follow();
}

void MainCamera::LateUpdate() { MainCamera_PositionSet(); }

void MainCamera::touchClick() {
    // Only a touch-down steers; the UI test below walks every widget, so it only runs in a
    // frame where one of the touches read began (a tap's lift, a frame later, skips it).
    const engine::Input& input = engine::Engine::Current().input();
    const int read = std::min(input.touchCount(), kMaxTouchesRead);
    bool began = false;
    for (int i = 0; i < read; ++i) began |= input.GetTouch(i).phase == engine::TouchPhase::Began;
    if (!began) return;
    if (engine::EventSystem::IsPointerOverGameObject(0) || engine::EventSystem::IsPointerOverGameObject(-1)) return;
    if (GameCarCrash_Bool || GameCarSuccess_Bool) return;
    touchCount = read;

    for (int i = 0; i < touchCount; ++i) {
        touch = input.GetTouch(i);
        if (touch.phase != engine::TouchPhase::Began) continue;
        MousePosition_X = touch.position.x;
        // Every touch-down toggles, so two fingers on one half cancel out in the lane.
        if (MousePosition_X < MousePosition_X_Center) {
            Smoke_Particle_00_Set(true);
            GameCarRight_00 = !GameCarRight_00;
        } else {
            Smoke_Particle_01_Set(true);
            GameCarRight_01 = !GameCarRight_01;
        }
    }
}

void MainCamera::GameStartPanel_OnClick() {
    Sound_Control->DriveSound_Play(true);
    Sound_Control->MusicSound_Play(false);
    Load_Line_Count = 0;  // the first piece after the tap is a cross piece
    if (GameStartWait_Bool) GameStartWait_Bool = false;
    RunningCar_Create_Ing_Set(true, false);
    // A continue resumes the count where the crashed run stopped.
    float start = GameCar_00->transform().position().z;
    if (reGame_Check) start -= static_cast<float>(running_Distance);
    running_Start_Z_Position = static_cast<int>(start);
    runningDistanceCheck_Enable = true;
}

bool MainCamera::RunGoing() const {
    if (GameStartWait_Bool) return false;
    return runningDistanceCheck_Enable || IsInvoking();
}

void MainCamera::RunningDistance_Check() {
    if (!runningDistanceCheck_Enable) return;

    running_Distance =
        static_cast<int>(GameCar_00->transform().position().z - static_cast<float>(running_Start_Z_Position));
    FishObject->GameCarCountUI_Set();

    if (championShip_Check && championShip_CarChange_Distance < running_Distance) {
        championShip_CarChange_Distance += championShip_CarChange_Distance_Gap;
        RunningCar_Create_Ing_Set(false, true);
        Success_Particle_Set(true);
    }

    if (running_Distance >= goal_Target_Z_Distance) {
        running_Distance = goal_Target_Z_Distance;
        runningDistanceCheck_Enable = false;
        Success_Set();
        if (FishObject->DistancePresent_Text) FishObject->DistancePresent_Text->SetText("100");
    }
}
