// The two traffic streams: slots 15.75 apart filled ahead of the rear car, runs of
// cars alternating with gaps and switching lanes after each gap; every car moves with
// its stream and leaves the road once it falls behind or runs far ahead.
#include "run/MainCamera.h"

#include "pools/FishObject.h"
#include "run/GameCar.h"
#include "services/Sound_Control.h"

#include <algorithm>
#include <cstddef>
#include <vector>

namespace {
constexpr float kApproachSpeed = 7.0f;
constexpr float kEscapeSpeed = 79.0f;
constexpr float kChampionshipEscapeSpeed = 125.0f;
constexpr float kRemoveBehind = -31.5f;
constexpr float kRemoveAhead = 315.0f;
constexpr float kApproachEnd = 50.0f;
constexpr float kTrafficHeight = 0.6f;
}  // namespace

void MainCamera::RunningCar_Create_Ing_Set(bool ing, bool fast_far) {
    if (!ing) {
        RunningCar_Create_Ing = false;
        if (fast_far) {
            Sound_Control->AcceleratorSound_Play();
            RunningCar_Fast_Far = true;
            const float speed = championShip_Check ? kChampionshipEscapeSpeed : kEscapeSpeed;
            GameCarSpeed_00 = GameCarSpeed_01 = speed;
            GameCarSpeed_Now_00 = GameCarSpeed_Now_01 = speed;
        }
        return;
    }

    FishObject->RunningCar_Reset();
    RunningCar_Create_Ing = true;
    RunningCar_Fast_Far = false;
    RunningCar_Closing_Ing = true;
    GameCarSpeed_00 = GameCarSpeed_01 = kApproachSpeed;
    GameCarSpeed_Now_00 = GameCarSpeed_Now_01 = kApproachSpeed;

    RunningCar_Closing_Z_Value = GameCar_00->transform().position().z + RunningCar_Create_Z_Distance_From_GameCar;
    RunningCar_Target_Z_Value_00 = RunningCar_Closing_Z_Value;
    RunningCar_Target_Z_Value_01 = GameCar_01->transform().position().z + RunningCar_Create_Z_Distance_From_GameCar;

    // Both streams open with a run of cars; the lane flags carry over from the last run.
    RunningCar_Ing_00 = true;
    RunningCar_Ing_01 = true;
    RunningCar_Count_00 = gameRandom.Next(2, 5);
    RunningCar_Count_01 = gameRandom.Next(2, 5);
}

void MainCamera::RunningCar_PositionAndRemove_Set() {
    Back_GameCar_Z = std::min(GameCarPosition_00.z, GameCarPosition_01.z);
    RunningCar_00_MoveValue = GameCarSpeed_00 * updataTime;
    RunningCar_01_MoveValue = GameCarSpeed_01 * updataTime;

    // Each car in use, in slot order; the slots freed here or since they were taken leave the list.
    ::FishObject& pools = *FishObject;
    std::vector<int>& slots = pools.runningCarSlots;
    size_t kept = 0;
    for (const int slot : slots) {
        const auto i = static_cast<size_t>(slot);
        if (!pools.RunningCar_Active_Array[i]) continue;
        GameCar& car = *pools.RunningCar_Array[i];
        const bool stream00 = pools.RunningCar_00_Check_Array[i];
        RunningCarPosition = car.transform().position();

        float z = RunningCarPosition.z;
        const float move = stream00 ? RunningCar_00_MoveValue : RunningCar_01_MoveValue;
        if (!RunningCar_Fast_Far) {
            z += move;
        } else {
            // Escaping: only the cars ahead of their player car drive away.
            const GameCar& player = stream00 ? *GameCar_00 : *GameCar_01;
            if (RunningCarPosition.z > player.transform().position().z) z += move;
        }
        RunningCar_Position = glm::vec3(RunningCarPosition.x, kTrafficHeight, z);
        car.transform().SetPosition(RunningCar_Position);

        RunningCar_GameCar_Gap = z - Back_GameCar_Z;
        if (RunningCar_GameCar_Gap < kRemoveBehind || RunningCar_GameCar_Gap > kRemoveAhead) {
            pools.RunningCar_Active_Array[i] = false;
            car.ObjectSetActive(false);
            continue;
        }
        slots[kept++] = slot;
    }
    slots.resize(kept);

    if (!RunningCar_Create_Ing) return;

    RunningCar_Target_Z_Value_00 += RunningCar_00_MoveValue;
    RunningCar_Target_Z_Value_01 += RunningCar_01_MoveValue;

    if (RunningCar_Target_Z_Value_00 - Back_GameCar_Z < RunningCar_Create_Z_Distance_From_GameCar) {
        RunningCar_Target_Z_Value_00 += RunningCar_Z_Gap;
        if (RunningCar_Ing_00) RunningCar_Each_Create(RunningCar_Target_Z_Value_00, true, RunningCar_Left_00);
        RunningCar_Count_Set_00();
    }
    if (RunningCar_Target_Z_Value_01 - Back_GameCar_Z < RunningCar_Create_Z_Distance_From_GameCar) {
        RunningCar_Target_Z_Value_01 += RunningCar_Z_Gap;
        if (RunningCar_Ing_01) RunningCar_Each_Create(RunningCar_Target_Z_Value_01, false, RunningCar_Left_01);
        RunningCar_Count_Set_01();
    }

    if (RunningCar_Closing_Ing) {
        RunningCar_Closing_Z_Value += RunningCar_00_MoveValue;
        if (RunningCar_Closing_Z_Value - Back_GameCar_Z < kApproachEnd) {
            GameCarSpeed_00 = gameCarSpeedGet(drivingCar_Level);
            GameCarSpeed_01 = gameCarSpeedGet(drivingCar_Level_Sub);
            RunningCar_Closing_Ing = false;
        }
    }
}

void MainCamera::RunningCar_Each_Create(float Z_Value, bool Car_00, bool LeftSide) {
    const float z = Z_Value + static_cast<float>(gameRandom.Next(0, 1000)) * 0.01f - 5.0f;
    float x;
    if (Car_00)
        x = LeftSide ? GameCarLeft_X_00 : GameCarRight_X_00;
    else
        x = LeftSide ? GameCarLeft_X_01 : GameCarRight_X_01;
    if (GameCar* car = RunningCar_Get(Car_00)) car->transform().SetPosition(glm::vec3(x, 0.0f, z));
}

GameCar* MainCamera::RunningCar_Get(bool Car_00) {
    randomParkedCar_Level = gameRandom.Next(0, RunningCar_Array_Count);
    return FishObject->RunningCar_Get(randomParkedCar_Level, Car_00);
}

void MainCamera::StreamCount_Set(int& count, bool& ing, bool& left, int gapEnd, int carsEnd) {
    --count;
    if (count > 0) return;
    ing = !ing;
    if (!ing) {
        count = gameRandom.Next(1, gapEnd);
    } else {
        count = gameRandom.Next(1, carsEnd);
        left = !left;  // after a gap the cars use the other lane
    }
}

// The left car meets dense traffic with single gaps; the right car longer runs and gaps.
void MainCamera::RunningCar_Count_Set_00() {
    StreamCount_Set(RunningCar_Count_00, RunningCar_Ing_00, RunningCar_Left_00, 2, 3);
}

void MainCamera::RunningCar_Count_Set_01() {
    StreamCount_Set(RunningCar_Count_01, RunningCar_Ing_01, RunningCar_Left_01, 4, 5);
}
