// The two traffic streams: slots 15.75 apart filled ahead of the rear car, runs of
// cars alternating with gaps and switching lanes after each gap; every car moves with
// its stream and leaves the road once it falls behind or runs far ahead.
#include "run/MainCamera.h"

#include "pools/FishObject.h"
#include "run/GameCar.h"
#include "services/Sound_Control.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>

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

    ::FishObject& pools = *FishObject;
    const int slots = std::min(RunningCar_Array_Count, static_cast<int>(pools.RunningCar_Array.size()));
    char* const active = pools.RunningCar_Active_Array.data();
    const char* const stream00Of = pools.RunningCar_00_Check_Array.data();
    engine::Transform* const* const transforms = pools.runningCarTransforms.data();
    // Worked on in locals: the writes to the cars could otherwise alias these fields, so each
    // would be stored and read back per car. The fields keep the last car's values.
    const float backZ = Back_GameCar_Z;
    const float move00 = RunningCar_00_MoveValue, move01 = RunningCar_01_MoveValue;
    const bool escaping = RunningCar_Fast_Far;
    // Picked by the car's stream flag (0 or 1) without a branch: the streams interleave
    // along the slots, so a branch on the flag would be mispredicted about every other car.
    const float stepOf[2] = {move01, move00};
    bool moved = false;
    // The last car's place before and after its move, kept as floats: as glm::vec3 locals the
    // compiler copied them through the stack with wider reads than its writes, each of which
    // waited for those writes.
    float lastX = 0.0f, lastY = 0.0f, lastZ = 0.0f, lastNextZ = 0.0f;
    float gap = 0.0f;
    const auto move = [&](int i) {
        const bool stream00 = stream00Of[i] != 0;
        engine::Transform& carTransform = *transforms[i];
        // The pool's cars are roots; their place is read a float at a time (see above).
        float x, y, z;
        if (!carTransform.parent()) [[likely]] {
            const glm::vec3& at = carTransform.localPosition();
            x = at.x;
            y = at.y;
            z = at.z;
        } else {
            const glm::vec3 at = carTransform.position();
            x = at.x;
            y = at.y;
            z = at.z;
        }

        float nextZ = z;
        const float step = stepOf[stream00];
        if (!escaping) {
            nextZ += step;
        } else {
            // Escaping: only the cars ahead of their player car drive away.
            const float playerZ = (stream00 ? GameCar_00 : GameCar_01)->transform().position().z;
            if (z > playerZ) nextZ += step;
        }
        carTransform.SetPosition(glm::vec3(x, kTrafficHeight, nextZ));
        lastX = x;
        lastY = y;
        lastZ = z;
        lastNextZ = nextZ;
        moved = true;

        gap = nextZ - backZ;
        if (gap < kRemoveBehind || gap > kRemoveAhead) {
            active[i] = false;
            pools.RunningCar_Array[static_cast<size_t>(i)]->ObjectSetActive(false);
        }
    };
    // Most slots stand empty: the flags are read eight at a time (each is 0 or 1), in order.
    static_assert(std::endian::native == std::endian::little, "the first flag is the lowest byte");
    int i = 0;
    for (; i + 8 <= slots; i += 8) {
        std::uint64_t flags;
        std::memcpy(&flags, active + i, sizeof flags);
        for (; flags; flags &= flags - 1) move(i + std::countr_zero(flags) / 8);
    }
    for (; i < slots; ++i)
        if (active[i]) move(i);
    if (moved) {
        RunningCarPosition = glm::vec3(lastX, lastY, lastZ);
        RunningCar_Position = glm::vec3(lastX, kTrafficHeight, lastNextZ);
        RunningCar_GameCar_Gap = gap;
    }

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
