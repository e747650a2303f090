#pragma once
// Staging shared by the frame, motion, camera, road and run-coin tests: the distance
// the next frame reads, the start panel's tap, a crashed run brought to its end, and
// comparisons of rotations.
#include "engine/core/MathUtil.h"
#include "engine/ui/Button.h"
#include "tests/game/RunScenario.h"
#include "ui/UI_Control.h"

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <cmath>

class RunStaging : public RunScenario {
protected:
    // The next distance check measures the left car where it stands now; shifting the
    // start point makes it read exactly `distance`.
    void DistanceNextFrame(int distance) {
        MainCamera::running_Start_Z_Position = static_cast<int>(std::floor(PlayerPosition(true).z)) - distance;
    }

    engine::GameObject& StartPanel() { return *scene().ui->GameStartPanel; }

    // The tap-to-drive panel's button, as the go button leaves it shown.
    void ClickStartPanel() {
        StartPanel().SetActive(true);
        StartPanel().GetComponent<engine::Button>()->Click();
    }

    // A level driven to `distance`, the left car crashed there, and the run's end reached.
    // Callers wrap it in ASSERT_NO_FATAL_FAILURE.
    void CrashedRunAt(int level, int distance) {
        StartLevel(level);
        Frames(3);
        DistanceNextFrame(distance);
        Frames(1);
        ASSERT_EQ(MainCamera::running_Distance, distance);
        CrashCar(true);
        ASSERT_TRUE(main().GameCarCrash_Bool);
        ASSERT_GE(TimeOfEnd(FramesIn(6.0f)), 0.0);
    }

    // Same orientation (q and -q are one rotation).
    static ::testing::AssertionResult SameRotation(const glm::quat& a, const glm::quat& b, float tol = 1e-6f) {
        const float d = std::abs(glm::dot(glm::normalize(a), glm::normalize(b)));
        if (d > 1.0f - tol) return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << "rotations differ: yaw " << engine::YawDegrees(a) << " vs "
                                             << engine::YawDegrees(b) << ", pitch " << engine::PitchDegrees(a)
                                             << " vs " << engine::PitchDegrees(b);
    }
};
