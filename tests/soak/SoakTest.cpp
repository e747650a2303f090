// Hundreds of whole loops played through the menus by the bot, over every level and the
// championship: the bot climbs the levels as a player would, then picks every car in
// turn; some loops are played by a weaker bot, so runs also end in crashes past the
// continue mark; every third loop also visits the main menu's screens. Every run reaches
// its end, every loop comes back to the start menu, and once every model has driven, the
// scene holds a steady number of objects.
#include "app/session/AutoplayBot.h"
#include "app/session/DesktopServices.h"
#include "data/Data.h"
#include "engine/core/GameObject.h"
#include "tests/game/RunScenario.h"
#include "platform/ads/desktop/DesktopAdsMode.h"
#include "ui/Game_Start_Menu.h"
#include "ui/MyFish_Menu.h"

#include <cstdio>
#include <set>

namespace {

constexpr int kLoops = 300;
constexpr int kLevelsAndChampionship = 90;  // levels 0 to 88, then 89: the championship
// A run's frames, its end's delay and the menus' few taps; a continued run and the
// videos on the way (2 s each) can double that.
constexpr int kMaxFramesPerLoop = 14000;
// The championship never reaches a goal and the bot rarely crashes: after this many
// frames (two car changes and more) a traffic car is put in front of one of the cars.
constexpr int kChampionshipFrames = 4200;
// Every fourth loop a bot that lets a third of its lane changes go.
constexpr float kWeakSkill = 0.67f;
// Every fifth loop no advert fills, so the bot declines the continue and the award.
constexpr int kNoAdvertsEvery = 5;
// Every third loop the bot first visits the main menu's screens (garage, laboratory,
// bonus, screenshot viewer with its share, options).
constexpr int kExploreEvery = 3;

class Soak : public RunScenario {
protected:
    bool PickingCar() {
        const Game_Start_Menu& menu = *scene().startMenu;
        return menu.ActiveStateGet() && menu.Go_View->activeInHierarchy();
    }
};

TEST_F(Soak, LoopsThroughTheMenusAllEndAndLeaveNoObjectsBehind) {
    StartUp();
    app::AutoplayBot bot(engine(), scene(), 1.0f, 99);
    int loop = 0;
    // Up the ladder by progress first; once all is unlocked, every car in turn.
    bot.carChoice = [&loop] {
        return Data::fishLevel >= kLevelsAndChampionship - 1 ? loop % kLevelsAndChampionship : Data::fishLevel;
    };
    std::set<int> driven;
    size_t objectsOnceAllDriven = 0;
    int successes = 0, crashesPastTheMark = 0, runs = 0;
    long frames = 0;

    for (; loop < kLoops; ++loop) {
        bot.skill = loop % 4 == 3 ? kWeakSkill : 1.0f;
        bot.explore = loop % kExploreEvery == 0;
        app::DesktopAdvertsOf(engine()).SetMode(loop % kNoAdvertsEvery == kNoAdvertsEvery - 1
                                                    ? platform::ads::DesktopAdsMode::None
                                                    : platform::ads::DesktopAdsMode::Ready);
        const int before = Data::fishLevel;
        int runEnds = 0, runFrames = 0, f = 0;
        int ended = EndedRuns();
        bool runEnded = false, garageShown = false;
        for (; f < kMaxFramesPerLoop; ++f) {
            // Frames of the run under way (a continue is a run of its own).
            const bool driving =
                !MainCamera::GameStartWait_Bool && !main().GameCarCrash_Bool && !MainCamera::GameCarSuccess_Bool;
            if (driving) ++runFrames;
            if (driving && main().championShip_Check && runFrames == kChampionshipFrames && !main().GameCarCrash_Bool)
                BlockCar(loop / kLevelsAndChampionship % 2 == 0);
            bot.Decide();
            engine().Step();
            garageShown = garageShown || scene().garageMenu->ActiveStateGet();
            if (EndedRuns() != ended) {
                ended = EndedRuns();
                ++runEnds;
                runEnded = true;
                runFrames = 0;
                const int level = MainCamera::game_Level;
                driven.insert(level);
                // A run ends by a crash or by its goal, never by itself.
                if (!main().GameCarCrash_Bool) {
                    ASSERT_TRUE(MainCamera::GameCarSuccess_Bool) << "loop " << loop;
                    ASSERT_EQ(MainCamera::running_Distance, MainCamera::goal_Target_Z_Distance) << "loop " << loop;
                    ++successes;
                } else if (MainCamera::running_Distance * 5 >= MainCamera::goal_Target_Z_Distance) {
                    ++crashesPastTheMark;
                }
            } else if (runEnded && PickingCar()) {
                break;
            }
        }
        ASSERT_TRUE(runEnded && PickingCar()) << "loop " << loop << " did not come back to the start menu in "
                                              << kMaxFramesPerLoop << " frames";
        ASSERT_FALSE(engine().quitRequested()) << "loop " << loop;
        ASSERT_EQ(garageShown, bot.explore) << "loop " << loop;
        ASSERT_GE(Data::fishLevel, before) << "loop " << loop;
        runs += runEnds;
        frames += f;
        // Once every model has been a player car, the pools only reuse what they hold.
        const size_t objects = engine().liveObjectCount();
        if (driven.size() == kLevelsAndChampionship && objectsOnceAllDriven == 0) {
            objectsOnceAllDriven = objects;
        } else if (objectsOnceAllDriven) {
            ASSERT_LE(objects, objectsOnceAllDriven) << "after loop " << loop;
        }
    }
    EXPECT_EQ(Data::fishLevel, kLevelsAndChampionship - 1);
    EXPECT_GT(objectsOnceAllDriven, 0u) << "not every level was driven";
    EXPECT_GT(crashesPastTheMark, 0);
    std::printf("[ soak     ] %d loops, %d runs, %d reached the goal, %d crashed past 20 %%, %ld frames\n", kLoops, runs,
                successes, crashesPastTheMark, frames);
}

}  // namespace
