// Setting up a level (or a continue): run flags, title, road colour, cars, camera and
// the first stretch of road.
#include "run/MainCamera.h"

#include "engine/core/Engine.h"
#include "engine/render/Camera.h"
#include "engine/ui/Image.h"
#include "pools/FishObject.h"
#include "run/GameCar.h"
#include "run/GameCarCoin_Object.h"
#include "run/TextFormat.h"
#include "services/Sound_Control.h"

namespace {
constexpr float kStartZ = 1000.0f;
constexpr float kCarHeight = 0.6f;

void Show(engine::GameObject* object, bool active) {
    if (object) object->SetActive(active);
}
}  // namespace

void MainCamera::Load_First_Set(int _gameLevel, bool _reGame_Check) {
    CancelInvoke();  // a run end still pending from the last run
    // Insert_Load lays this many line pieces before the first cross piece: a draw of 3 gives three
    // lines, then a cross, after which Load_Line_Count_Set draws the next run.
    Load_Line_Count = engine::Engine::Current().random().Next(1, 9);
    GameStartWait_Bool = true;
    runningDistanceCheck_Enable = false;
    LevelTitle_Set(_gameLevel);
    if (GameCarCoin_Object) GameCarCoin_Object->SetActive_False();

    // Set before the goal, car and colour steps below, which read game_Level.
    game_Level = _gameLevel;
    championShip_Check = game_Level >= rules::kChampionshipLevel;
    if (DistancePersent_Image) DistancePersent_Image->gameObject().SetActive(!championShip_Check);
    reGame_Check = _reGame_Check;
    Show(ArrowObject, false);
    GameCarSpeed_Fix = 55.0f;

    // A continue keeps the distance, the goal, the change point, the coins and the colour.
    if (!_reGame_Check) {
        running_Distance = 0;
        goal_Target_Z_Distance = Goal_Target_Z_Distance_Get();
        // RunningDistance_Check moves this point on by one gap at each change, so a new run has to
        // start again from the first gap.
        if (championShip_Check) championShip_CarChange_Distance = championShip_CarChange_Distance_Gap;
        FishObject->GameCarCountUI_Set();
        getCoinValue_Total = 0;
        runtext::SetInt(GetCoinValue_Total_Text, getCoinValue_Total);
        BlockMaterialColor_Set();
    }

    Show(GetCoinValue_Object, false);
    for (GameCar* car : FishObject->Level_GameCar_List) car->ObjectSetActive(false);
    // LoadObject_Get looks for a free piece by its active state, so the pools are hidden before
    // new road is laid.
    for (engine::GameObject* piece : Load_Cross_List) piece->SetActive(false);
    for (engine::GameObject* piece : Load_Line_List) piece->SetActive(false);
    FishObject->RunningCar_Reset();
    RunningCar_Create_Ing = false;

    // With true the models are only assigned and no old car is read, so this also works on the
    // first set-up, when there are none yet. The placing and camera steps below need both cars
    // from here.
    New_GameCar_Set(true);
    Sound_Control->DriveSound_Play(false);

    GameCarSuccess_Bool = false;
    NewCarWaiting_Bool = false;
    GameCarCrash_Bool = false;
    GameCarCrash_00_Bool = false;
    GameCarCrash_01_Bool = false;

    // Both cars start in the two middle lanes.
    GameCarRight_00 = true;
    // The position is kept as well because the traffic step takes the rear car's z from
    // GameCarPosition_00 and GameCarPosition_01.
    GameCarPosition_00 = PlaceStartCar(*GameCar_00, GameCarRight_X_00);
    GameCarRight_01 = false;
    GameCarPosition_01 = PlaceStartCar(*GameCar_01, GameCarLeft_X_01);

    if (mainCamera) {
        const glm::vec3 left = GameCar_00->transform().position();
        const glm::vec3 right = GameCar_01->transform().position();
        // With both cars at height 0.6 and z 1000, the camera sits at height 25.6 and z 990,
        // midway between them in x.
        mainCamera_PositionTarget = glm::vec3((left.x + right.x) * 0.5f, left.y + 25.0f, left.z - 10.0f);
        mainCamera->transform().SetPositionAndRotation(mainCamera_PositionTarget, mainCamrea_Rotation_drive);
    }

    // The old pieces are hidden already; lay eleven fresh ones from z = 1000.
    load_NowPosition = glm::vec3(0.0f, 0.0f, kStartZ - loadGapDistance);
    Load_Create_Index = 0;
    for (int i = 0; i < kLoadSlotCount; ++i) {
        // Emptying the slot first keeps Insert_Load from hiding its old piece, which this loop may
        // already have laid again elsewhere. Insert_Load also advances the index, so each pass
        // clears the next slot.
        LoadActive_List[static_cast<size_t>(Load_Create_Index)] = nullptr;
        Insert_Load();
    }
}

glm::vec3 MainCamera::PlaceStartCar(GameCar& car, float x) {
    const glm::vec3 position(x, kCarHeight, kStartZ);
    car.transform().SetPositionAndRotation(position, gameCarRotation_Zero);
    return position;
}

void MainCamera::LevelTitle_Set(int _gameLevel) {
    if (_gameLevel > rules::kLastLevel) {
        Show(LevelTitle_Object, false);
        Show(ChampionshipTitle_Object, true);
        return;
    }
    Show(ChampionshipTitle_Object, false);
    const auto digit = [this](int d) {
        const auto i = static_cast<size_t>(d);
        return i < NumSprite_List.size() ? NumSprite_List[i] : nullptr;
    };
    // Level 47 takes digits 4 and 7; level 5 takes 0 and 5, so the leading zero is kept.
    if (LevelTitle_00_Image) LevelTitle_00_Image->sprite = digit(_gameLevel / 10);
    if (LevelTitle_0_Image) LevelTitle_0_Image->sprite = digit(_gameLevel % 10);
    Show(LevelTitle_Object, true);
}

void MainCamera::BlockMaterialColor_Set() {
    if (!BlockMaterial || Block_MaterialColor_List.empty()) return;
    const int count = static_cast<int>(Block_MaterialColor_List.size());
    // With 5 colours, level 12 takes index 2; a championship run draws one at random.
    const int index = game_Level < rules::kChampionshipLevel ? game_Level % count : gameRandom.Next(0, count);
    BlockMaterial->color = Block_MaterialColor_List[static_cast<size_t>(index)];
}
