#include "app/session/GameSession.h"
#include "data/Data.h"
#include "run/MainCamera.h"
#include "tests/support/SceneFixture.h"

#include <nlohmann/json.hpp>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

std::vector<nlohmann::json> ReadLines(const std::string& path) {
    std::vector<nlohmann::json> lines;
    std::ifstream in(path);
    for (std::string line; std::getline(in, line);) lines.push_back(nlohmann::json::parse(line));
    return lines;
}

std::string TempPath(const std::string& name) {
    return (std::filesystem::temp_directory_path() / (name + "_" + std::to_string(::getpid()))).string();
}

class SessionTest : public SceneFixture {
protected:
    // Runs a session on the fixture's scene and returns its trace.
    std::vector<nlohmann::json> RunTraced(app::Options o, std::vector<app::RunSummary>* runs = nullptr) {
        const std::string path = TempPath("trace");
        o.trace = path;
        o.headless = true;
        {
            app::GameSession session(engine(), scene(), o, nullptr);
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
    EXPECT_GT(lines[10]["cars"][0]["z"].get<double>(), 1000.0);
}

TEST_F(SessionTest, ATapOptionSwitchesTheLeftCarsLane) {
    app::Options o;
    o.frames = 5;
    o.level = 0;
    o.taps = {{2, 10.0f}};
    const auto lines = RunTraced(o);
    EXPECT_EQ(lines[1]["cars"][0]["right"], true);
    EXPECT_EQ(lines[2]["cars"][0]["right"], false);
    EXPECT_LT(lines[5]["cars"][0]["x"].get<double>(), -2.7);
}

TEST_F(SessionTest, AutoplayRunsBackToBackAndGoesOnAfterASuccess) {
    app::Options o;
    o.level = 0;
    o.autoplay = true;
    o.runs = 4;
    std::vector<app::RunSummary> runs;
    RunTraced(o, &runs);
    ASSERT_EQ(runs.size(), 4u);
    for (size_t i = 1; i < runs.size(); ++i)
        EXPECT_EQ(runs[i].level, runs[i - 1].success ? runs[i - 1].level + 1 : runs[i - 1].level);
    for (const auto& r : runs) {
        EXPECT_GT(r.frames, 0);
        if (r.success) {
            EXPECT_EQ(r.distance, r.goal);
        }
    }
}

}  // namespace

// Two sessions with the same seed print the same trace.
TEST(SessionRepeat, SameSeedSameTrace) {
    std::string traces[2];
    for (int k = 0; k < 2; ++k) {
        Data::GameOn = false;
        engine::EngineConfig c;
        c.seed = 42;
        engine::Engine engine(c);
        app::GameScene scene = app::BuildGameScene(engine, app::SharedContent());
        app::Options o;
        o.headless = true;
        o.level = 5;
        o.autoplay = true;
        o.frames = 400;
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
