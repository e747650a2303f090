// The pools on the assembled scene: the traffic table, the player-car cache, the
// celebration effects, the distance counter and the rewarded-video coin value.
#include "data/Data.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/physics/Rigidbody.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "tests/game/RunScenario.h"

#include <algorithm>
#include <ostream>
#include <set>
#include <string>
#include <vector>

namespace {

// Starts the whole scene in each test and reads the pools back through fish() and main(). Traffic
// is held in parallel arrays indexed by slot: the car, its in-use flag and a flag from the
// request. The tests preset the in-use flags, request a car and check which slot comes back. Car
// and effect reuse is checked by comparing pointers and the engine's live object count before and
// after repeated set-ups or requests. The reward tests write program-wide Data values, so their
// fixture puts those back.
class PoolsTest : public RunScenario {
protected:
    // Counts entries in the list of model numbers, not the cars themselves, so the result means
    // cached cars only while that list has one entry per car.
    int CachedOfModel(int model) {
        const auto& levels = fish().LevelCarLevelNum_List;
        return static_cast<int>(std::count(levels.begin(), levels.end(), model));
    }
};

TEST_F(PoolsTest, TrafficTableHoldsOneHiddenCarOfEveryTrafficModel) {
    StartUp();
    // These 12 models have no traffic car: levels 0 to 87 are 88 models, and 88 - 12 leaves the 76
    // slots asserted below.
    const std::set<int> skipped{27, 43, 47, 71, 74, 75, 76, 79, 80, 81, 82, 83};
    std::vector<int> expected;
    // Slots are packed without gaps, so slot and model drift apart after a skipped model: model 26
    // is in slot 26, but model 28 is in slot 27 and model 87 in slot 75.
    for (int level = 0; level <= 87; ++level)
        if (!skipped.count(level)) expected.push_back(level);

    const auto& table = fish().RunningCar_Array;
    // Fatal checks, because the loop below uses one slot number to index the table, both flag
    // arrays and the expected list.
    ASSERT_EQ(table.size(), 76u);
    EXPECT_EQ(fish().RunningCar_Array_Count, 76);
    EXPECT_EQ(main().RunningCar_Array_Count, 76);
    ASSERT_EQ(fish().RunningCar_Active_Array.size(), 76u);
    ASSERT_EQ(fish().RunningCar_00_Check_Array.size(), 76u);
    for (size_t slot = 0; slot < table.size(); ++slot) {
        EXPECT_EQ(ModelOf(*table[slot]), expected[slot]) << "slot " << slot;
        EXPECT_EQ(table[slot]->RunningCar_Index, static_cast<int>(slot));
        EXPECT_FALSE(table[slot]->ObjectActiveSelf());
        EXPECT_FALSE(fish().RunningCar_Active_Array[slot]);
        EXPECT_EQ(table[slot]->mainCamera, &main());
        EXPECT_NE(table[slot]->carRigidbody, nullptr);
    }
}

// The scene is built with two hidden cars of every model, so that no run makes one; a level
// drives two of them (level 0 both of model 0) and later set-ups take the same ones again.
TEST_F(PoolsTest, EveryModelHasTwoCarsFromTheStartAndSetUpsMakeNoMore) {
    StartUp();
    const size_t made = fish().Level_GameCar_List.size();
    EXPECT_EQ(made, 2u * rules::kLevelCount);
    for (int model = 0; model < rules::kLevelCount; ++model) EXPECT_EQ(CachedOfModel(model), 2) << "model " << model;
    // Taken before the first level starts, so an object left behind by a set-up shows in the final
    // comparison even if the car list has not grown.
    const size_t objects = engine().liveObjectCount();
    StartLevel(0);
    GameCar* first[2] = {main().GameCar_00, main().GameCar_01};
    ASSERT_NE(first[0], first[1]);
    EXPECT_EQ(ModelOf(*first[0]), 0);
    EXPECT_EQ(ModelOf(*first[1]), 0);

    StartLevel(5);
    EXPECT_FALSE(first[0]->ObjectActiveSelf());  // hidden by the set-up
    StartLevel(0);
    // Compared as a set because the two cars of a model may swap places between set-ups; which of
    // them is left is checked separately on the next lines.
    const std::set<GameCar*> again{main().GameCar_00, main().GameCar_01};
    EXPECT_EQ(again, (std::set<GameCar*>{first[0], first[1]}));
    EXPECT_TRUE(main().GameCar_00->GameCar_Left_Check);
    EXPECT_FALSE(main().GameCar_01->GameCar_Left_Check);
    // Going up and then down enters levels both from a lower and from a higher one, with the car
    // and object totals expected to stay as they were at the start.
    for (int level = 0; level < rules::kLevelCount; ++level) StartLevel(level);
    for (int level = rules::kLastLevel; level >= 0; --level) StartLevel(level);
    EXPECT_EQ(fish().Level_GameCar_List.size(), made);
    EXPECT_EQ(engine().liveObjectCount(), objects);
}

// The slots marked as taken beforehand, the slot asked for, and the slot the search must end on.
struct ProbeCase {
    std::vector<int> inUse;
    int requested;
    int taken;
};
// GoogleTest finds this by argument type and prints it in place of raw bytes when a case fails.
void PrintTo(const ProbeCase& c, std::ostream* os) {
    *os << c.inUse.size() << " in use, request " << c.requested << ", take " << c.taken;
}

// Takes the parameter through WithParamInterface because PoolsTest already derives from
// testing::Test; TestWithParam would bring in a second Test base.
class PoolsProbeTest : public PoolsTest, public ::testing::WithParamInterface<ProbeCase> {};

TEST_P(PoolsProbeTest, RequestTakesTheFirstFreeSlotFromTheDrawnOne) {
    const ProbeCase c = GetParam();
    StartUp();
    // Only the flags are set while the cars stay hidden, so the outcome shows that the search goes
    // by the flags and not by what is visible.
    for (int slot : c.inUse) fish().RunningCar_Active_Array[static_cast<size_t>(slot)] = true;
    GameCar* car = fish().RunningCar_Get(c.requested, false);
    ASSERT_NE(car, nullptr);
    EXPECT_EQ(car->RunningCar_Index, c.taken);
    EXPECT_EQ(car, fish().RunningCar_Array[static_cast<size_t>(c.taken)]);
    EXPECT_TRUE(fish().RunningCar_Active_Array[static_cast<size_t>(c.taken)]);
    // The slot's flag follows the second argument: false here, and true in the test that takes a
    // wrecked car again.
    EXPECT_FALSE(fish().RunningCar_00_Check_Array[static_cast<size_t>(c.taken)]);
}

// The search wraps past the last slot: with 74, 75 and 0 in use, a request for 74 tries 74, 75 and
// 0 and takes 1. Slots in use elsewhere do not matter, so with 0 and 1 taken a request for 75 gets
// 75.
INSTANTIATE_TEST_SUITE_P(Pools, PoolsProbeTest,
                         ::testing::Values(ProbeCase{{}, 10, 10}, ProbeCase{{10}, 10, 11},
                                           ProbeCase{{10, 11, 12}, 10, 13}, ProbeCase{{75}, 75, 0},
                                           ProbeCase{{74, 75, 0}, 74, 1}, ProbeCase{{0, 1}, 75, 75}));

// With no free slot the search must still end and return a car, so the caller gets one that is
// already in use: slot 38 of 76 here.
TEST_F(PoolsTest, FullTableGivesTheRequestedSlotAgainInsteadOfSearchingOn) {
    StartUp();
    auto& active = fish().RunningCar_Active_Array;
    std::fill(active.begin(), active.end(), true);
    const int requested = static_cast<int>(active.size()) / 2;
    GameCar* car = fish().RunningCar_Get(requested, true);
    ASSERT_NE(car, nullptr);
    EXPECT_EQ(car->RunningCar_Index, requested);
}

TEST_F(PoolsTest, TakenTrafficCarIsAFreshStillCarFacingForward) {
    StartUp();
    StartLevel(3);
    // Wreck a table car first: dynamic, spinning, crashed and turned round.
    GameCar& car = TrafficAt(true, glm::vec3(kLane00Left, 3.0f, PlayerPosition(true).z + 60.0f), 30);
    const int slot = car.RunningCar_Index;
    car.crashed = true;
    car.carRigidbody->SetKinematic(false);
    // Frees the slot so that the request below lands on this same car; with the flag still set the
    // search would move on to the next free slot.
    fish().RunningCar_Active_Array[static_cast<size_t>(slot)] = false;
    Frames(2);
    car.carRigidbody->SetVelocity(glm::vec3(3.0f, 4.0f, 5.0f));
    car.carRigidbody->SetAngularVelocity(glm::vec3(0.0f, 2.0f, 0.0f));
    Frames(2);
    // Guards the checks below: if the body were not moving by now, finding zero velocity after the
    // request would prove nothing.
    ASSERT_GT(glm::length(car.carRigidbody->velocity()), 1.0f);
    car.transform().SetRotation(engine::Euler(10.0f, 120.0f, 0.0f));
    // Hidden again so that the later active check shows the request itself brings the car back.
    car.ObjectSetActive(false);

    GameCar* again = fish().RunningCar_Get(slot, true);
    ASSERT_EQ(again, &car);
    EXPECT_FALSE(car.crashed);
    EXPECT_FALSE(car.gameCarCheck);
    EXPECT_TRUE(car.carRigidbody->isKinematic());
    EXPECT_EQ(car.carRigidbody->velocity(), glm::vec3(0.0f));
    EXPECT_EQ(car.carRigidbody->angularVelocity(), glm::vec3(0.0f));
    EXPECT_TRUE(car.ObjectActiveSelf());
    EXPECT_TRUE(fish().RunningCar_00_Check_Array[static_cast<size_t>(slot)]);
    // Turns the car's local z axis into the world; a z near 1 means that both the pitch of 10 and
    // the yaw of 120 degrees are gone.
    const glm::vec3 forward = car.transform().rotation() * glm::vec3(0.0f, 0.0f, 1.0f);
    EXPECT_NEAR(forward.z, 1.0f, 1e-5f);

    // Put in a free lane it rides with its stream and nothing else moves it.
    const glm::vec3 at(kLane00Left, 0.6f, PlayerPosition(true).z + 60.0f);
    car.transform().SetPosition(at);
    Frames(3);
    // The stream's move value is a step per frame, so three frames add exactly three of them, and
    // the height stays because a kinematic body does not fall.
    EXPECT_NEAR(car.transform().position().z, at.z + 3 * main().RunningCar_00_MoveValue, 1e-3f);
    EXPECT_FLOAT_EQ(car.transform().position().y, 0.6f);
}

TEST_F(PoolsTest, DistanceCounterOfALevelAndOfTheChampionship) {
    StartUp();
    StartLevel(0);
    EXPECT_EQ(fish().GameCarCountTxt->text, "0 / 1200");
    EXPECT_EQ(fish().DistancePresent_Text->text, "0.0");
    EXPECT_FLOAT_EQ(fish().GameCarCountProgress->fillAmount, 0.0f);
    EXPECT_FLOAT_EQ(fish().DistancePresent_Progress->fillAmount, 0.0f);

    Frames(FramesIn(2.0f));
    const int d = MainCamera::running_Distance;
    // Makes sure the run has really moved on, so that the comparisons below are not made on a
    // counter still near zero.
    ASSERT_GT(d, 100);
    EXPECT_EQ(fish().GameCarCountTxt->text, std::to_string(d) + " / 1200");
    EXPECT_NEAR(fish().GameCarCountProgress->fillAmount, d / 1200.0f, 1e-6f);
    EXPECT_NEAR(fish().DistancePresent_Progress->fillAmount, d / 1200.0f, 1e-6f);
    // The percentage is d / 1200 * 100, which is d / 12, shown with one decimal. At d = 250 that
    // is 20.83 against a text of 20.8; rounding can be off by 0.05, hence the tolerance.
    EXPECT_NEAR(std::stof(fish().DistancePresent_Text->text), d / 12.0f, 0.051f);

    StartLevel(rules::kChampionshipLevel);
    EXPECT_EQ(fish().GameCarCountTxt->text, "0");
    // The championship has no goal to measure against, so the bar is full from the start and stays
    // full while the text shows the bare distance.
    EXPECT_FLOAT_EQ(fish().GameCarCountProgress->fillAmount, 1.0f);
    EXPECT_FALSE(main().DistancePersent_Image->gameObject().activeSelf());
    Frames(FramesIn(1.0f));
    EXPECT_EQ(fish().GameCarCountTxt->text, std::to_string(MainCamera::running_Distance));
    EXPECT_FLOAT_EQ(fish().GameCarCountProgress->fillAmount, 1.0f);
}

struct RewardCase {
    int down, up, countLimit;
    float createTime;
    bool fromView;
    float expected;
};
void PrintTo(const RewardCase& c, std::ostream* os) {
    *os << "levels " << c.down << " to " << c.up << ", " << c.countLimit << " cars every " << c.createTime << " s, "
        << (c.fromView ? "from the view" : "from the panel");
}

class PoolsRewardTest : public PoolsTest, public ::testing::WithParamInterface<RewardCase> {
protected:
    // The Data values outlive a test, so whatever a case wrote would leak into the next tests of
    // the same process.
    void TearDown() override {
        Data::eggToFishLevel_Down = 0;
        Data::eggToFishLevel_Up = 0;
        Data::fishcountLimit = 6;
        Data::fishCoinCreateTime = 6.0f;
        PoolsTest::TearDown();
    }
};

// The value is the middle model's coins * car limit * (60 / create time) * 4.5 from the view or 4
// from the panel, raised to 1000 when it comes out lower.
TEST_P(PoolsRewardTest, VideoRewardIsTheMiddleModelsRateButNeverBelowAThousand) {
    const RewardCase c = GetParam();
    StartUp();
    // Written after the start-up, so the case does not depend on what the start-up leaves in these
    // values.
    Data::eggToFishLevel_Down = c.down;
    Data::eggToFishLevel_Up = c.up;
    Data::fishcountLimit = c.countLimit;
    Data::fishCoinCreateTime = c.createTime;
    const float value = fish().MovieRewardCoin_Value_Get(c.fromView);
    EXPECT_GE(value, 1000.0f);
    EXPECT_FLOAT_EQ(value, c.expected);
    // The result is also kept in the field, and the two must agree.
    EXPECT_FLOAT_EQ(fish().MovieRewardCoin_Value, value);
}

// Coin values: model 0 is 10, model 44 is 245, model 88 is 6000.
INSTANTIATE_TEST_SUITE_P(
    Pools, PoolsRewardTest,
    ::testing::Values(RewardCase{0, 0, 6, 6.0f, true, 2700.0f},     // 10 * 6 * (60 / 6) * 4.5
                      RewardCase{0, 0, 3, 6.0f, false, 1200.0f},    // 10 * 3 * 10 * 4
                      RewardCase{0, 0, 2, 6.0f, true, 1000.0f},     // 900 is raised
                      RewardCase{0, 0, 1, 6.0f, false, 1000.0f},    // 400 is raised
                      RewardCase{0, 0, 0, 6.0f, true, 1000.0f},     // nothing to count
                      RewardCase{0, 0, 6, 600.0f, true, 1000.0f},   // 27 is raised
                      RewardCase{0, 88, 6, 6.0f, true, 66150.0f},   // model 44: 245 * 6 * 10 * 4.5
                      RewardCase{0, 88, 6, 6.0f, false, 58800.0f},  // 245 * 6 * 10 * 4
                      RewardCase{0, 89, 6, 6.0f, false, 58800.0f},  // the middle 44.5 is model 44
                      RewardCase{88, 88, 2, 60.0f, false, 48000.0f}));  // 6000 * 2 * 1 * 4      // 10 * 6 * 0.1 * 4.5 = 27

// The index passed in and the number of the effect pool, 0 to 2, that it must lead to.
struct KindCase {
    int index;
    int pool;
};
void PrintTo(const KindCase& c, std::ostream* os) { *os << "index " << c.index << " -> pool " << c.pool; }

class PoolsParticleTest : public PoolsTest, public ::testing::WithParamInterface<KindCase> {
protected:
    // Returns the pool by reference, so the size checks see the live list and not a copy; a number
    // other than 0 or 1 gives the third pool.
    std::vector<engine::ParticleSystem*>& Pool(int k) {
        return k == 0 ? fish().jumpParticleList_00 : k == 1 ? fish().jumpParticleList_01 : fish().jumpParticleList_02;
    }
};

// Each kind has two effects from the start, one for each car.
TEST_P(PoolsParticleTest, IndexPicksTheKindAndTheEffectGoesToTheChosenCar) {
    const KindCase c = GetParam();
    StartUp();
    for (int k = 0; k < 3; ++k) ASSERT_EQ(Pool(k).size(), 2u) << "pool " << k;
    fish().SuccessParticleInstance_Set(c.index, true);
    for (int k = 0; k < 3; ++k)
        EXPECT_EQ(Pool(k)[0]->isPlaying(), k == c.pool) << "pool " << k;
    engine::ParticleSystem* effect = Pool(c.pool)[0];
    EXPECT_EQ(main().Success_Particle_System_00, effect);
    EXPECT_EQ(main().Success_Particle_Object_00, &effect->gameObject());
    EXPECT_EQ(effect->gameObject().name, "jumpParticle_" + std::to_string(c.pool));

    fish().SuccessParticleInstance_Set(c.index, false);
    // The left car's effect is still playing, so the request for the right car has to take the
    // second one of the pair.
    EXPECT_EQ(main().Success_Particle_System_01, Pool(c.pool)[1]);
    EXPECT_TRUE(Pool(c.pool)[1]->isPlaying());
    EXPECT_EQ(main().Success_Particle_System_00, effect);  // the left one is kept
    EXPECT_EQ(Pool(c.pool).size(), 2u);
}

// Indexes outside 0 to 2, such as 7 and -1, fall to the last pool.
INSTANTIATE_TEST_SUITE_P(Pools, PoolsParticleTest,
                         ::testing::Values(KindCase{0, 0}, KindCase{1, 1}, KindCase{2, 2}, KindCase{7, 2},
                                           KindCase{-1, 2}));

TEST_F(PoolsTest, PlayingEffectIsNotReusedAndAFinishedOneIs) {
    StartUp();
    fish().SuccessParticleInstance_Set(1, true);
    engine::ParticleSystem* first = main().Success_Particle_System_00;
    fish().SuccessParticleInstance_Set(1, false);
    engine::ParticleSystem* second = main().Success_Particle_System_01;
    ASSERT_NE(first, second);
    EXPECT_EQ(fish().jumpParticleList_01.size(), 2u);
    const size_t objects = engine().liveObjectCount();

    // Fatal if the effects do not end within ten seconds of frames, since reuse can only be tested
    // once both have stopped.
    ASSERT_TRUE(FramesUntil([&] { return !first->isPlaying() && !second->isPlaying(); }, FramesIn(10.0f)));
    // Moved away from the origin so that the position check below shows that reuse resets it.
    first->transform().SetPosition(glm::vec3(5.0f, 1.0f, 1200.0f));
    fish().SuccessParticleInstance_Set(1, true);
    EXPECT_EQ(main().Success_Particle_System_00, first);
    EXPECT_TRUE(first->isPlaying());
    EXPECT_EQ(first->transform().position(), glm::vec3(0.0f));
    fish().SuccessParticleInstance_Set(1, false);
    EXPECT_EQ(main().Success_Particle_System_01, second);
    EXPECT_EQ(fish().jumpParticleList_01.size(), 2u);
    EXPECT_EQ(engine().liveObjectCount(), objects);
}

}  // namespace
