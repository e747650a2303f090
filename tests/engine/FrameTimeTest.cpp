// Uneven frame times: how many fixed physics steps each frame catches up on, and the
// smoothed frame time, on a headless backend that plays a list of frame times.
#include "engine/core/Engine.h"
#include "engine/headless/HeadlessBackend.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <ostream>
#include <string>
#include <vector>

using namespace engine;

namespace {

struct CatchUpCase {
    const char* name;
    std::vector<float> frameTimes;
    // Physics steps of the frames that follow each scripted frame (a frame steps for the
    // time of the one before it; the very first frame for 0.02 s).
    std::vector<int> steps;
};

void PrintTo(const CatchUpCase& c, std::ostream* os) { *os << c.name; }

class PhysicsCatchUp : public ::testing::TestWithParam<CatchUpCase> {};

}  // namespace

TEST_P(PhysicsCatchUp, StepsOfTwentyMillisecondsFollowTheFrameTimeUpToEightAFrame) {
    const CatchUpCase& c = GetParam();
    Engine e({.seed = 5});
    HeadlessBackend clock(c.frameTimes);
    e.SetBackend(&clock);
    // A weightless body gliding at 5 m/s moves 0.1 m per step.
    GameObject& box = e.CreateObject("Glider");
    box.AddComponent<BoxCollider>();
    Rigidbody& body = box.AddComponent<Rigidbody>();
    body.useGravity = false;
    body.SetVelocity({5, 0, 0});
    e.Step();  // the first frame: one step for the initial 0.02 s

    std::vector<int> steps;
    for (size_t i = 0; i < c.steps.size(); ++i) {
        const float before = box.transform().position().x;
        e.Step();
        steps.push_back(static_cast<int>(std::lround((box.transform().position().x - before) / 0.1f)));
    }
    EXPECT_EQ(steps, c.steps);
}

INSTANTIATE_TEST_SUITE_P(
    FrameTime, PhysicsCatchUp,
    ::testing::Values(CatchUpCase{"Steady", {0.02f}, {1, 1, 1}}, CatchUpCase{"HalfRate", {0.04f}, {2, 2, 2}},
                      CatchUpCase{"DoubleRate", {0.01f}, {0, 1, 0, 1}},
                      CatchUpCase{"SixtyHertzCarriesTheRemainder", {0.016f}, {0, 1, 1, 1, 1, 0, 1}},
                      CatchUpCase{"OneAndAHalfSteps", {0.03f}, {1, 2, 1, 2}},
                      CatchUpCase{"Paused", {0.0f}, {0, 0, 0}},
                      CatchUpCase{"EightStepsFit", {0.16f}, {8, 8}},
                      // Past eight the rest is dropped, not carried: no spiral of ever longer frames.
                      CatchUpCase{"CappedAtEight", {0.17f}, {8, 8, 8}},
                      CatchUpCase{"SpikeThenSteady", {0.5f, 0.02f}, {8, 1, 1}},
                      CatchUpCase{"ListRunsInTurn", {0.04f, 0.06f, 0.0f, 0.02f}, {2, 3, 0, 1, 1}}),
    [](const auto& info) { return std::string(info.param.name); });

namespace {

struct SmoothCase {
    const char* name;
    std::vector<float> frameTimes;
    std::vector<float> smoothed;  // after each frame, worked out by hand
};

void PrintTo(const SmoothCase& c, std::ostream* os) { *os << c.name; }

class SmoothedFrameTime : public ::testing::TestWithParam<SmoothCase> {};

}  // namespace

TEST_P(SmoothedFrameTime, MovesAFifthOfTheWayToEachNewFrameTime) {
    const SmoothCase& c = GetParam();
    Engine e({.seed = 5});
    HeadlessBackend clock(c.frameTimes);
    e.SetBackend(&clock);
    double elapsed = 0.0;
    for (size_t i = 0; i < c.smoothed.size(); ++i) {
        e.Step();
        const float frame = c.frameTimes[std::min(i, c.frameTimes.size() - 1)];
        elapsed += frame;
        EXPECT_FLOAT_EQ(e.deltaTime(), frame) << "frame " << i;
        EXPECT_NEAR(e.smoothDeltaTime(), c.smoothed[i], 1e-6f) << "frame " << i;
    }
    EXPECT_NEAR(e.time(), elapsed, 1e-6);
}

INSTANTIATE_TEST_SUITE_P(FrameTime, SmoothedFrameTime,
                         ::testing::Values(SmoothCase{"Steady", {0.02f}, {0.02f, 0.02f, 0.02f}},
                                           SmoothCase{"SlowerDevice", {0.04f}, {0.024f, 0.0272f, 0.02976f}},
                                           SmoothCase{"OneSpike", {0.02f, 0.12f, 0.02f}, {0.02f, 0.04f, 0.036f, 0.0328f}},
                                           SmoothCase{"Pause", {0.0f}, {0.016f, 0.0128f}}),
                         [](const auto& info) { return std::string(info.param.name); });
