// Once the pools have grown and every traffic car and road piece has been on the road, a
// frame of a championship run allocates nothing at all: not through operator new, not
// through malloc and friends inside Bullet or the C++ library, crashes and car changes
// included. The scene is played as the game builds it, with nothing made up front for the
// test: what a run needs later has to be there already.
#include "tests/support/AllocationCounter.h"
#include "tests/support/ChampionshipRun.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

struct Counted {
    test_support::AllocationCount total;
    int allocatingFrames = 0;
    int crashes = 0;
    int carChanges = 0;  // a new pair of models mid-run
    size_t mostTraffic = 0;
};

// Plays `frames` frames of the championship and counts what the frames from `countFrom` on
// allocate. The bot drives for a while, then lets go until the cars crash into traffic. Each
// crash restarts the run; the restart itself is a level set-up, not a frame.
Counted Play(test_support::ChampionshipRun& run, int frames, int countFrom) {
    Counted c;
    const GameCar* driving = run.scene.mainCamera->GameCar_00;
    for (int i = 0; i < frames; ++i) {
        const bool botDrives = i % 1500 < 1000;
        const test_support::AllocationCount before = test_support::ThreadAllocations();
        if (botDrives) run.Frame();
        else run.engine.Step();
        const test_support::AllocationCount made = test_support::ThreadAllocations() - before;
        if (i >= countFrom) {
            const auto& active = run.scene.fishObject->RunningCar_Active_Array;
            c.mostTraffic = std::max(c.mostTraffic, static_cast<size_t>(std::count(active.begin(), active.end(), true)));
            if (run.scene.mainCamera->GameCar_00 != driving) ++c.carChanges;
            if (made.total() != 0 && c.allocatingFrames++ < 5)
                ADD_FAILURE() << "frame " << i << ": malloc " << made.malloc << ", calloc " << made.calloc
                              << ", realloc " << made.realloc << ", aligned " << made.aligned << ", new " << made.cppNew;
            c.total += made;
        }
        if (run.Ended()) {
            if (i >= countFrom) ++c.crashes;
            run.Restart();
        }
        driving = run.scene.mainCamera->GameCar_00;
    }
    return c;
}

// Frames 5,000 to 15,000: full traffic, crashes and the car changes that bring models not
// driven before.
TEST(SteadyFrameAllocationTest, ChampionshipFramesAllocateNothingOfAnyKind) {
    test_support::ChampionshipRun run;
    const Counted c = Play(run, 15000, 5000);
    EXPECT_EQ(c.total.total(), 0) << c.allocatingFrames << " of 10000 frames allocated";
    // The counted stretch has to be full traffic, with crashes and car changes, to mean anything.
    EXPECT_GT(c.mostTraffic, 20u);
    EXPECT_GT(c.crashes, 0);
    EXPECT_GT(c.carChanges, 0);
}

// A long championship: every model comes to drive sooner or later, and none of them, nor
// anything else a frame does, takes memory after the first 5,000 frames.
TEST(SteadyFrameAllocationTest, TwoHundredThousandFramesAllocateNothingAfterTheFirst) {
    test_support::ChampionshipRun run;
    const Counted c = Play(run, 200000, 5000);
    EXPECT_EQ(c.total.total(), 0) << c.allocatingFrames << " of 195000 frames allocated";
    EXPECT_GT(c.carChanges, 100);
}

}  // namespace
