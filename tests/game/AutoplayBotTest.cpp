// The bot's lane choice: what it makes of the traffic around a car, whether it changes lane
// on a hand-built view of the two lanes, and on the scene that it holds its lane while a
// car is alongside in the other one and moves once that car is gone.
#include "app/session/AutoplayBot.h"
#include "tests/game/RunScenario.h"

#include <limits>
#include <ostream>
#include <vector>

namespace {

using app::AutoplayBot;
using LaneView = AutoplayBot::LaneView;
constexpr float kClear = std::numeric_limits<float>::max();

LaneView View(float gap0, float gap1, bool beside0 = false, bool beside1 = false) {
    LaneView v;
    v.gap[0] = gap0;
    v.gap[1] = gap1;
    v.beside[0] = beside0;
    v.beside[1] = beside1;
    return v;
}

// ---- the view: traffic around the left player car at z 100 in its right lane ------------

constexpr float kLeftLane = -7.7f;
constexpr float kRightLane = -2.6f;
const glm::vec3 kCar(kRightLane, 0.6f, 100.0f);

struct SeeCase {
    const char* name;
    std::vector<glm::vec3> traffic;
    LaneView seen;
};

void PrintTo(const SeeCase& c, std::ostream* os) { *os << c.name; }

class BotSeesTest : public ::testing::TestWithParam<SeeCase> {};

TEST_P(BotSeesTest, TrafficGivesEachLaneItsGapAndWhatIsAlongside) {
    const SeeCase& c = GetParam();
    const float laneX[2] = {kLeftLane, kRightLane};
    LaneView view;
    for (const glm::vec3& t : c.traffic) AutoplayBot::See(view, t, kCar, laneX);
    for (int lane = 0; lane < 2; ++lane) {
        EXPECT_EQ(view.gap[lane], c.seen.gap[lane]) << "lane " << lane;
        EXPECT_EQ(view.beside[lane], c.seen.beside[lane]) << "lane " << lane;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Bot, BotSeesTest,
    ::testing::Values(SeeCase{"nothing", {}, View(kClear, kClear)},
                      SeeCase{"ahead in its lane", {{kRightLane, 0.6f, 130.0f}}, View(kClear, 30.0f)},
                      SeeCase{"the nearer of two counts", {{kRightLane, 0.6f, 150.0f}, {kRightLane, 0.6f, 125.0f}},
                              View(kClear, 25.0f)},
                      SeeCase{"alongside a little ahead", {{kLeftLane, 0.6f, 105.0f}}, View(5.0f, kClear, true)},
                      // Level or behind, a car alongside blocks the lane without narrowing its gap.
                      SeeCase{"alongside behind", {{kLeftLane, 0.6f, 92.0f}}, View(kClear, kClear, true)},
                      SeeCase{"just behind in its lane", {{kRightLane, 0.6f, 98.5f}}, View(kClear, -1.5f, false, true)},
                      SeeCase{"left behind", {{kLeftLane, 0.6f, 90.5f}}, View(kClear, kClear)},
                      SeeCase{"off the lane", {{kLeftLane + 1.7f, 0.6f, 105.0f}}, View(kClear, kClear)},
                      SeeCase{"leaning into the lane", {{kLeftLane + 1.5f, 0.6f, 105.0f}}, View(5.0f, kClear, true)},
                      SeeCase{"both lanes",
                              {{kLeftLane, 0.6f, 140.0f}, {kRightLane, 0.6f, 120.0f}, {kLeftLane, 0.6f, 97.0f}},
                              View(40.0f, 20.0f, true, false)}));

// ---- the decision on a view --------------------------------------------------------------

// With the car at 100 and its stream at 60 the bot looks 40 * 0.75 + 10 = 40 ahead; with its
// stream faster than the car, 10 * 0.75 + 10 = 17.5.
struct DecisionCase {
    const char* name;
    LaneView view;
    bool rightLane;
    float streamSpeed;
    bool change;
};

void PrintTo(const DecisionCase& c, std::ostream* os) { *os << c.name; }

class BotDecidesTest : public ::testing::TestWithParam<DecisionCase> {};

TEST_P(BotDecidesTest, ChangesLaneOnlyIntoAClearerLaneWithNothingAlongside) {
    const DecisionCase& c = GetParam();
    EXPECT_EQ(AutoplayBot::WantsChange(c.view, c.rightLane, 100.0f, c.streamSpeed), c.change);
}

INSTANTIATE_TEST_SUITE_P(
    Bot, BotDecidesTest,
    ::testing::Values(
        DecisionCase{"ahead in its lane, the other free", View(kClear, 20.0f), true, 60.0f, true},
        DecisionCase{"the same from the left lane", View(20.0f, kClear), false, 60.0f, true},
        DecisionCase{"ahead, a car alongside in the other lane", View(kClear, 20.0f, true, false), true, 60.0f, false},
        DecisionCase{"the same from the left lane", View(20.0f, kClear, false, true), false, 60.0f, false},
        DecisionCase{"alongside in its own lane, the other free", View(kClear, 3.0f, false, true), true, 60.0f, true},
        DecisionCase{"just behind in its lane", View(kClear, -1.5f), true, 60.0f, true},
        DecisionCase{"its lane free, the car ahead in the other", View(20.0f, kClear), true, 60.0f, false},
        DecisionCase{"nothing anywhere", View(kClear, kClear), true, 60.0f, false},
        DecisionCase{"ahead beyond what it looks at", View(kClear, 41.0f), true, 60.0f, false},
        DecisionCase{"ahead within what it looks at", View(kClear, 39.0f), true, 60.0f, true},
        DecisionCase{"the other lane barely clearer", View(23.5f, 20.0f), true, 60.0f, false},
        DecisionCase{"the other lane clearer by more than 4", View(24.5f, 20.0f), true, 60.0f, true},
        DecisionCase{"a slow stream is seen from further", View(kClear, 70.0f), true, 7.0f, true},
        DecisionCase{"a stream faster than the car, within 17.5", View(kClear, 17.0f), true, 125.0f, true},
        DecisionCase{"a stream faster than the car, beyond 17.5", View(kClear, 18.0f), true, 125.0f, false}));

// ---- on the scene ------------------------------------------------------------------------

class BotOnTheRoadTest : public RunScenario, public ::testing::WithParamInterface<bool> {};

// Each player car in turn (the left one keeps to its right lane, the right one to its left
// lane at the start): a car closes up ahead in its lane while another runs alongside in the
// other lane. The bot waits, and changes lane as soon as only the other stream's car is there.
TEST_P(BotOnTheRoadTest, WaitsForTheCarAlongsideThenChangesLane) {
    const bool left = GetParam();
    StartUp();
    StartLevel(3);
    GhostPlayerCars();
    Frames(1);
    main().RunningCar_Create_Ing_Set(false, false);
    fish().RunningCar_Reset();

    const bool rightLane = left ? main().GameCarRight_00 : main().GameCarRight_01;
    const float ownX = left ? (rightLane ? kLane00Right : kLane00Left) : (rightLane ? kLane01Right : kLane01Left);
    const float otherX = left ? (rightLane ? kLane00Left : kLane00Right) : (rightLane ? kLane01Left : kLane01Right);
    const glm::vec3 p = PlayerPosition(left);
    TrafficAt(left, glm::vec3(ownX, 0.6f, p.z + 20.0f), 10);
    GameCar& alongside = TrafficAt(left, glm::vec3(otherX, 0.6f, p.z - 3.0f), 20);

    AutoplayBot bot(engine(), main(), fish());
    const auto lane = [&] { return left ? main().GameCarRight_00 : main().GameCarRight_01; };
    const auto otherLane = [&] { return left ? main().GameCarRight_01 : main().GameCarRight_00; };
    const bool otherStart = otherLane();
    for (int i = 0; i < 3; ++i) {
        bot.Decide();
        Frames(1);
    }
    EXPECT_EQ(lane(), rightLane) << "moved into the car alongside";

    // In its place, a car of the other stream: not this car's traffic.
    const glm::vec3 at = alongside.transform().position();
    fish().RunningCar_Active_Array[static_cast<size_t>(alongside.RunningCar_Index)] = false;
    alongside.ObjectSetActive(false);
    TrafficAt(!left, at, 30);
    bot.Decide();
    Frames(1);
    EXPECT_EQ(lane(), !rightLane) << "stayed behind the car ahead";
    EXPECT_EQ(otherLane(), otherStart) << "the other car moved";
}

INSTANTIATE_TEST_SUITE_P(Bot, BotOnTheRoadTest, ::testing::Values(true, false),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             return info.param ? "LeftCar" : "RightCar";
                         });

}  // namespace
