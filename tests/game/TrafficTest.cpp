// The two traffic streams on the assembled scene: where the first cars appear, the slow
// approach, the removal window, the pattern of cars and gaps over a long run, and the
// escape after the goal or at a championship car change.
#include "tests/game/RunScenario.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <ostream>
#include <string>
#include <vector>

namespace {

constexpr float kSlot = 15.75f;

class TrafficTest : public RunScenario {
protected:
    int ActiveCount(bool stream00) {
        int n = 0;
        for (size_t i = 0; i < fish().RunningCar_Array.size(); ++i)
            if (fish().RunningCar_Active_Array[i] && fish().RunningCar_00_Check_Array[i] == stream00) ++n;
        return n;
    }

    // A level under way with no traffic but what the test puts on the road.
    void StartWithPlacedTrafficOnly() {
        StartUp();
        StartLevel(3);
        Frames(5);
        main().RunningCar_Create_Ing_Set(false, false);
        fish().RunningCar_Reset();
    }

    std::vector<GameCar*> ActiveCars(bool stream00) {
        std::vector<GameCar*> cars;
        for (size_t i = 0; i < fish().RunningCar_Array.size(); ++i)
            if (fish().RunningCar_Active_Array[i] && fish().RunningCar_00_Check_Array[i] == stream00)
                cars.push_back(fish().RunningCar_Array[i]);
        return cars;
    }
};

TEST_F(TrafficTest, FirstCarOfEachStreamAppearsOneSlotBeyondTheCreationDistance) {
    StartUp();
    StartLevel(3);
    EXPECT_EQ(ActiveCount(true) + ActiveCount(false), 0);
    Frames(1);
    const float rear = RearZ();
    for (bool stream00 : {true, false}) {
        const auto cars = ActiveCars(stream00);
        ASSERT_EQ(cars.size(), 1u) << (stream00 ? "stream 00" : "stream 01");
        const glm::vec3 p = cars[0]->transform().position();
        // 267.75 + 15.75 = 283.5 ahead, less this frame's closing, with a jitter of -5 to +5.
        EXPECT_GT(p.z - rear, 283.5f - 5.0f - 1.0f);
        EXPECT_LT(p.z - rear, 283.5f + 5.0f);
        // The first run after start-up opens in the right lane of each pair.
        EXPECT_FLOAT_EQ(p.x, stream00 ? kLane00Right : kLane01Right);
        EXPECT_FALSE(cars[0]->gameCarCheck);
    }
}

TEST_F(TrafficTest, NextRunOpensInTheLanesTheLastRunLeft) {
    StartUp();
    StartLevel(88);
    GhostPlayerCars();
    Frames(FramesIn(20.0f));
    const bool left00 = main().RunningCar_Left_00;
    const bool left01 = main().RunningCar_Left_01;
    StartLevel(88);
    Frames(1);
    const auto cars00 = ActiveCars(true);
    const auto cars01 = ActiveCars(false);
    ASSERT_EQ(cars00.size(), 1u);
    ASSERT_EQ(cars01.size(), 1u);
    EXPECT_FLOAT_EQ(cars00[0]->transform().position().x, left00 ? kLane00Left : kLane00Right);
    EXPECT_FLOAT_EQ(cars01[0]->transform().position().x, left01 ? kLane01Left : kLane01Right);
}

TEST_F(TrafficTest, ApproachAtSevenUntilTheMarkerIsWithinFifty) {
    StartUp();
    StartLevel(3);  // left model rating 40, right model rating 35
    int approachFrames = 0;
    while (main().RunningCar_Closing_Ing) {
        ASSERT_FLOAT_EQ(main().GameCarSpeed_00, 7.0f);
        ASSERT_FLOAT_EQ(main().GameCarSpeed_01, 7.0f);
        ASSERT_GE(main().RunningCar_Closing_Z_Value - RearZ(), 50.0f);
        Frames(1);
        ASSERT_LT(++approachFrames, FramesIn(10.0f));
    }
    EXPECT_LT(main().RunningCar_Closing_Z_Value - RearZ(), 50.0f);
    // The rear car gains 55 - 7 per second on a marker 267.75 ahead: about 4.5 seconds.
    EXPECT_NEAR(approachFrames * kFrame, 217.75f / 48.0f, 0.05f);
    EXPECT_FLOAT_EQ(main().GameCarSpeed_00, 31.0f);
    EXPECT_FLOAT_EQ(main().GameCarSpeed_01, 35.0f);
    // Every car of a stream moves with its stream's speed.
    const auto cars = ActiveCars(false);
    ASSERT_FALSE(cars.empty());
    const float z = cars[0]->transform().position().z;
    Frames(1);
    EXPECT_NEAR(cars[0]->transform().position().z - z, 35.0f * kFrame, 1e-3f);
}

struct WindowCase {
    float placedAhead;  // before the frame; the frame closes the gap by 1.1 - 0.14
    bool kept;
};
void PrintTo(const WindowCase& c, std::ostream* os) { *os << c.placedAhead << (c.kept ? " ahead, kept" : " ahead, gone"); }

class TrafficWindowTest : public TrafficTest, public ::testing::WithParamInterface<WindowCase> {};

TEST_P(TrafficWindowTest, CarsOutsideTheWindowLeaveInTheSameFrame) {
    const WindowCase c = GetParam();
    StartUp();
    StartLevel(3);
    Frames(5);
    // The far-left lane: clear of the player car.
    GameCar& car = TrafficAt(true, glm::vec3(kLane00Left, 0.6f, RearZ() + c.placedAhead), 40);
    const size_t slot = static_cast<size_t>(car.RunningCar_Index);
    Frames(1);
    const float gap = car.transform().position().z - RearZ();
    EXPECT_EQ(fish().RunningCar_Active_Array[slot], c.kept) << "gap " << gap;
    EXPECT_EQ(car.ObjectActiveSelf(), c.kept) << "gap " << gap;
}

INSTANTIATE_TEST_SUITE_P(Traffic, TrafficWindowTest,
                         ::testing::Values(WindowCase{317.0f, false}, WindowCase{314.0f, true},
                                           WindowCase{-31.0f, false}, WindowCase{-29.5f, true}));

// The step visits the slots in slot order, whatever order they were taken in, and a slot
// freed by a wreck and taken again before the next step is visited once.
TEST_F(TrafficTest, CarsMoveOnceAFrameInSlotOrder) {
    StartWithPlacedTrafficOnly();
    const float rear = RearZ();
    const int lastSlot = static_cast<int>(fish().RunningCar_Array.size()) - 1;
    GameCar& last = TrafficAt(true, glm::vec3(kLane00Left, 0.6f, rear + 120.0f), lastSlot);
    GameCar& car = TrafficAt(false, glm::vec3(kLane01Right, 0.6f, rear + 80.0f), 20);
    // Freed as a wreck frees it, and taken again at once.
    fish().RunningCar_Active_Array[static_cast<size_t>(car.RunningCar_Index)] = false;
    ASSERT_EQ(&TrafficAt(false, glm::vec3(kLane01Right, 0.6f, rear + 80.0f), 20), &car);

    Frames(1);
    EXPECT_FLOAT_EQ(car.transform().position().z, rear + 80.0f + main().RunningCar_01_MoveValue);
    EXPECT_FLOAT_EQ(last.transform().position().z, rear + 120.0f + main().RunningCar_00_MoveValue);
    // What the step leaves behind is the last car it moved: the one in the last slot.
    EXPECT_FLOAT_EQ(main().RunningCar_GameCar_Gap, last.transform().position().z - main().Back_GameCar_Z);
    EXPECT_FLOAT_EQ(main().RunningCar_Position.z, last.transform().position().z);
}

// A traffic car hung under another object moves as a root one does, in the world: along the
// road by its stream's step, at the traffic height.
TEST_F(TrafficTest, ACarUnderAnotherObjectMovesInTheWorld) {
    StartWithPlacedTrafficOnly();
    const float rear = RearZ();
    GameCar& car = TrafficAt(false, glm::vec3(kLane01Right, 0.6f, rear + 80.0f), 20);
    engine::GameObject& holder = engine().CreateObject("Holder");
    holder.transform().SetPosition({1.0f, 2.0f, 3.0f});
    car.gameObject().SetParent(&holder);
    const glm::vec3 before = car.transform().position();

    Frames(1);
    const glm::vec3 after = car.transform().position();
    EXPECT_NEAR(after.x, before.x, 1e-5f);
    EXPECT_NEAR(after.y, 0.6f, 1e-5f);
    EXPECT_NEAR(after.z, before.z + main().RunningCar_01_MoveValue, 1e-4f);
    EXPECT_NEAR(car.transform().localPosition().z, after.z - 3.0f, 1e-4f);
    EXPECT_EQ(main().RunningCar_Position, glm::vec3(before.x, 0.6f, before.z + main().RunningCar_01_MoveValue));
}

// The fields the step leaves behind belong to the last car it moved, also when the last
// listed slot was freed since (a wreck) or that car leaves the road in this very step: its
// position as read (its height included), its new one, and its gap.
struct LeftBehindCase {
    const char* name;
    bool freeLastSlot;      // the car in the last slot is freed before the step
    float secondAhead;      // where the car before it stands, ahead of the rear player car
};

class TrafficLeftBehindTest : public TrafficTest, public ::testing::WithParamInterface<LeftBehindCase> {};

TEST_P(TrafficLeftBehindTest, FieldsAreTheLastMovedCars) {
    const LeftBehindCase c = GetParam();
    StartWithPlacedTrafficOnly();
    const float rear = RearZ();
    const int lastSlot = static_cast<int>(fish().RunningCar_Array.size()) - 1;
    // Off the traffic height, so that the height read before the move shows.
    GameCar& moved = TrafficAt(false, glm::vec3(kLane01Right, 2.5f, rear + c.secondAhead), 20);
    GameCar& last = TrafficAt(true, glm::vec3(kLane00Left, 0.6f, rear + 150.0f), lastSlot);
    if (c.freeLastSlot) fish().RunningCar_Active_Array[static_cast<size_t>(last.RunningCar_Index)] = false;
    const glm::vec3 before = (c.freeLastSlot ? moved : last).transform().position();

    Frames(1);
    const GameCar& expected = c.freeLastSlot ? moved : last;
    const glm::vec3 after = expected.transform().position();
    EXPECT_EQ(main().RunningCarPosition, before);
    EXPECT_EQ(main().RunningCar_Position, after);
    EXPECT_EQ(after.y, 0.6f);
    EXPECT_EQ(main().RunningCar_GameCar_Gap, after.z - main().Back_GameCar_Z);
    // The car past the window left in the step that moved it.
    if (c.secondAhead > 315.0f) {
        EXPECT_FALSE(moved.ObjectActiveSelf());
    }
}

INSTANTIATE_TEST_SUITE_P(Traffic, TrafficLeftBehindTest,
                         ::testing::Values(LeftBehindCase{"LastSlotInUse", false, 80.0f},
                                           LeftBehindCase{"LastSlotFreed", true, 80.0f},
                                           LeftBehindCase{"LastSlotFreedAndTheOtherLeaves", true, 320.0f}),
                         [](const auto& info) { return std::string(info.param.name); });

// Watches the traffic table frame by frame from the start tap on and notes each car a
// stream creates: its slot in the stream's own moving frame, where the slots stand still,
// and its lane. Also the most cars each stream had on the road at once.
class CreationLog {
public:
    struct Created {
        long slot;
        float x;
    };

    CreationLog(MainCamera& main, FishObject& fish)
        : main_(main), fish_(fish), origin_{main.RunningCar_Target_Z_Value_00, main.RunningCar_Target_Z_Value_01} {}

    void AfterFrame() {
        const float move[2] = {main_.RunningCar_00_MoveValue, main_.RunningCar_01_MoveValue};
        moved_[0] += move[0];
        moved_[1] += move[1];
        int count[2] = {0, 0};
        std::map<const GameCar*, float> nowZ;
        for (size_t i = 0; i < fish_.RunningCar_Array.size(); ++i) {
            if (!fish_.RunningCar_Active_Array[i]) continue;
            const int s = fish_.RunningCar_00_Check_Array[i] ? 0 : 1;
            const GameCar* car = fish_.RunningCar_Array[i];
            const glm::vec3 p = car->transform().position();
            ++count[s];
            nowZ[car] = p.z;
            // New this frame: not on the road before, or put back far from where it drove.
            const auto before = lastZ_.find(car);
            if (before != lastZ_.end() && std::fabs(p.z - before->second - move[s]) < 1.0f) continue;
            const double inStream = p.z - origin_[s] - moved_[s];
            created[s].push_back(Created{std::lround(inStream / kSlot), p.x});
            // The jitter stays within a third of a slot, so the rounding is unambiguous.
            EXPECT_LT(std::fabs(inStream - kSlot * created[s].back().slot), 5.3);
        }
        lastZ_.swap(nowZ);
        for (int s = 0; s < 2; ++s) most[s] = std::max(most[s], count[s]);
    }

    // Cars in the stream's first run of consecutive slots.
    int FirstRun(int stream) const {
        const auto& cars = created[stream];
        size_t k = 1;
        while (k < cars.size() && cars[k].slot == cars[k - 1].slot + 1) ++k;
        return static_cast<int>(k);
    }

    std::vector<Created> created[2];
    int most[2] = {0, 0};

private:
    MainCamera& main_;
    FishObject& fish_;
    float origin_[2];
    double moved_[2] = {0.0, 0.0};
    std::map<const GameCar*, float> lastZ_;
};

TEST_F(TrafficTest, EveryRunOpensWithTwoToFourCarsInEachStream) {
    StartUp();
    std::map<int, int> seen[2];
    for (int run = 0; run < 16; ++run) {
        StartLevel(88);
        GhostPlayerCars();
        CreationLog log(main(), fish());
        for (int f = 0; f < FramesIn(3.0f); ++f) {
            Frames(1);
            log.AfterFrame();
        }
        for (int s = 0; s < 2; ++s) {
            ASSERT_FALSE(log.created[s].empty());
            EXPECT_EQ(log.created[s][0].slot, 1);
            ASSERT_GT(log.created[s].size(), static_cast<size_t>(log.FirstRun(s))) << "no gap yet";
            ++seen[s][log.FirstRun(s)];
        }
    }
    for (const auto& lengths : seen) {
        EXPECT_EQ(lengths.begin()->first, 2);
        EXPECT_EQ(lengths.rbegin()->first, 4);
    }
}

TEST_F(TrafficTest, StreamsAlternateRunsOfCarsAndGapsAndSwitchLaneAfterEachGap) {
    StartUp();
    StartLevel(88);  // slow traffic in both streams: many slots pass
    GhostPlayerCars();
    CreationLog log(main(), fish());
    // 60 seconds: short of the goal (3900), so creation never stops.
    for (int f = 0; f < FramesIn(60.0f); ++f) {
        Frames(1);
        log.AfterFrame();
    }
    ASSERT_FALSE(main().GameCarCrash_Bool);

    // After the opening run, stream 00 has runs of 1 or 2 cars and gaps of exactly one
    // slot; stream 01 runs of 1 to 4 and gaps of 1 to 3 slots.
    const long maxStep[2] = {2, 4};
    const int maxRun[2] = {2, 4};
    for (int s = 0; s < 2; ++s) {
        SCOPED_TRACE(s == 0 ? "stream 00" : "stream 01");
        const auto& cars = log.created[s];
        ASSERT_GT(cars.size(), 60u);
        std::map<long, int> steps;
        std::map<int, int> runs;
        int run = 0;
        for (size_t k = static_cast<size_t>(log.FirstRun(s)); k < cars.size(); ++k) {
            const long step = cars[k].slot - cars[k - 1].slot;
            ++steps[step];
            ASSERT_GE(step, 1) << "car " << k;
            ASSERT_LE(step, maxStep[s]) << "car " << k;
            if (step == 1) {
                EXPECT_FLOAT_EQ(cars[k].x, cars[k - 1].x) << "a run keeps its lane, car " << k;
                ++run;
                continue;
            }
            EXPECT_NE(cars[k].x, cars[k - 1].x) << "after a gap the other lane, car " << k;
            if (run > 0) ++runs[run];
            run = 1;
        }
        for (long step = 2; step <= maxStep[s]; ++step) EXPECT_GT(steps[step], 0) << "no gap of " << step - 1;
        ASSERT_FALSE(runs.empty());
        EXPECT_EQ(runs.begin()->first, 1);
        EXPECT_EQ(runs.rbegin()->first, maxRun[s]);
        EXPECT_LE(run, maxRun[s]);
        // The removal window and the creation distance keep each stream to about 21 cars.
        EXPECT_LE(log.most[s], 21);
    }
}

struct EscapeCase {
    int level;
    float speed;
};
void PrintTo(const EscapeCase& c, std::ostream* os) { *os << "level " << c.level; }

class TrafficEscapeTest : public TrafficTest, public ::testing::WithParamInterface<EscapeCase> {};

TEST_P(TrafficEscapeTest, CarsAheadDriveAwayAndCarsBehindStandAndLeave) {
    const EscapeCase c = GetParam();
    StartUp();
    StartLevel(c.level);
    Frames(10);
    // One car ahead of the left car, one a little behind the right car, both in outer lanes.
    GameCar& ahead = TrafficAt(true, glm::vec3(kLane00Left, 0.6f, PlayerPosition(true).z + 40.0f), 10);
    GameCar& behind = TrafficAt(false, glm::vec3(kLane01Right, 0.6f, PlayerPosition(false).z - 10.0f), 20);
    const size_t behindSlot = static_cast<size_t>(behind.RunningCar_Index);

    // Escape begins with the next distance check: the goal of a level, the car change of
    // the championship.
    if (c.level < rules::kChampionshipLevel)
        MainCamera::goal_Target_Z_Distance = MainCamera::running_Distance + 1;
    else
        main().championShip_CarChange_Distance = MainCamera::running_Distance;
    Frames(1);
    ASSERT_TRUE(main().RunningCar_Fast_Far);
    EXPECT_FALSE(main().RunningCar_Create_Ing);
    EXPECT_FLOAT_EQ(main().GameCarSpeed_00, c.speed);
    EXPECT_FLOAT_EQ(main().GameCarSpeed_01, c.speed);

    const float behindZ = behind.transform().position().z;
    int active = ActiveCount(true) + ActiveCount(false);
    int frames = 0;
    while (fish().RunningCar_Active_Array[behindSlot]) {
        const float aheadZ = ahead.transform().position().z;
        Frames(1);
        ASSERT_LT(++frames, 200);
        EXPECT_NEAR(ahead.transform().position().z - aheadZ, c.speed * kFrame, 1e-3f);
        if (fish().RunningCar_Active_Array[behindSlot]) {
            EXPECT_FLOAT_EQ(behind.transform().position().z, behindZ);
        }
        // No new traffic while escaping.
        const int now = ActiveCount(true) + ActiveCount(false);
        EXPECT_LE(now, active);
        active = now;
    }
    EXPECT_FALSE(behind.ObjectActiveSelf());
    EXPECT_LT(behindZ - RearZ(), -31.5f);
    EXPECT_GT(behindZ - RearZ(), -31.5f - 1.2f);  // removed the first frame it fell that far
}

INSTANTIATE_TEST_SUITE_P(Traffic, TrafficEscapeTest,
                         ::testing::Values(EscapeCase{5, 79.0f}, EscapeCase{rules::kChampionshipLevel, 125.0f}));

}  // namespace
