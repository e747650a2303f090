// The run's coin displays on the assembled scene: the run total and its counter, the
// coin display over a car, and the rising value text.
#include "engine/ui/Text.h"
#include "run/GameCarCoin_Object.h"
#include "run/LuckItemValue.h"
#include "tests/game/RunStaging.h"

#include <string>

namespace {

class RunCoinsTest : public RunStaging {
protected:
    engine::Text& TotalText() { return *main().GetCoinValue_Total_Text; }
    engine::GameObject& Counter() { return *main().GetCoinValue_Object; }
    engine::GameObject& CoinDisplay() { return main().GameCarCoin_Object->gameObject(); }

    // What a run could have left behind on the coin displays.
    void Dirty(int total) {
        MainCamera::getCoinValue_Total = total;
        TotalText().SetText(std::to_string(total));
        Counter().SetActive(true);
        CoinDisplay().SetActive(true);
    }
};

class RunCoinsLevelTest : public RunCoinsTest, public ::testing::WithParamInterface<int> {};

TEST_P(RunCoinsLevelTest, StartingALevelZeroesTheTotalAndHidesTheCoins) {
    StartUp();
    EXPECT_EQ(TotalText().text, "0");
    EXPECT_FALSE(Counter().activeSelf());
    EXPECT_FALSE(CoinDisplay().activeSelf());

    Dirty(35);
    StartLevel(GetParam());
    EXPECT_EQ(MainCamera::getCoinValue_Total, 0);
    EXPECT_EQ(TotalText().text, "0");
    EXPECT_FALSE(Counter().activeSelf());
    EXPECT_FALSE(CoinDisplay().activeSelf());
    // Nothing in the run adds coins.
    Frames(FramesIn(3.0f));
    EXPECT_EQ(MainCamera::getCoinValue_Total, 0);
    EXPECT_EQ(TotalText().text, "0");
}

INSTANTIATE_TEST_SUITE_P(RunCoins, RunCoinsLevelTest, ::testing::Values(0, 3, rules::kLastLevel, rules::kChampionshipLevel));

TEST_F(RunCoinsTest, ContinueLeavesTheTotalAndItsTextAsTheyWere) {
    StartUp();
    ASSERT_NO_FATAL_FAILURE(CrashedRunAt(3, 500));
    Dirty(17);
    StartLevel(3, true);
    EXPECT_EQ(MainCamera::getCoinValue_Total, 17);
    EXPECT_EQ(TotalText().text, "17");
    // The displays are hidden all the same.
    EXPECT_FALSE(Counter().activeSelf());
    EXPECT_FALSE(CoinDisplay().activeSelf());
}

TEST_F(RunCoinsTest, CoinDisplayWithoutACarStaysWhereItIs) {
    StartUp();
    CoinDisplay().SetActive(true);
    const glm::vec3 at = CoinDisplay().transform().position();
    StartLevel(3);
    CoinDisplay().SetActive(true);
    Frames(20);
    EXPECT_EQ(CoinDisplay().transform().position(), at);
    EXPECT_FLOAT_EQ(main().GameCarCoin_Object->coinPosition.y, 5.9f);
}

TEST_F(RunCoinsTest, ValueTextShownAtStartRisesAndHidesAfterItsTime) {
    engine::GameObject& text = *engine().Find("LuckItemValue");
    LuckItemValue& value = *text.GetComponent<LuckItemValue>();
    text.SetActive(true);
    const glm::vec3 start = text.transform().position();
    StartUp();

    int frames = 0;
    while (text.activeSelf() && frames < 200) {
        Frames(1);
        ++frames;
    }
    // 1.2 s at 0.02 s a frame: it hides in the frame its time runs out.
    EXPECT_GE(frames, 60);
    EXPECT_LE(frames, 61);
    const glm::vec3 end = text.transform().position();
    EXPECT_NEAR(end.y - start.y, 2.0f * kFrame * static_cast<float>(frames), 1e-4f);
    EXPECT_NEAR(end.y - start.y, 2.4f, 0.05f);
    EXPECT_FLOAT_EQ(end.x, start.x);
    EXPECT_FLOAT_EQ(end.z, start.z);
    EXPECT_FLOAT_EQ(value.leftTime_remove, 1.2f);
    EXPECT_FLOAT_EQ(value.updataLeftTime, kFrame);

    // Hidden, it neither moves nor counts down.
    Frames(30);
    EXPECT_FALSE(text.activeSelf());
    EXPECT_EQ(text.transform().position(), end);
    EXPECT_FLOAT_EQ(value.leftTime_remove, 1.2f);
}

}  // namespace
