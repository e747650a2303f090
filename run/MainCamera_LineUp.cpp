// Goal distances, the two car models of a level or a championship line-up, the car
// change with its speed gauges, and the traffic speed that goes with a model.
#include "run/MainCamera.h"

#include "engine/ui/Image.h"
#include "pools/FishObject.h"
#include "run/GameCar.h"
#include "run/TextFormat.h"
#include "services/Sound_Control.h"

#include <array>
#include <limits>

namespace {
// Goal distance of each level. The short levels are part of the ladder.
constexpr std::array<int, rules::kLevelCount> kGoalDistance{
    1200, 1500, 1550, 1600, 1650, 1700, 1750, 1800, 1500, 1900,  // 0-9
    1950, 2000, 2030, 1700, 1800, 2120, 2150, 2180, 2210, 2000,  // 10-19
    2100, 2300, 2330, 2360, 2390, 2200, 1500, 2480, 2510, 2540,  // 20-29
    2570, 2600, 2630, 2660, 2690, 2720, 2750, 2780, 2810, 2840,  // 30-39
    2870, 1700, 2930, 2960, 2990, 3020, 2000, 2100, 3080, 3100,  // 40-49
    3120, 3140, 3160, 2500, 2500, 3220, 3240, 3260, 2700, 2700,  // 50-59
    3320, 3340, 3360, 3100, 3400, 3100, 2900, 3460, 3480, 3500,  // 60-69
    3520, 3540, 2700, 2700, 2900, 1500, 3300, 3660, 3680, 3700,  // 70-79
    3720, 3740, 3760, 3780, 3800, 3820, 3840, 3860, 3900,        // 80-88
};

int RatingOf(const std::vector<int>& ratings, int level) {
    const auto i = static_cast<size_t>(level);
    return i < ratings.size() ? ratings[i] : 0;
}

void SetGauge(engine::Image* progress, engine::Text* text, int rating) {
    if (progress) progress->fillAmount = static_cast<float>(rating) * 0.0142857f * 0.615f + 0.185f;
    runtext::SetF1(text, static_cast<float>(rating - rules::kMinSpeedRating) * 4.571459f + 60.0f);
}
}  // namespace

int MainCamera::Goal_Target_Z_Distance_Get() const {
    if (game_Level < 0 || game_Level > rules::kLastLevel) return std::numeric_limits<int>::max();
    return kGoalDistance[static_cast<size_t>(game_Level)];
}

int MainCamera::RandomGameCar_Level_Get(bool main) {
    if (game_Level <= rules::kLastLevel) {
        if (main) return game_Level;
        return game_Level == 0 ? 0 : game_Level - 1;
    }
    // Championship: never one of the two models just driven.
    do {
        RandomGameCar_TempLevel = gameRandom.Next(0, rules::kLevelCount);
    } while (RandomGameCar_TempLevel == drivingCar_Level || RandomGameCar_TempLevel == drivingCar_Level_Sub);
    return RandomGameCar_TempLevel;
}

void MainCamera::New_GameCar_Set(bool gameFirstCheck) {
    drivingCar_Level = RandomGameCar_Level_Get(true);
    drivingCar_Level_Sub = RandomGameCar_Level_Get(false);

    const int leftRating = RatingOf(CarSpeed_List, drivingCar_Level);
    const int rightRating = RatingOf(CarSpeed_List, drivingCar_Level_Sub);
    SetGauge(Speed_Progress_00, Speed_Text_00, leftRating);
    SetGauge(Speed_Progress_01, Speed_Text_01, rightRating);

    Sound_Control->CarSkidSound_Pitch_Set(static_cast<float>(leftRating), true);
    Sound_Control->CarSkidSound_Pitch_Set(static_cast<float>(rightRating), false);

    GameCar* left = FishObject->LevelCar_Get(drivingCar_Level, true, true);
    if (gameFirstCheck) {
        GameCar_00 = left;
        GameCar_01 = FishObject->LevelCar_Get(drivingCar_Level_Sub, true, false);
        return;
    }

    // Car change while driving: the new models take over where the old ones are.
    ReplaceCar(*GameCar_00, *left);
    GameCar_00 = left;
    // Taken after the old left car was hidden, so its instance can come back as the right car.
    GameCar* right = FishObject->LevelCar_Get(drivingCar_Level_Sub, true, false);
    ReplaceCar(*GameCar_01, *right);
    GameCar_01 = right;
}

void MainCamera::ReplaceCar(GameCar& oldCar, GameCar& newCar) {
    oldCar.ObjectSetActive(false);
    const engine::Transform& from = oldCar.transform();
    newCar.transform().SetPositionAndRotation(from.position(), from.rotation());
    newCar.ObjectSetActive(true);
}

float MainCamera::gameCarSpeedGet(int carLevel) const {
    return static_cast<float>(RatingOf(CarSpeed_List, carLevel) - rules::kMinSpeedRating) * -0.8f + 35.0f;
}
