// What the trace says of a run against the scene it was written from, frame by frame:
// each stream's traffic, each car, each stream's speed, the road and the run's state.
#include "app/session/AutoplayBot.h"
#include "app/session/TraceWriter.h"
#include "pools/FishObject.h"
#include "run/GameCar.h"
#include "run/MainCamera.h"
#include "tests/support/SceneFixture.h"

#include <nlohmann/json.hpp>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

// What the scene holds after a frame, taken the way a test reads it.
struct SceneFacts {
    std::int64_t frame = 0;
    int traffic[2] = {0, 0};  // stream 00, stream 01
    glm::vec3 car[2];
    bool right[2] = {false, false};
    int model[2] = {0, 0};
    float speed[2] = {0.0f, 0.0f};
    std::vector<float> road;
    int distance = 0;
    bool crash = false;
};

class TraceWriterTest : public SceneFixture {
protected:
    SceneFacts Facts(std::int64_t frame) {
        SceneFacts f;
        f.frame = frame;
        for (size_t slot = 0; slot < fish().RunningCar_Array.size(); ++slot)
            if (fish().RunningCar_Active_Array[slot]) ++f.traffic[fish().RunningCar_00_Check_Array[slot] ? 0 : 1];
        const GameCar* cars[2] = {main().GameCar_00, main().GameCar_01};
        for (int i = 0; i < 2; ++i) f.car[i] = cars[i]->transform().position();
        f.right[0] = main().GameCarRight_00;
        f.right[1] = main().GameCarRight_01;
        f.model[0] = main().drivingCar_Level;
        f.model[1] = main().drivingCar_Level_Sub;
        f.speed[0] = main().GameCarSpeed_00;
        f.speed[1] = main().GameCarSpeed_01;
        for (const engine::GameObject* piece : main().LoadActive_List) f.road.push_back(piece->transform().position().z);
        f.distance = MainCamera::running_Distance;
        f.crash = main().GameCarCrash_Bool;
        return f;
    }
};

// A run of level 5 with the bot at the wheel: the streams fill unevenly, the cars change
// lanes and the approach ends with each stream at its own speed.
TEST_F(TraceWriterTest, EachLineHoldsTheSceneOfItsFrame) {
    StartUp();
    StartLevel(5);
    app::AutoplayBot bot(engine(), main(), fish());
    const std::string path =
        (std::filesystem::temp_directory_path() / ("trace_values_" + std::to_string(::getpid()))).string();
    std::vector<SceneFacts> facts;
    {
        app::TraceWriter trace(path);
        for (int i = 0; i < 600; ++i) {
            bot.Decide();
            Frames(1);
            facts.push_back(Facts(engine().frameCount()));
            trace.Write(engine().frameCount(), scene());
        }
        trace.Close();
    }
    std::vector<nlohmann::json> lines;
    {
        std::ifstream in(path);
        for (std::string line; std::getline(in, line);) lines.push_back(nlohmann::json::parse(line));
    }
    std::filesystem::remove(path);
    ASSERT_EQ(lines.size(), facts.size());

    // Each pair in the line differs somewhere in the run, or a swap would go unseen.
    bool trafficDiffers = false, speedsDiffer = false, lanesDiffer = false, modelsDiffer = false;
    for (size_t n = 0; n < lines.size(); ++n) {
        const nlohmann::json& line = lines[n];
        const SceneFacts& f = facts[n];
        SCOPED_TRACE("frame " + std::to_string(f.frame));
        ASSERT_EQ(line["frame"], f.frame);
        EXPECT_EQ(line["traffic"]["00"], f.traffic[0]);
        EXPECT_EQ(line["traffic"]["01"], f.traffic[1]);
        for (int i = 0; i < 2; ++i) {
            const nlohmann::json& car = line["cars"][i];
            EXPECT_NEAR(car["x"].get<double>(), f.car[i].x, 1e-3) << "car " << i;
            EXPECT_NEAR(car["z"].get<double>(), f.car[i].z, 1e-3) << "car " << i;
            EXPECT_EQ(car["right"], f.right[i]) << "car " << i;
            EXPECT_EQ(car["model"], f.model[i]) << "car " << i;
            EXPECT_NEAR(line["speeds"][i].get<double>(), f.speed[i], 1e-3) << "stream " << i;
        }
        ASSERT_EQ(line["road"].size(), f.road.size());
        for (size_t k = 0; k < f.road.size(); ++k) EXPECT_NEAR(line["road"][k].get<double>(), f.road[k], 1e-2);
        EXPECT_EQ(line["distance"], f.distance);
        EXPECT_EQ(line["crash"], f.crash);
        EXPECT_EQ(line["level"], 5);
        trafficDiffers |= f.traffic[0] != f.traffic[1];
        speedsDiffer |= f.speed[0] != f.speed[1];
        lanesDiffer |= f.right[0] != f.right[1];
        modelsDiffer |= f.model[0] != f.model[1];
        if (HasFailure()) break;  // the first frame that disagrees says it all
    }
    EXPECT_TRUE(trafficDiffers);
    EXPECT_TRUE(speedsDiffer);
    EXPECT_TRUE(lanesDiffer);
    EXPECT_TRUE(modelsDiffer);
}

}  // namespace
