// Goal distances, the two cars of a level or a championship, their speed gauges and the
// traffic speed that goes with a model, on the assembled scene.
#include "engine/audio/AudioSource.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "services/Sound_Control.h"
#include "tests/game/RunScenario.h"

#include <array>
#include <limits>
#include <ostream>
#include <utility>

namespace {

constexpr int kNeverReached = std::numeric_limits<int>::max();

// Chosen rows of the goal ladder: the first and last levels, the short ones among their
// neighbours, and the rows either side of them.
constexpr std::array<std::pair<int, int>, 8> kGoals{{
    {0, 1200}, {8, 1500}, {11, 2000}, {13, 1700}, {41, 1700}, {75, 1500}, {76, 3300}, {88, 3900},
}};

class LineUpTest : public RunScenario {};

TEST_F(LineUpTest, LevelsSetTheirGoalAndTheChampionshipNeverEnds) {
    StartUp();
    for (const auto& [level, goal] : kGoals) {
        main().Load_First_Set(level, false);
        EXPECT_EQ(MainCamera::goal_Target_Z_Distance, goal) << "level " << level;
        EXPECT_FALSE(main().championShip_Check);
    }
    for (int level : {rules::kChampionshipLevel, rules::kChampionshipLevel + 1, 150}) {
        main().Load_First_Set(level, false);
        EXPECT_EQ(MainCamera::goal_Target_Z_Distance, kNeverReached) << "level " << level;
        EXPECT_TRUE(main().championShip_Check);
    }
}

struct LineUpCase {
    int level;
    int left;
    int right;
};
void PrintTo(const LineUpCase& c, std::ostream* os) { *os << "level " << c.level; }

class LevelLineUpTest : public RunScenario, public ::testing::WithParamInterface<LineUpCase> {};

TEST_P(LevelLineUpTest, LeftDrivesTheLevelsModelAndRightTheOneBefore) {
    const LineUpCase c = GetParam();
    StartUp();
    StartLevel(c.level);
    EXPECT_EQ(main().drivingCar_Level, c.left);
    EXPECT_EQ(main().drivingCar_Level_Sub, c.right);
    GameCar& left = PlayerCar(true);
    GameCar& right = PlayerCar(false);
    ASSERT_NE(&left, &right);
    EXPECT_EQ(ModelOf(left), c.left);
    EXPECT_EQ(ModelOf(right), c.right);
    EXPECT_TRUE(left.GameCar_Left_Check);
    EXPECT_FALSE(right.GameCar_Left_Check);
    EXPECT_TRUE(left.gameCarCheck && right.gameCarCheck);
    EXPECT_TRUE(left.ObjectActiveSelf() && right.ObjectActiveSelf());
}

INSTANTIATE_TEST_SUITE_P(LineUp, LevelLineUpTest,
                         ::testing::Values(LineUpCase{0, 0, 0}, LineUpCase{1, 1, 0}, LineUpCase{45, 45, 44},
                                           LineUpCase{88, 88, 87}));

TEST_F(LineUpTest, ChampionshipDrawsAvoidTheModelsJustDriven) {
    StartUp();
    // After start-up the line-up before the first draw was (0, 0).
    std::pair<int, int> previous{0, 0};
    int draws = 0;
    for (int i = 0; i < 400; ++i) {
        // Any level from the championship's on is the championship; a level run in between resets nothing.
        const int level = i % 7 == 6 ? 10 : rules::kChampionshipLevel + i % 3;
        main().Load_First_Set(level, false);
        const int left = main().drivingCar_Level;
        const int right = main().drivingCar_Level_Sub;
        if (level < rules::kChampionshipLevel) {
            previous = {left, right};
            continue;
        }
        ++draws;
        ASSERT_GE(left, 0);
        ASSERT_LE(left, rules::kLastLevel);
        ASSERT_GE(right, 0);
        ASSERT_LE(right, rules::kLastLevel);
        EXPECT_NE(left, previous.first) << "draw " << i;
        EXPECT_NE(left, previous.second) << "draw " << i;
        EXPECT_NE(right, left) << "draw " << i;
        EXPECT_NE(right, previous.second) << "draw " << i;
        EXPECT_EQ(ModelOf(PlayerCar(true)), left);
        EXPECT_EQ(ModelOf(PlayerCar(false)), right);
        previous = {left, right};
    }
    EXPECT_GT(draws, 300);
}

TEST_F(LineUpTest, ChampionshipCarChangeSwapsBothCarsWhereTheyDrive) {
    StartUp();
    StartLevel(rules::kChampionshipLevel);
    Frames(20);
    const int oldLeft = main().drivingCar_Level;
    const int oldRight = main().drivingCar_Level_Sub;
    GameCar* oldLeftCar = main().GameCar_00;
    GameCar* oldRightCar = main().GameCar_01;

    // Bring the change point to the current distance: the change begins once it is passed.
    const int changeAt = MainCamera::running_Distance;
    main().championShip_CarChange_Distance = changeAt;
    Frames(1);
    EXPECT_EQ(main().championShip_CarChange_Distance, changeAt + 1500);
    EXPECT_TRUE(main().Success_Particle_Check);
    EXPECT_TRUE(main().RunningCar_Fast_Far);

    ASSERT_TRUE(FramesUntil([&] { return main().GameCar_00 != oldLeftCar; }, FramesIn(5.0f)));
    const int newLeft = main().drivingCar_Level;
    const int newRight = main().drivingCar_Level_Sub;
    EXPECT_NE(newLeft, oldLeft);
    EXPECT_NE(newLeft, oldRight);
    EXPECT_NE(newRight, newLeft);
    EXPECT_NE(newRight, oldRight);
    EXPECT_EQ(ModelOf(PlayerCar(true)), newLeft);
    EXPECT_EQ(ModelOf(PlayerCar(false)), newRight);

    // The new cars stand exactly where the old ones were hidden; the old left car may come
    // back as the new right car.
    EXPECT_FALSE(oldRightCar->ObjectActiveSelf());
    EXPECT_EQ(PlayerPosition(false), oldRightCar->transform().position());
    if (oldLeftCar != main().GameCar_01) {
        EXPECT_FALSE(oldLeftCar->ObjectActiveSelf());
        EXPECT_EQ(PlayerPosition(true), oldLeftCar->transform().position());
    }
    EXPECT_NEAR(PlayerPosition(true).z, PlayerPosition(false).z, 1e-3f);
    // The pick-up sound plays and the traffic starts over in its slow approach.
    EXPECT_EQ(sound().Sound_Audio->lastOneShot(), sound().FishCreate_True_Clip.get());
    EXPECT_TRUE(main().RunningCar_Create_Ing);
    EXPECT_TRUE(main().RunningCar_Closing_Ing);
    EXPECT_FLOAT_EQ(main().GameCarSpeed_00, 7.0f);
    EXPECT_FALSE(main().Success_Particle_Check);
}

struct GaugeCase {
    int level;
    bool left;
    float fill;
    const char* text;
};
void PrintTo(const GaugeCase& c, std::ostream* os) { *os << "level " << c.level << (c.left ? " left" : " right"); }

class GaugeTest : public RunScenario, public ::testing::WithParamInterface<GaugeCase> {};

TEST_P(GaugeTest, GaugeShowsTheModelsRating) {
    const GaugeCase c = GetParam();
    StartUp();
    StartLevel(c.level);
    const engine::Image* fill = c.left ? main().Speed_Progress_00 : main().Speed_Progress_01;
    const engine::Text* text = c.left ? main().Speed_Text_00 : main().Speed_Text_01;
    EXPECT_NEAR(fill->fillAmount, c.fill, 5e-4f);
    EXPECT_EQ(text->text, c.text);
}

// Ratings: models 0 to 2 are 35, models 74, 76 and 88 are 70, model 75 is 64.
INSTANTIATE_TEST_SUITE_P(LineUp, GaugeTest,
                         ::testing::Values(GaugeCase{1, true, 0.4925f, "60.0"}, GaugeCase{1, false, 0.4925f, "60.0"},
                                           GaugeCase{76, true, 0.8f, "220.0"}, GaugeCase{75, false, 0.8f, "220.0"},
                                           GaugeCase{75, true, 0.7473f, "192.6"}));

TEST_F(LineUpTest, TrafficSpeedFallsAsTheRatingRises) {
    StartUp();
    // model -> speed: ratings 35, 40, 68 and 70.
    const std::pair<int, float> cases[] = {{0, 35.0f}, {3, 31.0f}, {87, 8.6f}, {74, 7.0f}, {88, 7.0f}};
    for (const auto& [model, speed] : cases) EXPECT_NEAR(main().gameCarSpeedGet(model), speed, 1e-4f) << model;
}

}  // namespace
