// The frame step of a championship run in full traffic, with the part of those same frames
// spent inside Bullet's step, per body too, and the heap allocations of a steady-state frame
// counted completely (malloc and friends, inside libraries as well).
#include "engine/physics/PhysicsWorld.h"
#include "tests/support/AllocationCounter.h"
#include "tests/support/ChampionshipRun.h"

#include <benchmark/benchmark.h>

#include <chrono>

namespace {

using test_support::ChampionshipRun;

// The frame is the engine's step: the bot that stands in for the player's finger decides
// outside the timed part (its own time is reported as bot_us).
void BM_ChampionshipFrame(benchmark::State& state) {
    ChampionshipRun run;
    run.engine.physics().SetStepTimingOn(true);
    const engine::PhysicsWorld& physics = run.engine.physics();
    double bullet = 0.0;
    double bot = 0.0;
    std::int64_t steps = 0;
    double bodies = 0.0;
    using Clock = std::chrono::steady_clock;
    for (auto _ : state) {
        const auto decide = Clock::now();
        run.bot.Decide();
        const double before = physics.stepTiming().bulletSeconds;
        const std::int64_t stepsBefore = physics.stepTiming().steps;
        const auto start = Clock::now();
        run.engine.Step();
        const auto end = Clock::now();
        state.SetIterationTime(std::chrono::duration<double>(end - start).count());
        bot += std::chrono::duration<double>(start - decide).count();
        bullet += physics.stepTiming().bulletSeconds - before;
        steps += physics.stepTiming().steps - stepsBefore;
        bodies += static_cast<double>(physics.bodiesInWorld());
        if (run.Ended()) run.Restart();
    }
    const double frames = static_cast<double>(state.iterations());
    // Bullet's step inside the timed frames, as a time per frame next to the frame's own.
    state.counters["bullet_us"] = bullet / frames * 1e6;
    state.counters["bot_us"] = bot / frames * 1e6;
    state.counters["bullet_steps_per_frame"] = static_cast<double>(steps) / frames;
    state.counters["bodies"] = bodies / frames;
    state.counters["bullet_us_per_body"] = bullet / bodies * 1e6;
}
BENCHMARK(BM_ChampionshipFrame)->UseManualTime()->MinTime(2.0);

void BM_AllocationsPerFrame(benchmark::State& state) {
    ChampionshipRun run;
    // Frames 5,000 to 15,000 of a championship as the game builds it, as in the allocation
    // test: nothing made up front, so car changes bring models not driven before.
    for (int i = 0; i < 5000; ++i) {
        if (i % 1500 < 1000) run.Frame();
        else run.engine.Step();
        if (run.Ended()) run.Restart();
    }
    long long frames = 0;
    test_support::AllocationCount made;
    for (auto _ : state) {
        const test_support::AllocationCount before = test_support::ThreadAllocations();
        run.Frame();
        const test_support::AllocationCount frame = test_support::ThreadAllocations() - before;
        if (run.Ended()) {
            state.PauseTiming();
            run.Restart();
            state.ResumeTiming();
            continue;  // the restart is not a steady-state frame
        }
        made += frame;
        ++frames;
    }
    const double n = frames ? static_cast<double>(frames) : 1.0;
    state.counters["allocs_per_frame"] = static_cast<double>(made.total()) / n;
    state.counters["malloc_per_frame"] = static_cast<double>(made.malloc) / n;
    state.counters["calloc_per_frame"] = static_cast<double>(made.calloc) / n;
    state.counters["realloc_per_frame"] = static_cast<double>(made.realloc) / n;
    state.counters["aligned_per_frame"] = static_cast<double>(made.aligned) / n;
    state.counters["new_per_frame"] = static_cast<double>(made.cppNew) / n;
}
BENCHMARK(BM_AllocationsPerFrame)->Iterations(10000);

}  // namespace

BENCHMARK_MAIN();
