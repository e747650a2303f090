// Hundreds of autoplayed runs over every level and the championship: every run reaches
// its end, and once every model has driven, the scene holds a steady number of objects.
#include "app/session/AutoplayBot.h"
#include "tests/game/RunScenario.h"

#include <cstdio>

namespace {

constexpr int kRuns = 300;
constexpr int kLevelsAndChampionship = 90;  // levels 0 to 88, then 89: the championship
constexpr int kMaxFramesPerRun = 6000;
// The championship never reaches a goal and the bot rarely crashes: after this many
// frames (two car changes and more) a traffic car is put in front of one of the cars.
constexpr int kChampionshipFrames = 4200;

class Soak : public RunScenario {};

TEST_F(Soak, AutoplayedRunsAllEndAndLeaveNoObjectsBehind) {
    StartUp();
    app::AutoplayBot bot(engine(), main(), fish());
    size_t objectsAfterFirstCycle = 0;
    int successes = 0;
    long frames = 0;

    for (int run = 0; run < kRuns; ++run) {
        const int level = run % kLevelsAndChampionship;
        StartLevel(level);
        const int ended = EndedRuns();
        int f = 0;
        for (; f < kMaxFramesPerRun && EndedRuns() == ended; ++f) {
            if (main().championShip_Check && f == kChampionshipFrames && !main().GameCarCrash_Bool)
                BlockCar(run / kLevelsAndChampionship % 2 == 0);
            bot.Decide();
            engine().Step();
        }
        ASSERT_EQ(EndedRuns(), ended + 1) << "run " << run << " (level " << level << ") did not end in "
                                          << kMaxFramesPerRun << " frames";
        ASSERT_FALSE(engine().quitRequested()) << "run " << run;
        frames += f;
        // A run ends by a crash or by its goal, never by itself.
        if (!main().GameCarCrash_Bool) {
            ASSERT_TRUE(MainCamera::GameCarSuccess_Bool) << "run " << run;
            ASSERT_EQ(MainCamera::running_Distance, MainCamera::goal_Target_Z_Distance) << "run " << run;
            ++successes;
        }
        // By the end of the first cycle every model has been a player car; from then on the
        // pools only reuse what they hold.
        const size_t objects = engine().liveObjectCount();
        if (run == kLevelsAndChampionship - 1) objectsAfterFirstCycle = objects;
        if (run >= kLevelsAndChampionship) {
            ASSERT_LE(objects, objectsAfterFirstCycle) << "after run " << run << " (level " << level << ")";
        }
    }
    std::printf("[ soak     ] %d runs, %d reached the goal, %ld frames\n", kRuns, successes, frames);
}

}  // namespace
