#include "app/session/AutoplayBot.h"

#include "engine/core/Engine.h"
#include "pools/FishObject.h"
#include "run/GameCar.h"
#include "run/MainCamera.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace app {

namespace {
constexpr float kBesideMargin = 9.0f;    // z distance within which a car counts as alongside
constexpr float kLaneTolerance = 1.6f;   // x distance that puts a traffic car in a lane
constexpr int kTapCooldownFrames = 6;
}  // namespace

bool AutoplayBot::WantsChange(bool leftCar) const {
    const glm::vec3 pos = leftCar ? main_.GameCarPosition_00 : main_.GameCarPosition_01;
    const bool wantRight = leftCar ? main_.GameCarRight_00 : main_.GameCarRight_01;
    const float laneX[2] = {leftCar ? main_.GameCarLeft_X_00 : main_.GameCarLeft_X_01,
                            leftCar ? main_.GameCarRight_X_00 : main_.GameCarRight_X_01};
    const float streamSpeed = leftCar ? main_.GameCarSpeed_00 : main_.GameCarSpeed_01;
    const float closing = std::max(10.0f, main_.GameCarSpeed_Fix - streamSpeed);

    float gap[2] = {std::numeric_limits<float>::max(), std::numeric_limits<float>::max()};
    bool beside[2] = {false, false};
    const size_t n = fish_.RunningCar_Array.size();
    for (size_t i = 0; i < n; ++i) {
        if (!fish_.RunningCar_Active_Array[i] || fish_.RunningCar_00_Check_Array[i] != leftCar) continue;
        const glm::vec3 t = fish_.RunningCar_Array[i]->transform().position();
        for (int lane = 0; lane < 2; ++lane) {
            if (std::fabs(t.x - laneX[lane]) > kLaneTolerance) continue;
            const float dz = t.z - pos.z;
            if (std::fabs(dz) < kBesideMargin) beside[lane] = true;
            if (dz > -2.0f) gap[lane] = std::min(gap[lane], dz);
        }
    }
    const int cur = wantRight ? 1 : 0;
    const int other = 1 - cur;
    const float danger = closing * 0.75f + 10.0f;
    return gap[cur] < danger && !beside[other] && gap[other] > gap[cur] + 4.0f;
}

void AutoplayBot::Decide() {
    if (MainCamera::GameStartWait_Bool || MainCamera::GameCarSuccess_Bool || main_.GameCarCrash_Bool) return;
    const std::int64_t next = engine_.frameCount();  // the frame about to run
    const float w = static_cast<float>(engine_.screenWidth());
    const float h = static_cast<float>(engine_.screenHeight());
    for (int side = 0; side < 2; ++side) {
        if (next - lastTap_[side] < kTapCooldownFrames) continue;
        if (!WantsChange(side == 0)) continue;
        engine_.script().ScheduleTap(next, glm::vec2(side == 0 ? w * 0.25f : w * 0.75f, h * 0.55f), side);
        lastTap_[side] = next;
    }
}

}  // namespace app
