// The preference store on a real file in the temp folder, holding the game's three
// entries: opening it (as at start-up), one save of all three, and reads.
#include "engine/prefs/JsonRecord.h"
#include "engine/prefs/SqlitePreferenceStore.h"

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <optional>

namespace {

namespace fs = std::filesystem;
using engine::SqlitePreferenceStore;
using Durability = SqlitePreferenceStore::Durability;

class GameFile {
public:
    GameFile() : dir_(fs::temp_directory_path() / ("quillmere_prefs_bench_" + std::to_string(::getpid()))) {
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        SqlitePreferenceStore store(file());
        store.SetInt("MusicOn", 1);
        store.SetInt("SoundOn", 1);
        store.SetString("Mellsko", Record(12, 4031));
        store.Save();
    }
    ~GameFile() { fs::remove_all(dir_); }
    fs::path file() const { return dir_ / "preferences.db"; }

    static std::string Record(int level, int distance) {
        return engine::JsonRecord::Write({{"AD_ViewRemove", 0}, {"fishLevel", level}, {"ChampionCar_Distance", distance}});
    }

private:
    fs::path dir_;
};

Durability DurabilityOf(const benchmark::State& state) {
    return state.range(0) ? Durability::SurvivesPowerLoss : Durability::SurvivesProcessKill;
}

// Start-up: open, read every entry into memory, look the three up. Closing (which
// folds the log into the file) is left out of the timing.
void BM_OpenAndRead(benchmark::State& state) {
    GameFile game;
    std::optional<SqlitePreferenceStore> store;
    for (auto _ : state) {
        store.emplace(game.file(), DurabilityOf(state));
        benchmark::DoNotOptimize(store->GetInt("MusicOn", 1) + store->GetInt("SoundOn", 1));
        benchmark::DoNotOptimize(store->GetString("Mellsko", ""));
        state.PauseTiming();
        store.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_OpenAndRead)->ArgName("full")->Arg(1)->Arg(0)->Unit(benchmark::kMicrosecond);

// One save as on pause or quit: all three entries changed, one transaction.
void BM_SaveThreeEntries(benchmark::State& state) {
    GameFile game;
    SqlitePreferenceStore store(game.file(), DurabilityOf(state));
    int n = 0;
    for (auto _ : state) {
        ++n;
        store.SetInt("MusicOn", n & 1);
        store.SetInt("SoundOn", (n >> 1) & 1);
        store.SetString("Mellsko", GameFile::Record(n % 90, n));
        store.Save();
    }
}
BENCHMARK(BM_SaveThreeEntries)->ArgName("full")->Arg(1)->Arg(0)->Unit(benchmark::kMicrosecond);

// What the game pays per read once the store is open: a lookup in memory.
void BM_ReadFromMemory(benchmark::State& state) {
    GameFile game;
    SqlitePreferenceStore store(game.file());
    for (auto _ : state) {
        benchmark::DoNotOptimize(store.GetInt("MusicOn", 1));
        benchmark::DoNotOptimize(store.GetString("Mellsko", ""));
    }
}
BENCHMARK(BM_ReadFromMemory);

}  // namespace

BENCHMARK_MAIN();
