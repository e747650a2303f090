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

// A car's move along its stream: `move` added to its z unless it escapes (`fastFar`) and is
// not ahead of its player car. Returns the new z.
[[gnu::always_inline]] inline float MovedZ(float z, float move, bool fastFar, const engine::Transform* player) {
    if (!fastFar) return z + move;
    // Escaping: only the cars ahead of their player car drive away.
    return z > player->position().z ? z + move : z;
}

// The same for a parented car, through its world pose; out of line, so that the loop's
// roots are read and written a float at a time (a vector returned here would be packed into
// registers and taken apart again for every car).
[[gnu::noinline, gnu::cold]] float MoveParented(engine::Transform& t, float move, bool fastFar,
                                                const engine::Transform* player) {
    const glm::vec3 p = t.position();
    const float z = MovedZ(p.z, move, fastFar, player);
    t.SetPosition(glm::vec3(p.x, kTrafficHeight, z));
    return z;
}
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
    // The loop works on locals and calls nothing for a root car: every store through a car's
    // transform could alias this object's fields, which would then be read again for each car.
    // The fields the loop leaves behind (the last car's) are written once after it.
    ::FishObject& pools = *FishObject;
    std::vector<int>& slots = pools.runningCarSlots;
    GameCar* const* const cars = pools.RunningCar_Array.data();
    const char* const active = pools.RunningCar_Active_Array.data();
    const char* const inStream00 = pools.RunningCar_00_Check_Array.data();
    float move00 = RunningCar_00_MoveValue, move01 = RunningCar_01_MoveValue;
    float backZ = Back_GameCar_Z;
    const bool fastFar = RunningCar_Fast_Far;
    const engine::Transform* const player00 = fastFar ? &GameCar_00->transform() : nullptr;
    const engine::Transform* const player01 = fastFar ? &GameCar_01->transform() : nullptr;
    int* const slot0 = slots.data();
    const size_t count = slots.size();
    size_t kept = 0;
    // The fields left behind are the last moved car's: the last one in use, as no other car's
    // move changes its position, read before the loop; the loop carries only its new z (whole
    // vectors carried round it would be packed and unpacked for every car).
    size_t last = count;
    while (last > 0 && !active[static_cast<size_t>(slot0[last - 1])]) --last;
    if (last > 0) RunningCarPosition = cars[static_cast<size_t>(slot0[last - 1])]->transform().position();
    float lastNewZ = 0.0f;
    // Twice over, so that neither loop asks in every car whether the cars escape.
    const auto moveAll = [&]<bool kFastFar>() {
        for (size_t n = 0; n < count; ++n) {
            const int slot = slot0[n];
            const auto i = static_cast<size_t>(slot);
            if (!active[i]) continue;
            engine::Transform& t = cars[i]->transform();
            const bool stream00 = inStream00[i];
            const float move = stream00 ? move00 : move01;
            const engine::Transform* const player = stream00 ? player00 : player01;
            float z;
            // Traffic cars are roots, whose local pose is their world pose.
            if (!t.parent()) [[likely]] {
                const float x = t.localPosition().x;
                z = MovedZ(t.localPosition().z, move, kFastFar, player);
                t.SetLocalPosition(glm::vec3(x, kTrafficHeight, z));
            } else {
                z = MoveParented(t, move, kFastFar, player);
            }

            const float gap = z - backZ;
            lastNewZ = z;
            if (gap < kRemoveBehind || gap > kRemoveAhead) [[unlikely]] {
                pools.RunningCar_Active_Array[i] = false;
                cars[i]->ObjectSetActive(false);
                // Read again rather than kept across the call.
                move00 = RunningCar_00_MoveValue;
                move01 = RunningCar_01_MoveValue;
                backZ = Back_GameCar_Z;
                continue;
            }
            slot0[kept++] = slot;
        }
    };
    if (fastFar)
        moveAll.template operator()<true>();
    else
        moveAll.template operator()<false>();
    if (last > 0) {
        RunningCar_Position = glm::vec3(RunningCarPosition.x, kTrafficHeight, lastNewZ);
        RunningCar_GameCar_Gap = lastNewZ - backZ;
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
