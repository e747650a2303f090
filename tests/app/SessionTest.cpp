#include "app/session/DesktopServices.h"
#include "app/session/GameSession.h"
#include "platform/share/desktop/DesktopShare.h"
#include "data/Data.h"
#include "run/MainCamera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "tests/support/SceneFixture.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstdio>
#include <stdexcept>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace {

std::vector<nlohmann::ordered_json> ReadLines(const std::string& path) {
    std::vector<nlohmann::ordered_json> lines;
    std::ifstream in(path);
    for (std::string line; std::getline(in, line);) lines.push_back(nlohmann::ordered_json::parse(line));
    return lines;
}

std::string TempPath(const std::string& name) {
    return (std::filesystem::temp_directory_path() / (name + "_" + std::to_string(::getpid()))).string();
}

class SessionTest : public SceneFixture {
protected:
    // Runs a session on the fixture's scene and returns its trace.
    // No advert ever fills: the continue and the award are declined, as with --ads none.
    void NoAdverts() { app::DesktopAdvertsOf(engine()).SetMode(platform::ads::DesktopAdsMode::None); }

    std::vector<nlohmann::ordered_json> RunTraced(app::Options o, std::vector<app::RunSummary>* runs = nullptr,
                                                  std::FILE* summaryOut = nullptr) {
        const std::string path = TempPath("trace");
        o.trace = path;
        o.headless = true;
        {
            app::GameSession session(engine(), scene(), o, summaryOut);
            session.StartUp();
            session.RunToEnd();
            if (runs) *runs = session.summaries();
        }
        auto lines = ReadLines(path);
        std::filesystem::remove(path);
        return lines;
    }
};

TEST_F(SessionTest, TraceHasAStartLineThenOneLinePerFrame) {
    app::Options o;
    o.frames = 30;
    o.level = 3;
    const auto lines = RunTraced(o);
    ASSERT_EQ(lines.size(), 31u);
    EXPECT_EQ(lines[0]["frame"], 0);
    EXPECT_EQ(lines[30]["frame"], 30);
    const auto& first = lines[0];
    EXPECT_EQ(first["level"], 3);
    EXPECT_EQ(first["wait"], false);  // --level taps the start panel at once
    EXPECT_EQ(first["goal"], 1600);
    EXPECT_EQ(first["cars"].size(), 2u);
    EXPECT_NEAR(first["cars"][0]["x"].get<double>(), -2.6, 1e-4);
    EXPECT_NEAR(first["cars"][1]["x"].get<double>(), 2.6, 1e-4);
    EXPECT_EQ(first["cars"][0]["model"], 3);
    EXPECT_EQ(first["cars"][1]["model"], 2);
    EXPECT_EQ(first["road"].size(), 11u);
    EXPECT_NEAR(first["road"][0].get<double>(), 1000.0, 1e-3);
    for (const char* key : {"crash", "success", "distance", "camera", "traffic", "speeds"})
        EXPECT_TRUE(first.contains(key)) << key;
    EXPECT_TRUE(lines[30]["traffic"].contains("00"));
}

TEST_F(SessionTest, WithoutALevelTheChampionshipPreviewCruises) {
    app::Options o;
    o.frames = 10;
    const auto lines = RunTraced(o);
    EXPECT_EQ(lines[0]["level"], rules::kChampionshipLevel);
    EXPECT_EQ(lines[10]["wait"], true);
    EXPECT_EQ(lines[10]["screen"], nlohmann::ordered_json::parse(R"(["MainMenuBtns","IntroPanel"])"));
    EXPECT_GT(lines[10]["cars"][0]["z"].get<double>(), 1000.0);
}

TEST_F(SessionTest, ATapOptionSwitchesTheLeftCarsLane) {
    app::Options o;
    o.frames = 5;
    o.level = 0;
    o.taps = {app::Tap{.frame = 2, .x = 10.0f, .y = {}}};
    const auto lines = RunTraced(o);
    EXPECT_EQ(lines[1]["cars"][0]["right"], true);
    EXPECT_EQ(lines[2]["cars"][0]["right"], false);
    EXPECT_LT(lines[5]["cars"][0]["x"].get<double>(), -2.7);
}

// Taps given for one frame are separate fingers at their own points; --back presses the
// back key in its frame. Frames count from 1: frame 3 is the third Step.
TEST_F(SessionTest, ScriptedTapsAreSeparateFingersAndBackPressesTheBackKey) {
    app::Options o;
    o.headless = true;
    o.frames = 8;
    o.taps = {app::Tap{.frame = 3, .x = 100.0f, .y = {}}, app::Tap{.frame = 3, .x = 400.0f, .y = 200.0f},
              app::Tap{.frame = 4, .x = 50.0f, .y = {}}};
    o.backs = {5};
    app::GameSession session(engine(), scene(), o, nullptr);
    session.StartUp();
    const engine::Input& in = engine().input();
    for (int frame = 1; frame <= 5; ++frame) {
        session.Frame();
        SCOPED_TRACE(frame);
        EXPECT_EQ(in.GetKeyDown(engine::Key::Escape), frame == 5);
        if (frame == 3) {
            ASSERT_EQ(in.touchCount(), 2);
            EXPECT_EQ(in.GetTouch(0).fingerId, 0);
            EXPECT_EQ(in.GetTouch(1).fingerId, 1);
            EXPECT_EQ(in.GetTouch(0).phase, engine::TouchPhase::Began);
            EXPECT_EQ(in.GetTouch(1).phase, engine::TouchPhase::Began);
            EXPECT_EQ(in.GetTouch(0).position, glm::vec2(100.0f, engine().screenHeight() * 0.5f));
            EXPECT_EQ(in.GetTouch(1).position, glm::vec2(400.0f, 200.0f));
        } else if (frame == 4) {
            // The next frame's lone tap is finger 0 again, beside the two lifting.
            int began = 0;
            for (int i = 0; i < in.touchCount(); ++i)
                if (in.GetTouch(i).phase == engine::TouchPhase::Began) {
                    ++began;
                    EXPECT_EQ(in.GetTouch(i).fingerId, 0);
                }
            EXPECT_EQ(began, 1);
        } else if (frame < 3) {
            EXPECT_EQ(in.touchCount(), 0);
        }
    }
}

// The trace ends each line with the shown screens and the stored progress, taken after
// start-up has loaded it.
TEST_F(SessionTest, TraceLinesEndWithScreensAndStoredProgress) {
    app::Options o;
    o.frames = 3;
    // What an earlier game saved; start-up loads it before the first line.
    prefs().SetString("Mellsko", R"({"AD_ViewRemove":0,"fishLevel":17,"ChampionCar_Distance":4321})");
    prefs().Save();
    const auto lines = RunTraced(o);
    ASSERT_EQ(lines.size(), 4u);
    for (const auto& line : lines) {
        EXPECT_EQ(line["fishLevel"], 17);
        EXPECT_EQ(line["best"], 4321);
        ASSERT_TRUE(line["screen"].is_array());
        std::vector<std::string> shown;
        for (const engine::GameObject* panel : scene().screens)
            if (panel->activeInHierarchy()) shown.push_back(panel->name);
        EXPECT_EQ(line["screen"].get<std::vector<std::string>>(), shown);
    }
    // These fields follow every older one; later additions come after them.
    std::vector<std::string> keys;
    for (const auto& item : lines[0].items()) keys.push_back(item.key());
    const auto screen = std::find(keys.begin(), keys.end(), "screen");
    ASSERT_GE(keys.end() - screen, 3);
    EXPECT_EQ(std::vector<std::string>(screen, screen + 3), (std::vector<std::string>{"screen", "fishLevel", "best"}));
    EXPECT_NE(std::find(keys.begin(), keys.end(), "ads"), keys.end());
}

// Each line names the text set the menus are in: the machine's language as the engine
// reports it, after the hub's start applied it.
TEST_F(SessionTest, TraceLinesNameTheTextSetInUse) {
    for (const auto& [code, set] : {std::pair{"ko", "ko"}, {"zh-Hans", "zh-Hant"}, {"es", "en"}}) {
        language = code;
        Relaunch();
        app::Options o;
        o.frames = 2;
        const auto lines = RunTraced(o);
        ASSERT_EQ(lines.size(), 3u);
        for (const auto& line : lines) EXPECT_EQ(line["lang"], set) << code;
    }
}

// The screens a trace shows, each change once: the way a player's eye follows the menus.
std::vector<std::vector<std::string>> ScreenChanges(const std::vector<nlohmann::ordered_json>& lines) {
    std::vector<std::vector<std::string>> changes;
    for (const auto& line : lines) {
        auto shown = line["screen"].get<std::vector<std::string>>();
        std::erase(shown, "MainMenuBtns");  // the main menu's buttons stay up beside every screen
        if (changes.empty() || changes.back() != shown) changes.push_back(shown);
    }
    return changes;
}

using Screens = std::vector<std::vector<std::string>>;

// From a first launch the bot goes the player's way: the splash, the start menu at car 0,
// the run, the result screen, and back at the start menu at the next level with the
// new car's popup; then one whole loop is over and progress is stored.
TEST_F(SessionTest, AutoplayAloneStartsAtTheSplashAndPlaysOneWholeLoop) {
    NoAdverts();  // the declining way through the end screens
    app::Options o;
    o.autoplay = true;
    o.seed = 1;
    std::vector<app::RunSummary> runs;
    const auto lines = RunTraced(o, &runs);
    ASSERT_EQ(runs.size(), 1u);
    EXPECT_EQ(runs[0].level, 0);
    ASSERT_TRUE(runs[0].success);
    EXPECT_EQ(lines.front()["level"], rules::kChampionshipLevel);
    const Screens want{{"IntroPanel"}, {"Game_Start_Menu"}, {}, {"Game_Result_Menu"}, {"Game_Start_Menu", "Boast_Menu"}};
    EXPECT_EQ(ScreenChanges(lines), want);
    EXPECT_EQ(lines.back()["fishLevel"], 1);
    // The run's frames are those from the start tap to its end.
    const auto tap = std::find_if(lines.begin(), lines.end(), [](const auto& l) { return l["wait"] == false; });
    ASSERT_NE(tap, lines.end());
    const auto end = std::find_if(lines.begin(), lines.end(), [](const auto& l) {
        return !l["screen"].empty() && l["screen"].back() == "Game_Result_Menu";
    });
    EXPECT_EQ(runs[0].frames, (*end)["frame"].get<std::int64_t>() - (*tap)["frame"].get<std::int64_t>() + 1);
    EXPECT_EQ(Data::fishLevel, 1);
    EXPECT_NE(prefs().GetString("Mellsko", "").find("\"fishLevel\":1"), std::string::npos);
}

// Exploring, the loop first visits the main menu's screens from the start menu, each shown
// in turn and closed again, the viewer's picture shared on the way.
TEST_F(SessionTest, AnExploringLoopVisitsTheMainMenuScreensAndSharesOnce) {
    NoAdverts();
    app::Options o;
    o.autoplay = true;
    o.explore = true;
    o.runs = 1;
    o.seed = 2;
    std::vector<app::RunSummary> runs;
    const auto lines = RunTraced(o, &runs);
    ASSERT_EQ(runs.size(), 1u);
    // The visited screens show in the order of their visits; the garage's car opens the
    // new-car popup on the way.
    const std::vector<std::string> visits = {"MyFish_Menu", "Laboratory_Menu", "Reward_Menu", "Picture_Menu",
                                             "Option_Menu"};
    std::vector<std::string> firstShown;
    std::set<std::string> shown;
    for (const auto& line : lines)
        for (const auto& name : line["screen"])
            if (shown.insert(name.get<std::string>()).second &&
                std::find(visits.begin(), visits.end(), name.get<std::string>()) != visits.end())
                firstShown.push_back(name.get<std::string>());
    EXPECT_EQ(firstShown, visits);
    EXPECT_TRUE(shown.count("Boast_Menu")) << "the garage's car opened no new-car popup";
    // Each is closed again before the car is picked: none shows from the start tap on.
    const auto tap = std::find_if(lines.begin(), lines.end(), [](const auto& l) { return l["wait"] == false; });
    ASSERT_NE(tap, lines.end());
    for (auto line = tap; line != lines.end(); ++line)
        for (const auto& name : (*line)["screen"])
            for (const char* visited : {"MyFish_Menu", "Laboratory_Menu", "Reward_Menu", "Picture_Menu", "Option_Menu"})
                ASSERT_NE(name, visited) << "frame " << (*line)["frame"];
    const auto& last = lines.back()["screen"];
    EXPECT_NE(std::find(last.begin(), last.end(), "Game_Start_Menu"), last.end());
    EXPECT_EQ(app::DesktopShareOf(scene()).outbox().count(), 1u);
    EXPECT_EQ(Data::SoundOn, 1) << "the sound switch ends as it was";
}

// --level starts at once; after a run the bot answers the end screens and picks the next
// car from the start menu, so progress rises a level with every success.
TEST_F(SessionTest, AutoplayFromALevelPlaysOnThroughTheMenus) {
    NoAdverts();  // the declining way through the end screens
    app::Options o;
    o.level = 5;
    o.autoplay = true;
    o.seed = 3;
    o.runs = 3;
    std::vector<app::RunSummary> runs;
    const auto lines = RunTraced(o, &runs);
    ASSERT_EQ(runs.size(), 3u);
    EXPECT_EQ(runs[0].level, 5);
    int unlocked = 5;
    for (size_t i = 0; i < runs.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(runs[i].level, unlocked);
        if (runs[i].success) ++unlocked;
    }
    EXPECT_EQ(Data::fishLevel, unlocked);
    // Each run's end passes the result screen and the coin panel's hand-back to the start menu.
    const Screens changes = ScreenChanges(lines);
    int results = 0;
    for (size_t i = 0; i + 1 < changes.size(); ++i)
        if (changes[i] == std::vector<std::string>{"Game_Result_Menu"}) {
            ++results;
            EXPECT_EQ(changes[i + 1].front(), "Game_Start_Menu");
        }
    EXPECT_EQ(results, 3);
}

// On a screen smaller than the banner at its density, the bot still finds every button it
// taps where a player would, and plays a whole loop; no number of the trace is lost.
TEST_F(SessionTest, AutoplayPlaysALoopUnderABannerTallerThanTheScreen) {
    for (const auto& [width, height] : {std::pair{320, 480}, std::pair{64, 64}}) {
        SCOPED_TRACE(std::to_string(width) + "x" + std::to_string(height));
        Relaunch();
        NoAdverts();
        engine().SetScreen(width, height, 2000.0f);
        app::Options o;
        o.autoplay = true;
        o.seed = 1;
        o.width = width;
        o.height = height;
        o.dpi = 2000.0f;
        std::vector<app::RunSummary> runs;
        const auto lines = RunTraced(o, &runs);
        ASSERT_EQ(runs.size(), 1u);
        EXPECT_TRUE(runs[0].success);
        EXPECT_EQ(lines.back()["fishLevel"], runs[0].level + 1);  // back at the start menu, a level up
        // A NaN is written as null.
        for (const auto& line : lines) ASSERT_EQ(line.dump().find("null"), std::string::npos) << line.dump();
    }
}

// A bot that lets every lane change go crashes into the first car in its lane.
TEST_F(SessionTest, ABotWithoutSkillCrashes) {
    app::Options o;
    o.level = 2;
    o.autoplay = true;
    o.botSkill = 0.0f;
    o.seed = 5;
    o.runs = 1;
    std::vector<app::RunSummary> runs;
    const auto lines = RunTraced(o, &runs);
    ASSERT_EQ(runs.size(), 1u);
    EXPECT_FALSE(runs[0].success);
    EXPECT_LT(runs[0].distance, runs[0].goal);
    // Back at the start menu on the crashed level, which --level had jumped to.
    EXPECT_EQ(Data::fishLevel, 2);
    EXPECT_EQ(lines.back()["level"], 2);
}

// A championship run's line tells the frames to its first car change, the frame its
// distance passes 1500; a run that crashes before it has none, though the run before had one.
TEST_F(SessionTest, ChampionshipRunLinesTellTheFirstCarChange) {
    NoAdverts();
    app::Options o;
    o.level = rules::kChampionshipLevel;
    o.autoplay = true;
    o.botSkill = 0.95f;
    o.seed = 12;
    o.runs = 2;
    std::FILE* out = std::tmpfile();
    ASSERT_NE(out, nullptr);
    std::vector<app::RunSummary> runs;
    const auto lines = RunTraced(o, &runs, out);
    ASSERT_EQ(runs.size(), 2u);
    const auto passed = std::find_if(lines.begin(), lines.end(), [](const auto& l) { return l["distance"] > 1500; });
    ASSERT_NE(passed, lines.end());
    ASSERT_LT((*passed)["frame"].get<std::int64_t>(), runs[0].frames) << "the first run came that far";
    ASSERT_TRUE(runs[0].firstCarChange);
    EXPECT_EQ(*runs[0].firstCarChange, (*passed)["frame"].get<std::int64_t>());  // --level starts at frame 0
    ASSERT_LT(runs[1].distance, 1500) << "the second run is to crash before the change";
    EXPECT_FALSE(runs[1].firstCarChange);

    std::rewind(out);
    char text[512] = {};
    const size_t n = std::fread(text, 1, sizeof text - 1, out);
    std::fclose(out);
    const std::string printed(text, n);
    const std::string first = "run 1: level 89 crash distance " + std::to_string(runs[0].distance) +
                              " goal 2147483647 frames " + std::to_string(runs[0].frames) + " first change " +
                              std::to_string(*runs[0].firstCarChange) + "\n";
    const std::string second = "run 2: level 89 crash distance " + std::to_string(runs[1].distance) +
                               " goal 2147483647 frames " + std::to_string(runs[1].frames) + "\n";
    EXPECT_EQ(printed, first + second);
}

// The test aid's goal replaces a level's own, so that a run ends where it says; the
// championship keeps its goal that is never reached.
TEST_F(SessionTest, AGoalOverrideReplacesTheLevelsGoalButNotTheChampionships) {
    const struct {
        int level;
        float skill;
        bool success;
        int goal;
    } cases[] = {
        {3, 1.0f, true, 300},
        {rules::kChampionshipLevel, 0.0f, false, 2147483647},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.level);
        Relaunch();
        NoAdverts();
        app::Options o;
        o.level = c.level;
        o.autoplay = true;
        o.botSkill = c.skill;
        o.seed = 2;
        o.runs = 1;
        o.goalOverride = 300;
        std::vector<app::RunSummary> runs;
        RunTraced(o, &runs);
        ASSERT_EQ(runs.size(), 1u);
        EXPECT_EQ(runs[0].success, c.success);
        EXPECT_EQ(runs[0].goal, c.goal);
        if (c.success) {
            EXPECT_EQ(runs[0].distance, 300);
        }
    }
}

// Without the bot, headless, nobody answers the end screens: --level ends with its run.
TEST_F(SessionTest, LevelWithoutTheBotEndsWithTheRunAtTheEndScreens) {
    NoAdverts();  // the declining way through the end screens
    app::Options o;
    o.level = 0;
    std::vector<app::RunSummary> runs;
    const auto lines = RunTraced(o, &runs);
    ASSERT_EQ(runs.size(), 1u);
    const auto last = lines.back()["screen"].get<std::vector<std::string>>();
    EXPECT_NE(std::find(last.begin(), last.end(), "Game_Result_Menu"), last.end());
}

// A button the bot needs but cannot reach is a fault of the menus: the session stops
// naming the button and what lies over it.
TEST_F(SessionTest, ABotThatFindsItsButtonCoveredStopsAndSaysSo) {
    engine::GameObject& cover = engine().CreateObject("Cover", &scene().canvas->gameObject());
    cover.AddComponent<engine::Image>().Stretch();
    app::Options o;
    o.headless = true;
    o.autoplay = true;
    app::GameSession session(engine(), scene(), o, nullptr);
    session.StartUp();
    try {
        while (session.Frame()) {
        }
        FAIL() << "the session played on under the cover";
    } catch (const std::runtime_error& e) {
        const std::string what = e.what();
        EXPECT_NE(what.find("autoplay: the button 'IntroPanel' (IntroPanel_OnClick) is covered"), std::string::npos)
            << what;
        EXPECT_NE(what.find("by 'Cover'"), std::string::npos) << what;
    }
}

}  // namespace

// Two sessions with the same seed print the same trace.
TEST(SessionRepeat, SameSeedSameTrace) {
  for (const float skill : {1.0f, 0.5f}) {
    SCOPED_TRACE(skill);
    std::string traces[2];
    for (int k = 0; k < 2; ++k) {
        // What an earlier game left in the class-wide fields must not tell the two apart.
        Data::GameOn = false;
        Data::fishLevel = 0;
        Data::ChampionCar_Distance = 0;
        MainCamera::GameCarSuccess_Bool = false;
        engine::EngineConfig c;
        c.seed = 42;  // as --seed 42 sets it, for the engine and the bot alike
        engine::Engine engine(c);
        app::GameScene scene = app::BuildGameScene(engine, app::SharedContent(), app::DesktopSceneServices(engine));
        app::Options o;
        o.headless = true;
        o.level = 5;
        o.autoplay = true;
        o.botSkill = skill;
        o.seed = 42;
        o.frames = 1500;
        const std::string path = TempPath("repeat" + std::to_string(k));
        o.trace = path;
        {
            app::GameSession session(engine, scene, o, nullptr);
            session.StartUp();
            session.RunToEnd();
        }
        std::ifstream in(path);
        traces[k].assign(std::istreambuf_iterator<char>(in), {});
        std::filesystem::remove(path);
    }
    EXPECT_FALSE(traces[0].empty());
    EXPECT_EQ(traces[0], traces[1]);
  }
}
