// Once the pools have grown and every traffic car and road piece has been on the road, a
// frame of a championship run allocates nothing at all: not through operator new, not
// through malloc and friends inside Bullet or the C++ library, crashes included.
#include "tests/support/AllocationCounter.h"
#include "tests/support/ChampionshipRun.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

TEST(SteadyFrameAllocationTest, ChampionshipFramesAllocateNothingOfAnyKind) {
    test_support::ChampionshipRun run;
    int crashes = 0;
    // The bot drives for a while, then lets go until the cars crash into traffic. Each crash
    // restarts the run; the restart itself is a level set-up, not a frame.
    auto play = [&](int frames, auto&& onFrame) {
        for (int i = 0; i < frames; ++i) {
            const bool botDrives = i % 1500 < 1000;
            const test_support::AllocationCount before = test_support::ThreadAllocations();
            if (botDrives) run.Frame();
            else run.engine.Step();
            onFrame(i, test_support::ThreadAllocations() - before);
            if (run.Ended()) {
                ++crashes;
                run.Restart();
            }
        }
    };
    // Warm-up: every traffic car drawn at least once, a few crashes and restarts.
    play(6000, [](int, const test_support::AllocationCount&) {});

    crashes = 0;
    int allocatingFrames = 0;
    test_support::AllocationCount total;
    size_t mostTraffic = 0;
    play(4000, [&](int frame, const test_support::AllocationCount& made) {
        const auto& active = run.scene.fishObject->RunningCar_Active_Array;
        mostTraffic = std::max(mostTraffic, static_cast<size_t>(std::count(active.begin(), active.end(), true)));
        if (made.total() == 0) return;
        if (allocatingFrames++ < 5)
            ADD_FAILURE() << "frame " << frame << ": malloc " << made.malloc << ", calloc " << made.calloc
                          << ", realloc " << made.realloc << ", aligned " << made.aligned << ", new " << made.cppNew;
        total += made;
    });
    EXPECT_EQ(total.total(), 0) << allocatingFrames << " of 4000 frames allocated";
    // The counted stretch has to be full traffic and include crashes to mean anything.
    EXPECT_GT(mostTraffic, 20u);
    EXPECT_GT(crashes, 0);
}

}  // namespace
