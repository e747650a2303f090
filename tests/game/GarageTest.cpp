// The garage and the shop on the whole headless scene: the grid of every car, its lock
// marks by progress, the taps on its cars, and the shop's sale mark and saving close.
#include "data/Data.h"
#include "engine/core/Engine.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/RenderLayers.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "pools/FishObject.h"
#include "tests/support/SceneFixture.h"
#include "ui/Boast_Menu.h"
#include "ui/CarSlotList.h"
#include "ui/FishShop_Menu.h"
#include "ui/MyFish_Menu.h"
#include "ui/UI_Control.h"

#include <string>

namespace {

// These tests drive the garage, the shop and the car popup through their own entry points and read
// the result off the scene's objects. Progress is the static Data::fishLevel. A test writes it
// first and then opens a menu, because the marks, colours and sale state are checked as they stand
// after that opening. From the garage the path goes on through a button's Click to the popup,
// which shows the tapped car's number and a title. The accessors look each menu up through
// scene(), and the helpers turn a car number straight into an index of the garage's lists.
class GarageTest : public SceneFixture {
protected:
    // The level is set between the base set-up and StartUp, so the start-up already runs with
    // level 10 and does not depend on what an earlier test left in the static field.
    void SetUp() override {
        SceneFixture::SetUp();
        Data::fishLevel = 10;
        StartUp();
    }
    MyFish_Menu& garage() { return *scene().garageMenu; }
    FishShop_Menu& shop() { return *scene().shopMenu; }
    Boast_Menu& boast() { return *scene().boastMenu; }
    // The level has to be written before the menu call, since opening is what brings the marks up
    // to date. Calling this again while the garage is still open is allowed; the tap test does so
    // for each row.
    void Open(int fishLevel) {
        Data::fishLevel = fishLevel;
        garage().MyFishMenuSetAndActive();
    }
    // Looks at the layer of the model's root only; the lock test walks the children of a locked
    // model separately.
    bool Lit(int car) {
        return scene().garageMenu->MyFish_Object_List[static_cast<size_t>(car)]->layer == engine::kLayerLit;
    }
    glm::vec4 Back(int car) { return garage().MyFish_BackImg_List[static_cast<size_t>(car)]->color; }
    bool Locked(int car) { return garage().MyFish_LockImg_List[static_cast<size_t>(car)]->activeSelf(); }
};

TEST_F(GarageTest, GridHoldsEveryCarInOrderWithItsModelUnderItsButton) {
    // The four lists run in parallel, one entry for each car from 0 to 88. The sizes are asserted,
    // not just expected, because the loop below indexes the lists without a check.
    ASSERT_EQ(garage().MyFish_Button_List.size(), 89u);
    ASSERT_EQ(garage().MyFish_Object_List.size(), 89u);
    ASSERT_EQ(garage().MyFish_LockImg_List.size(), 89u);
    ASSERT_EQ(garage().MyFish_BackImg_List.size(), 89u);
    for (size_t i = 0; i < 89; ++i) {
        engine::GameObject* model = garage().MyFish_Object_List[i];
        ASSERT_NE(model, nullptr) << i;
        EXPECT_EQ(model->parent(), &garage().MyFish_Button_List[i]->gameObject()) << i;
        // A model in the grid is for show only, so it must carry no physics body of its own.
        EXPECT_EQ(model->GetComponent<engine::Rigidbody>(), nullptr) << i;
    }
    // 28 columns of three, then the fixed columns of 84/85, 86, 87, 88, then the spacer.
    EXPECT_EQ(garage().MyFishContentPanel->children().size(), 28u + 4u + 1u);
    // Car 83 is the last slot of the last column of three (button, slot, column).
    EXPECT_EQ(garage().MyFish_Button_List[83]->gameObject().parent()->parent(),
              garage().MyFishContentPanel->children()[27]);
}

TEST_F(GarageTest, ScaleFactorsFollowTheirTable) {
    const struct {
        int level;
        float factor;
    } cases[] = {{14, 0.843f}, {35, 0.8595f}, {77, 0.825f}, {83, 0.825f}, {20, 0.7068f}, {23, 0.7068f},
                 {47, 0.7068f}, {49, 0.7068f}, {0, 1.0f},  {34, 1.0f},    {84, 1.0f},    {50, 1.0f}};
    // The table goes by exact level and not by range: 35 gives 0.8595 while its neighbour 34 gives
    // 1, and 83 gives 0.825 while 84 gives 1.
    for (const auto& c : cases) EXPECT_FLOAT_EQ(garage().getScaleFact_2(c.level), c.factor) << c.level;
}

TEST_F(GarageTest, LockMarksFollowProgressAndAnUnlockedCarTurnsLitAgain) {
    Open(10);
    EXPECT_TRUE(garage().ActiveStateGet());
    EXPECT_EQ(garage().MainLevelText->text, "10");
    const glm::vec4 gray = CarSlotList::ToColor(garage().BackImgColor_gray);
    // A car is open when its number is at most the level, so 10 is the last open one here. The
    // backgrounds alternate by parity: car 9 takes colour 1, cars 0 and 10 take colour 0.
    for (int car : {0, 9, 10}) {
        EXPECT_FALSE(Locked(car)) << car;
        EXPECT_TRUE(Lit(car)) << car;
        EXPECT_EQ(Back(car), CarSlotList::ToColor(scene().ui->BackImgColorList[static_cast<size_t>(car % 2)])) << car;
    }
    // Car 11 is the first one past the level. Cars 84 and 88 are gray too while locked, though
    // they leave the alternating colours once they are open.
    for (int car : {11, 50, 84, 88}) {
        EXPECT_TRUE(Locked(car)) << car;
        EXPECT_FALSE(Lit(car)) << car;
        EXPECT_EQ(Back(car), gray) << car;
    }
    // The model's whole tree goes dark, not only its root.
    for (engine::GameObject* part : garage().MyFish_Object_List[11]->children())
        EXPECT_EQ(part->layer, engine::kLayerDark);

    garage().SetActiveFalse();
    // The same scene is opened again at the last level, so the cars found dark and gray above must
    // have their lock, layer and colour all undone.
    Open(88);
    for (int car : {11, 50, 83, 84, 88}) {
        EXPECT_FALSE(Locked(car)) << car;
        EXPECT_TRUE(Lit(car)) << car;
    }
    // 83 % 2 is 1, so car 83 still follows the alternating pair; from 84 on the background is
    // white.
    EXPECT_EQ(Back(83), CarSlotList::ToColor(scene().ui->BackImgColorList[1]));
    EXPECT_EQ(Back(84), CarSlotList::ToColor(garage().BackImgColor_white));
    EXPECT_EQ(Back(88), CarSlotList::ToColor(garage().BackImgColor_white));
}

TEST_F(GarageTest, TapOnAnUnlockedCarOpensItsPopupAndOnALockedCarDoesNothing) {
    const struct {
        int fishLevel;
        int car;
        bool opens;
    } cases[] = {{10, 10, true}, {10, 0, true}, {10, 11, false}, {10, 86, false}, {88, 86, true}, {88, 88, true}};
    for (const auto& c : cases) {
        // Closes the popup left by the row before. Without this the row for car 11 would find the
        // popup still open from car 0 and fail.
        boast().ColseBtn_OnClick();
        Open(c.fishLevel);
        garage().MyFish_Button_List[static_cast<size_t>(c.car)]->Click();
        EXPECT_EQ(boast().ActiveStateGet(), c.opens) << c.fishLevel << " " << c.car;
        // The number is compared only where the popup opens; a refused tap makes no promise about
        // the label.
        if (c.opens) {
            EXPECT_EQ(boast().LevelText->text, std::to_string(c.car));
        }
    }
}

// The popup's title: NEW CAR! for a car the start menu has just unlocked, never for one
// the garage shows (the player has had it since its level was won).
TEST_F(GarageTest, ACarPickedInTheGarageIsNoNewCar) {
    // Searches two levels below the popup, card and then child. The fallback text makes a missing
    // title fail the comparison with a readable value.
    const auto title = [&]() -> std::string {
        for (engine::GameObject* card : boast().gameObject().children())
            for (engine::GameObject* child : card->children())
                if (child->name == "Title") return child->GetComponent<engine::Text>()->text;
        return "(no title)";
    };
    Open(10);
    garage().MyFish_Button_List[3]->Click();
    ASSERT_TRUE(boast().ActiveStateGet());
    EXPECT_EQ(title(), "YOUR CAR");
    boast().ColseBtn_OnClick();
    boast().FishSetAndActive(11);  // as the start menu does after level 10's first success
    EXPECT_EQ(title(), "NEW CAR!");
    boast().ColseBtn_OnClick();
    // Taps a car right after the popup showed NEW CAR!, so the title has to be written at each
    // opening and must not linger from the last one.
    garage().MyFish_Button_List[10]->Click();
    EXPECT_EQ(title(), "YOUR CAR");
}

TEST_F(GarageTest, ShopShowsTheSaleMarkOnlyAtTheFinalLevel) {
    const struct {
        int fishLevel;
        int activeLevel;
        bool sale;
    } cases[] = {{88, 88, true}, {87, 76, false}, {50, 43, false}, {0, -7, false}};
    // The shop is not closed between rows, so each opening must work everything out afresh: the
    // first row turns the sale mark on and the second must turn it off again. At level 0 the
    // active level is negative, -7.
    for (const auto& c : cases) {
        Data::fishLevel = c.fishLevel;
        shop().FishShop_MenuSetAndActive();
        EXPECT_TRUE(shop().ActiveStateGet());
        EXPECT_EQ(shop().activeLevel, c.activeLevel) << c.fishLevel;
        EXPECT_EQ(shop().finalLevel, c.sale) << c.fishLevel;
        EXPECT_EQ(shop().SellMagImg->activeSelf(), c.sale) << c.fishLevel;
    }
}

TEST_F(GarageTest, ClosingTheShopSavesTheProgress) {
    // 23 differs from the 10 of the set-up, so a save made with the starting progress cannot
    // satisfy the check below.
    Data::fishLevel = 23;
    shop().FishShop_MenuSetAndActive();
    shop().SetActiveFalse();
    EXPECT_FALSE(shop().ActiveStateGet());
    ASSERT_TRUE(prefs().HasKey("Mellsko"));
    EXPECT_NE(prefs().GetString("Mellsko", "").find("\"fishLevel\":23"), std::string::npos) << prefs().GetString("Mellsko", "");
}

}  // namespace
