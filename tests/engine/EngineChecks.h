#pragma once
// Small helpers the engine tests share: vector comparison and running frames.
#include "engine/core/Engine.h"

#include <glm/glm.hpp>
#include <gtest/gtest.h>

namespace enginetest {

inline void ExpectVec(const glm::vec3& actual, const glm::vec3& expected, float tol = 1e-4f) {
    EXPECT_NEAR(actual.x, expected.x, tol) << "x";
    EXPECT_NEAR(actual.y, expected.y, tol) << "y";
    EXPECT_NEAR(actual.z, expected.z, tol) << "z";
}

// Runs whole headless frames for about `s` seconds; returns the time they took.
inline float RunSeconds(engine::Engine& e, float s) {
    const int frames = static_cast<int>(s / engine::Engine::kFixedDeltaTime + 0.5f);
    for (int i = 0; i < frames; ++i) e.Step();
    return static_cast<float>(frames) * engine::Engine::kFixedDeltaTime;
}

}  // namespace enginetest
