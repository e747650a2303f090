// The laboratory on the whole headless scene: each row at its default, its steps up to
// its limit, its prices in coins and gems, the level rows' bounds, and the close.
#include "data/Data.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "services/Sound_Control.h"
#include "tests/support/SceneFixture.h"
#include "ui/LaboratoryItem.h"
#include "ui/Laboratory_Menu.h"
#include "ui/UI_Control.h"

#include <string>

namespace {

// Clicks the rows of the laboratory menu and checks that the value in Data, the row's text and
// price, and its visible marks agree. A test writes starting values straight into Data and then
// shows the menu, which brings them onto the rows; after that the click handlers change value and
// row together. A row is either open with an upgrade button, full at its limit, or, for the two
// level rows, disabled while its bound is not met. The upper level's bound comes from the player's
// level, and the lower level's from the upper one.
class LaboratoryTest : public SceneFixture {
protected:
    void SetUp() override {
        SceneFixture::SetUp();
        // These are statics that outlive a test, so each test puts them back; a car count left at
        // 35 would make the next test start with a full row.
        Data::fishcountLimit = 6;
        Data::fishCoinCreateTime = 6.0f;
        Data::AutoCreateTime = 25.0f;
        Data::eggcountLimit = 6;
        Data::eggTimeGap = 6.0f;
        Data::eggToFishLevel_Up = 0;
        Data::eggToFishLevel_Down = 0;
        StartUp();
        Data::fishLevel = 10;  // after the start-up's load of a fresh record
    }
    Laboratory_Menu& lab() { return *scene().laboratoryMenu; }
    static bool Shown(const engine::Component* c) { return c->gameObject().activeSelf(); }
    // The row's change, price and marks as shown.
    void ExpectOpen(const LaboratoryItem& row, const char* content, const char* price, int coinValue, bool gem,
                    const char* what) {
        EXPECT_EQ(row.ContentText->text, content) << what;
        // In a coin row the text and CoinValue are the same number. In a gem row the text counts
        // gems and CoinValue holds 10,000 times as much, such as "25" and 250000.
        EXPECT_EQ(row.UpgradeBtnValueText->text, price) << what;
        EXPECT_EQ(row.CoinValue, coinValue) << what;
        EXPECT_EQ(row.UpgradeBtnValueImg->sprite, gem ? scene().ui->Gem5Img : scene().ui->Coin5Img) << what;
        EXPECT_TRUE(row.UpgradeBtn->activeSelf()) << what;
        EXPECT_FALSE(Shown(row.FullBtnImage)) << what;
    }
    // A full row shows its bare value, with no arrow to a next one, and the full mark replaces the
    // upgrade button.
    void ExpectFull(const LaboratoryItem& row, const char* text) {
        EXPECT_EQ(row.ContentText->text, text);
        EXPECT_TRUE(Shown(row.FullBtnImage)) << text;
        EXPECT_FALSE(row.UpgradeBtn->activeSelf()) << text;
    }
    engine::AudioSource& OneShots() { return *sound().Sound_Audio; }
};

TEST_F(LaboratoryTest, OpeningShowsEveryValueRowAtItsDefault) {
    lab().LaboratoryMenuActive();
    EXPECT_TRUE(lab().ActiveStateGet());
    EXPECT_EQ(lab().MainLevelText->text, "10");
    // One step is +1 for a count, -0.2 for the coin and parts times (6.0 to 5.8) and -0.3 for the
    // auto time (25.0 to 24.7).
    ExpectOpen(*lab().Fish_MaxCount, "6 -> 7", "200", 200, false, "car count");
    ExpectOpen(*lab().FishCoin_Time, "6.0 -> 5.8", "200", 200, false, "coin time");
    ExpectOpen(*lab().Auto_Time, "25.0 -> 24.7", "200", 200, false, "auto time");
    ExpectOpen(*lab().FishEgg_MaxCount, "6 -> 7", "200", 200, false, "parts count");
    ExpectOpen(*lab().FishEgg_Time, "6.0 -> 5.8", "200", 200, false, "parts time");
    ExpectOpen(*lab().FishLevel_Max, "0 -> 1", "1000", 1000, false, "top level");
    EXPECT_FALSE(Shown(lab().FishLevel_Max->DisableBtnImage));
    // The lower level waits until the upper one is 7 ahead.
    EXPECT_EQ(lab().FishLevel_Min->ContentText->text, "0 -> 1");
    EXPECT_TRUE(Shown(lab().FishLevel_Min->DisableBtnImage));
    EXPECT_FALSE(lab().FishLevel_Min->UpgradeBtn->activeSelf());
}

TEST_F(LaboratoryTest, CarCountClimbsToThirtyFiveWithItsTwoPriceRules) {
    lab().LaboratoryMenuActive();
    // Below 10 the price is 200 x 1.23^(count - 6): 246 at 7, and about 372 at 9. From 10 on it is
    // 700 x 1.8^(count - 10): 700 at 10 and 1260 at 11.
    const struct {
        int value;
        const char* content;
        const char* price;
    } steps[] = {{7, "7 -> 8", "246"}, {9, "9 -> 10", "372"}, {10, "10 -> 11", "700"}, {11, "11 -> 12", "1260"}};
    // The values must rise from row to row, because a click only ever adds to the count. The inner
    // loop ends only if the clicks really move it.
    for (const auto& s : steps) {
        while (Data::fishcountLimit < s.value) lab().Fish_MaxCount_OnClick();
        EXPECT_EQ(lab().Fish_MaxCount->ContentText->text, s.content);
        EXPECT_EQ(lab().Fish_MaxCount->UpgradeBtnValueText->text, s.price) << s.value;
    }
    // The count stands at 11, so 24 clicks reach 35 and the other 16 must change nothing.
    for (int i = 0; i < 40; ++i) lab().Fish_MaxCount_OnClick();
    EXPECT_EQ(Data::fishcountLimit, 35);
    ExpectFull(*lab().Fish_MaxCount, "35");
}

TEST_F(LaboratoryTest, TimeRowsReachTheirFloorExactlyAfterTheirSteps) {
    // The step counts follow from range and step size: (6 - 2) / 0.2 = 20, (25 - 10) / 0.3 = 50
    // and (6 - 1) / 0.2 = 25.
    const struct {
        void (Laboratory_Menu::*click)();
        LaboratoryItem* Laboratory_Menu::*row;
        float* value;
        int steps;
        float floor;
        const char* full;
    } cases[] = {
        {&Laboratory_Menu::FishCoin_Time_OnClick, &Laboratory_Menu::FishCoin_Time, &Data::fishCoinCreateTime, 20,
         2.0f, "2.0"},
        {&Laboratory_Menu::Auto_Time_OnClick, &Laboratory_Menu::Auto_Time, &Data::AutoCreateTime, 50, 10.0f, "10.0"},
        {&Laboratory_Menu::FishEgg_Time_OnClick, &Laboratory_Menu::FishEgg_Time, &Data::eggTimeGap, 25, 1.0f, "1.0"},
    };
    lab().LaboratoryMenuActive();
    for (const auto& c : cases) {
        // Stops one click short, so a row that fills up a step too early fails here.
        for (int i = 0; i < c.steps - 1; ++i) (lab().*c.click)();
        EXPECT_TRUE((lab().*c.row)->UpgradeBtn->activeSelf()) << c.full << " one step before";
        (lab().*c.click)();
        // Compared without tolerance on purpose: subtracting 0.2f or 0.3f many times gathers
        // rounding error, so the last step has to land on the floor value itself.
        EXPECT_EQ(*c.value, c.floor) << "set to exactly its floor";
        ExpectFull(*(lab().*c.row), c.full);
        (lab().*c.click)();
        EXPECT_EQ(*c.value, c.floor) << "no step past the floor";
    }
}

TEST_F(LaboratoryTest, PricesOfTenThousandCoinsAndMoreShowInGems) {
    // Car count at 20: 700 x 1.8^10, about 249,900 coins: 25 gems.
    Data::fishcountLimit = 20;
    // Parts count at 30 (level 24): 200 x 1.47^24, about 2,074,000: 207 gems.
    Data::eggcountLimit = 30;
    // The counts above are written before the menu is shown, since it is the showing that has to
    // bring them onto the rows.
    lab().LaboratoryMenuActive();
    // A gem stands for 10,000 coins and the price goes to the nearest whole gem: about 24.99
    // becomes 25 and about 207.3 becomes 207. CoinValue is then the rounded gems in coins, not the
    // raw price.
    ExpectOpen(*lab().Fish_MaxCount, "20 -> 21", "25", 250000, true, "car count");
    ExpectOpen(*lab().FishEgg_MaxCount, "30 -> 31", "207", 2070000, true, "parts count");
}

TEST_F(LaboratoryTest, LevelRowsStayWithinTheirBounds) {
    Data::fishLevel = 10;  // the upper bound is 10 - 6 = 4
    lab().LaboratoryMenuActive();
    // More clicks than the four allowed. The row then stops as disabled, not full, because a
    // higher player level would let it go on.
    for (int i = 0; i < 10; ++i) lab().FishLevel_Max_OnClick();
    EXPECT_EQ(Data::eggToFishLevel_Up, 4);
    EXPECT_TRUE(Shown(lab().FishLevel_Max->DisableBtnImage));
    EXPECT_FALSE(lab().FishLevel_Max->UpgradeBtn->activeSelf());
    lab().FishLevel_Min_OnClick();
    EXPECT_EQ(Data::eggToFishLevel_Down, 0) << "4 is not 7 ahead of 0";

    Data::fishLevel = 80;  // from 70 on the bound is 7 below: 73
    lab().LaboratoryMenuActive();
    for (int i = 0; i < 100; ++i) lab().FishLevel_Max_OnClick();
    EXPECT_EQ(Data::eggToFishLevel_Up, 73);
    // The lower level may step while the upper one is at least 7 ahead. With 73 above, the step
    // from 66 is allowed and gives 67; the gap is then 6 and the rest do nothing.
    for (int i = 0; i < 100; ++i) lab().FishLevel_Min_OnClick();
    EXPECT_EQ(Data::eggToFishLevel_Down, 67) << "stays 6 below the upper level";
    EXPECT_TRUE(Shown(lab().FishLevel_Min->DisableBtnImage));

    Data::fishLevel = 88;  // the upper level's limit, 77, comes before its bound of 81
    lab().LaboratoryMenuActive();
    // The levels carry over from the block above, so the upper one needs four steps from 73 to 77
    // and the lower one four from 67 to 71.
    for (int i = 0; i < 100; ++i) lab().FishLevel_Max_OnClick();
    EXPECT_EQ(Data::eggToFishLevel_Up, 77);
    ExpectFull(*lab().FishLevel_Max, "77");
    // At the limit the full mark stands alone, without the disabled mark that a row stopped by its
    // bound shows.
    EXPECT_FALSE(Shown(lab().FishLevel_Max->DisableBtnImage));
    for (int i = 0; i < 100; ++i) lab().FishLevel_Min_OnClick();
    EXPECT_EQ(Data::eggToFishLevel_Down, 71);
    ExpectFull(*lab().FishLevel_Min, "71");
}

TEST_F(LaboratoryTest, OnlyAnAllowedStepPlaysTheButtonSound) {
    Data::fishcountLimit = 35;
    lab().LaboratoryMenuActive();
    // Silences whatever is still playing, so that isPlaying() speaks only for the clicks that
    // follow.
    OneShots().Stop();
    lab().Fish_MaxCount_OnClick();
    lab().FishLevel_Min_OnClick();
    EXPECT_FALSE(OneShots().isPlaying()) << "a row at its limit, a row whose bound is not met";
    lab().FishEgg_MaxCount_OnClick();
    EXPECT_TRUE(OneShots().isPlaying());
    EXPECT_EQ(Data::eggcountLimit, 7);
}

TEST_F(LaboratoryTest, CloseSavesTheProgressWithoutTheLaboratoryValues) {
    lab().LaboratoryMenuActive();
    // Changes a laboratory value first, so that its absence from the record below means something.
    lab().FishEgg_MaxCount_OnClick();
    // Set after the menu was opened, so the record has to take the level as it is at closing.
    Data::fishLevel = 31;
    lab().ColseBtn_OnClick();
    EXPECT_FALSE(lab().ActiveStateGet());
    EXPECT_NE(prefs().GetString("Mellsko", "").find("\"fishLevel\":31"), std::string::npos);
    EXPECT_EQ(prefs().GetString("Mellsko", "").find("egg"), std::string::npos);
}

}  // namespace
