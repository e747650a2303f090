// The frame step of a championship run in full traffic, next to Bullet's own step on
// the same bodies, and the heap allocations of a steady-state frame.
#include "app/scene/GameScene.h"
#include "app/session/AutoplayBot.h"
#include "data/Data.h"
#include "engine/core/Engine.h"
#include "engine/physics/PhysicsWorld.h"
#include "pools/FishObject.h"
#include "run/GameCar.h"
#include "run/MainCamera.h"

#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <memory>
#include <new>

namespace {
std::atomic<long long> g_allocations{0};
}

void* operator new(std::size_t n) {
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

namespace {

// A championship run past its approach phase, with the bot keeping it alive.
struct ChampionshipRun {
    engine::Engine engine{[] {
        engine::EngineConfig c;
        c.seed = 3;
        return c;
    }()};
    app::GameScene scene = app::BuildGameScene(engine, app::SharedContent());
    app::AutoplayBot bot{engine, *scene.mainCamera, *scene.fishObject};

    ChampionshipRun() {
        engine.RunPendingStarts();
        Data::GameOn = true;
        Prewarm();
        Restart();
    }
    // The pools grow until every model has a player car and every effect kind an instance;
    // make that happen up front so the measured frames are the steady state.
    void Prewarm() {
        FishObject& fish = *scene.fishObject;
        for (int model = 0; model < 89; ++model) {
            GameCar* a = fish.LevelCar_Get(model, true, true);
            GameCar* b = fish.LevelCar_Get(model, true, false);
            a->ObjectSetActive(false);
            b->ObjectSetActive(false);
        }
        for (int kind = 0; kind < 3; ++kind) {
            fish.SuccessParticleInstance_Set(kind, true);
            fish.SuccessParticleInstance_Set(kind, false);
        }
    }
    void Restart() {
        app::GoAndStart(scene, 89);
        for (int i = 0; i < 400; ++i) Frame();  // past the approach: traffic at full speed
    }
    void Frame() {
        bot.Decide();
        engine.Step();
    }
    bool Ended() const { return scene.mainCamera->GameCarCrash_Bool; }
};

void BM_ChampionshipFrame(benchmark::State& state) {
    ChampionshipRun run;
    for (auto _ : state) {
        run.Frame();
        if (run.Ended()) {
            state.PauseTiming();
            run.Restart();
            state.ResumeTiming();
        }
    }
    state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_ChampionshipFrame)->MinTime(2.0);

void BM_BulletStepOnSameBodies(benchmark::State& state) {
    ChampionshipRun run;
    state.counters["bodies"] = static_cast<double>(run.engine.physics().bodiesInWorld());
    for (auto _ : state) run.engine.physics().SimulateOnly(engine::Engine::kFixedDeltaTime);
}
BENCHMARK(BM_BulletStepOnSameBodies)->MinTime(2.0);

// The same, with the traffic carried along each step as the run moves it past the cars
// (a step of traffic at 20 units per second), so the broadphase
// does the work it does in a run.
void BM_BulletStepOnSameBodiesMoving(benchmark::State& state) {
    ChampionshipRun run;
    for (auto _ : state) run.engine.physics().SimulateOnly(engine::Engine::kFixedDeltaTime, 0.4f);
}
BENCHMARK(BM_BulletStepOnSameBodiesMoving)->MinTime(2.0);

void BM_AllocationsPerFrame(benchmark::State& state) {
    ChampionshipRun run;
    for (int i = 0; i < 200; ++i) run.Frame();
    long long frames = 0, allocations = 0;
    for (auto _ : state) {
        const long long before = g_allocations.load();
        run.Frame();
        const long long made = g_allocations.load() - before;
        if (run.Ended()) {
            state.PauseTiming();
            run.Restart();
            state.ResumeTiming();
            continue;  // the restart is not a steady-state frame
        }
        allocations += made;
        ++frames;
    }
    state.counters["allocs_per_frame"] = frames ? static_cast<double>(allocations) / frames : 0.0;
}
BENCHMARK(BM_AllocationsPerFrame)->Iterations(5000);

}  // namespace

BENCHMARK_MAIN();
