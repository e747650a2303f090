// Touch phases from scripted taps and raw pointer events, pointer positions, keys.
#include "engine/core/Engine.h"
#include "tests/engine/PointerBackend.h"

#include <gtest/gtest.h>

using namespace engine;
using enginetest::PointerBackend;

namespace {

// One frame's touches as the game sees them after the input phase.
struct Seen {
    // With a count of 0 the other two fields are fillers: Canceled, which no test here expects,
    // and a zero position.
    int count;
    TouchPhase phase;  // of the first touch
    glm::vec2 position;
};

// Copies the touch state after each Step, because the next one changes it. On a new engine the
// index into the result is the frame number, so seen[2] is what frame 2 showed.
std::vector<Seen> Watch(Engine& e, int frames) {
    std::vector<Seen> out;
    for (int i = 0; i < frames; ++i) {
        e.Step();
        const Input& in = e.input();
        out.push_back(in.touchCount() ? Seen{in.touchCount(), in.GetTouch(0).phase, in.GetTouch(0).position}
                                      : Seen{0, TouchPhase::Canceled, {}});
    }
    return out;
}

}  // namespace

// One scheduled tap spans two frames: pressed in frame 2, released in frame 3. The ended touch
// still counts in its last frame, so touchCount() is back to 0 only in frame 4.
TEST(Input, ScheduledTapBeginsInItsFrameEndsInTheNextAndIsGoneAfter) {
    Engine e({.seed = 1});
    e.script().ScheduleTap(2, {100, 200});
    const auto seen = Watch(e, 6);
    EXPECT_EQ(seen[0].count, 0);
    EXPECT_EQ(seen[1].count, 0);
    ASSERT_EQ(seen[2].count, 1);
    EXPECT_EQ(seen[2].phase, TouchPhase::Began);
    EXPECT_EQ(seen[2].position, glm::vec2(100, 200));
    ASSERT_EQ(seen[3].count, 1);
    EXPECT_EQ(seen[3].phase, TouchPhase::Ended);
    EXPECT_EQ(seen[3].position, glm::vec2(100, 200));
    EXPECT_EQ(seen[4].count, 0);
    EXPECT_EQ(seen[5].count, 0);
}

TEST(Input, TwoFingersTappingTogetherAreTwoTouches) {
    Engine e({.seed = 1});
    e.script().ScheduleTap(1, {10, 20}, 0);
    e.script().ScheduleTap(1, {300, 400}, 1);
    e.Step();
    e.Step();
    // `in` refers to the engine's live input, so the same reference shows the new phases after
    // each later Step.
    const Input& in = e.input();
    ASSERT_EQ(in.touchCount(), 2);
    EXPECT_EQ(in.GetTouch(0).fingerId, 0);
    EXPECT_EQ(in.GetTouch(0).position, glm::vec2(10, 20));
    EXPECT_EQ(in.GetTouch(1).fingerId, 1);
    EXPECT_EQ(in.GetTouch(1).position, glm::vec2(300, 400));
    EXPECT_EQ(in.GetTouch(0).phase, TouchPhase::Began);
    EXPECT_EQ(in.GetTouch(1).phase, TouchPhase::Began);
    e.Step();
    ASSERT_EQ(in.touchCount(), 2);
    EXPECT_EQ(in.GetTouch(0).phase, TouchPhase::Ended);
    EXPECT_EQ(in.GetTouch(1).phase, TouchPhase::Ended);
    e.Step();
    EXPECT_EQ(in.touchCount(), 0);
}

TEST(Input, PointerPositionIsKnownOnlyAfterThatPointerWasSeenAndStays) {
    Engine e({.seed = 1});
    glm::vec2 p{-1.0f};
    EXPECT_FALSE(e.input().PointerPosition(0, p));
    e.script().ScheduleTap(0, {50, 60}, 0);
    // Fingers 0 and 2 leave a gap at 1, which shows that positions are looked up by pointer id and
    // not by order of arrival.
    e.script().ScheduleTap(0, {70, 80}, 2);
    e.Step();
    ASSERT_TRUE(e.input().PointerPosition(0, p));
    EXPECT_EQ(p, glm::vec2(50, 60));
    ASSERT_TRUE(e.input().PointerPosition(2, p));
    EXPECT_EQ(p, glm::vec2(70, 80));
    EXPECT_FALSE(e.input().PointerPosition(1, p));
    EXPECT_FALSE(e.input().PointerPosition(Input::kMousePointer, p));
    EXPECT_FALSE(e.input().PointerPosition(Input::kMaxTouches, p)) << "out of range";
    for (int i = 0; i < 5; ++i) e.Step();
    ASSERT_TRUE(e.input().PointerPosition(0, p)) << "the last position outlives the touch";
    EXPECT_EQ(p, glm::vec2(50, 60));
}

TEST(Input, RawEventsGiveBeganMovedStationaryEnded) {
    Engine e({.seed = 1});
    PointerBackend backend;
    // Each event gives a frame, a kind, a pointer and a position. Frame 3 has none, so the finger
    // that is still down is reported as Stationary; the release in frame 4 brings its own
    // position, (30, 10), which then stays as the last known one.
    backend.events = {{1, PointerBackend::Kind::Down, 0, {10, 10}},
                      {2, PointerBackend::Kind::Move, 0, {20, 10}},
                      {4, PointerBackend::Kind::Up, 0, {30, 10}}};
    e.SetBackend(&backend);
    const auto seen = Watch(e, 6);
    EXPECT_EQ(seen[0].count, 0);
    EXPECT_EQ(seen[1].phase, TouchPhase::Began);
    EXPECT_EQ(seen[2].phase, TouchPhase::Moved);
    EXPECT_EQ(seen[2].position, glm::vec2(20, 10));
    EXPECT_EQ(seen[3].phase, TouchPhase::Stationary);
    EXPECT_EQ(seen[4].phase, TouchPhase::Ended);
    EXPECT_EQ(seen[4].position, glm::vec2(30, 10));
    EXPECT_EQ(seen[5].count, 0);
    glm::vec2 p;
    ASSERT_TRUE(e.input().PointerPosition(0, p));
    EXPECT_EQ(p, glm::vec2(30, 10));
}

TEST(Input, PressAndReleaseWithinOneFrameStillShowsTheTap) {
    Engine e({.seed = 1});
    PointerBackend backend;
    // Both events fall in frame 1, yet the release is reported in frame 2. Code that looks at
    // touches once a frame would otherwise miss either the Began or the Ended phase.
    backend.events = {{1, PointerBackend::Kind::Down, Input::kMousePointer, {5, 5}},
                      {1, PointerBackend::Kind::Up, Input::kMousePointer, {5, 5}}};
    e.SetBackend(&backend);
    const auto seen = Watch(e, 4);
    EXPECT_EQ(seen[1].phase, TouchPhase::Began);
    EXPECT_EQ(seen[2].phase, TouchPhase::Ended);
    EXPECT_EQ(seen[3].count, 0);
}

// No release is scheduled; the key lets go by itself in the next frame. In its one frame both
// GetKeyDown and GetKey are true.
TEST(Input, ScheduledKeyIsDownForOneFrame) {
    Engine e({.seed = 1});
    e.script().ScheduleKey(1, Key::Escape);
    e.Step();
    EXPECT_FALSE(e.input().GetKeyDown(Key::Escape));
    e.Step();
    EXPECT_TRUE(e.input().GetKeyDown(Key::Escape));
    EXPECT_TRUE(e.input().GetKey(Key::Escape));
    EXPECT_FALSE(e.input().GetKeyDown(Key::Space));
    e.Step();
    EXPECT_FALSE(e.input().GetKeyDown(Key::Escape));
    EXPECT_FALSE(e.input().GetKey(Key::Escape));
}
