// The bonus dialog on the whole headless scene: the coin face's tiers, the video through
// the second network and the floating labels it brings (with their pool), the review face
// and its gem award and store page, and the back key.
#include "app/session/DesktopServices.h"
#include "app/scene/GameScene.h"
#include "engine/core/Engine.h"
#include "engine/core/MathUtil.h"
#include "engine/ui/Image.h"
#include "engine/ui/SpriteRenderer.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextMesh.h"
#include "pools/FishObject.h"
#include "tests/game/MenuStaging.h"
#include "ui/Finish_Menu.h"
#include "ui/RewardItemValue.h"
#include "ui/Reward_Menu.h"

#include <string>
#include <vector>

namespace {

using platform::ads::DesktopAdsMode;
using platform::ads::ShowResult;

// Works the bonus dialog through its named buttons and the back key, and checks what it shows and
// what it gives. The offer comes from the car coin values and the Data settings fixed in SetUp,
// and becomes coins or rubies when the dialog opens. The yes button closes the dialog and asks for
// a video, and only a finished video puts a floating label into the hub's list. The advert mode is
// chosen before the scene starts, and the loads need time to finish before a video can play, which
// StartUpWith takes care of. Labels stay in the list when they hide, so tests look at which ones
// show.
constexpr float kAllLoaded = 3.5f;       // every load and the second network's start-up
constexpr float kVideoAndResult = 2.2f;  // a video and its result a frame later

class RewardMenuTest : public MenuStaging {
protected:
    // With one car and 60 seconds the rate factors are both 1, so only the 4.5 is left: 1000 car
    // coins make an offer of 4500. Both ends of the level range are 0, so the middle model is car
    // 0.
    void SetUp() override {
        MenuStaging::SetUp();
        // The bonus works out at the level-0 car's coins x 4.5 (one car a minute).
        Data::eggToFishLevel_Down = Data::eggToFishLevel_Up = 0;
        Data::fishcountLimit = 1;
        Data::fishCoinCreateTime = 60.0f;
        Data::fishLevel = 0;
    }
    // Puts back the static values, which would otherwise carry over into the tests that follow.
    void TearDown() override {
        Data::fishcountLimit = 6;
        Data::fishCoinCreateTime = 6.0f;
        MenuStaging::TearDown();
    }
    // Looked up on each call and not stored, so no reference is held across a Relaunch().
    Reward_Menu& bonus() { return *scene().rewardMenu; }
    platform::ads::DesktopAds& ads() { return app::DesktopAdvertsOf(engine()); }

    // The mode goes first so that the loads begun at start-up already run under it. Without the
    // wait, the click could come before any video is ready.
    void StartUpWith(DesktopAdsMode mode) {
        ads().SetMode(mode);
        StartUp();
        Seconds(kAllLoaded);
    }
    // The coin face opened, with the level-0 car worth `carCoins`.
    void OpenCoinFace(int carCoins) {
        // Has to be set before the click, as the dialog shows its offer on opening.
        scene().fishObject->FishEachCoinValue_List[0] = carCoins;
        Click("CoinReward_Btn");
    }
    // The labels of the pool that show, with their numbers.
    std::vector<engine::GameObject*> Shown() {
        // The list's size cannot stand for this count, because hidden labels remain in it for
        // reuse.
        std::vector<engine::GameObject*> shown;
        for (engine::GameObject* o : hub().RewardItemValueList)
            if (o->activeSelf()) shown.push_back(o);
        return shown;
    }

    // What a label draws: the number, its shadow and the icon of its own tree, by name.
    struct Drawn {
        std::string value, back;
        engine::SpritePtr icon;
        int icons = 0, texts = 0;  // how many of each the tree holds
    };
    static Drawn DrawnBy(const engine::GameObject& label) {
        Drawn d;
        auto walk = [&d](auto& self, const engine::GameObject& o) -> void {
            if (auto* t = o.GetComponent<engine::TextMesh>()) {
                ++d.texts;
                (o.name == "ValueText_Back" ? d.back : d.value) = t->text;
            }
            if (auto* icon = o.GetComponent<engine::SpriteRenderer>()) {
                ++d.icons;
                d.icon = icon->sprite;
            }
            for (const engine::GameObject* child : o.children()) self(self, *child);
        };
        walk(walk, label);
        return d;
    }
    // A shown label draws `value` (its shadow too) beside `icon`.
    static void ExpectDraws(const engine::GameObject& label, const std::string& value, const engine::SpritePtr& icon) {
        const Drawn d = DrawnBy(label);
        ASSERT_EQ(d.texts, 2);
        ASSERT_EQ(d.icons, 1);
        EXPECT_EQ(d.value, value);
        EXPECT_EQ(d.back, value);
        EXPECT_TRUE(d.icon == icon) << "draws " << (d.icon ? d.icon->name : "no icon") << ", not " << icon->name;
    }
};

// The offer's tiers: coins below 10000, else whole rubies, a half rounding to the even one.
TEST(RewardMenuOffer, CoinsBelowTenThousandElseWholeRubiesHalvesToEven) {
    // For a ruby offer the coins follow the rounded number and not the input, so an offer can pay
    // more or less than x: 35000 gives 4 rubies worth 40000, and 45000 gives the same. Below 10000
    // the fraction is cut off, so 9999.9 stays 9999 and does not become a ruby.
    struct Case {
        float x;
        bool ruby;
        int shown, coinValue;
    } cases[] = {
        {1000.0f, false, 1000, 1000},   {4500.0f, false, 4500, 4500},   {9999.9f, false, 9999, 9999},
        {10000.0f, true, 1, 10000},     {25000.0f, true, 2, 20000},     {35000.0f, true, 4, 40000},
        {45000.0f, true, 4, 40000},     {25001.0f, true, 3, 30000},     {150000000.0f, true, 15000, 150000000},
    };
    for (const Case& c : cases) {
        const Reward_Menu::CoinOffer o = Reward_Menu::OfferFor(c.x);
        EXPECT_EQ(o.ruby, c.ruby) << c.x;
        EXPECT_EQ(o.shown, c.shown) << c.x;
        EXPECT_EQ(o.coinValue, c.coinValue) << c.x;
    }
}

TEST_F(RewardMenuTest, CoinFaceShowsTheOfferAndAFinishedVideoFloatsItsLabel) {
    StartUpWith(DesktopAdsMode::Ready);
    OpenCoinFace(1000);  // 4500 coins
    ASSERT_TRUE(bonus().ActiveStateGet());
    EXPECT_TRUE(bonus().Coin_Panel->activeSelf());
    EXPECT_FALSE(bonus().Review_Panel->activeSelf());
    EXPECT_FALSE(bonus().DontClickPanel->activeSelf());
    EXPECT_EQ(bonus().CoinRewardText->text, "x 4500");
    EXPECT_EQ(bonus().CoinRewardImg->sprite, bonus().CoinManyImage);
    EXPECT_EQ(bonus().CoinValue, 4500);

    Click("CoinRewardYesBtn");
    EXPECT_FALSE(bonus().ActiveStateGet()) << "closes while the video plays";
    Seconds(kVideoAndResult);
    const auto shown = Shown();
    ASSERT_EQ(shown.size(), 1u);
    const RewardItemValue& label = *shown[0]->GetComponent<RewardItemValue>();
    EXPECT_EQ(label.coinValue, 4500);
    // The first label ever made draws its number, not the template's empty one.
    ExpectDraws(*shown[0], "4500", label.CoinManyImage);
    ExpectDraws(*hub().RewardItemValue_Template, "", label.CoinManyImage);  // never written, never drawn
}

TEST_F(RewardMenuTest, RubyOfferGivesItsRoundedCoins) {
    StartUpWith(DesktopAdsMode::Ready);
    OpenCoinFace(10000);  // 45000 coins: 4.5 rubies round to 4
    EXPECT_EQ(bonus().CoinRewardText->text, "x 4");
    EXPECT_EQ(bonus().CoinRewardImg->sprite, bonus().RubyManyImage);
    EXPECT_EQ(bonus().CoinValue, 40000);
    Click("CoinRewardYesBtn");
    Seconds(kVideoAndResult);
    ASSERT_EQ(Shown().size(), 1u);
    const RewardItemValue& label = *Shown()[0]->GetComponent<RewardItemValue>();
    ExpectDraws(*Shown()[0], "4", label.RubyManyImage);
}

// The label's three tiers, each with its icon; each label, made while the ones before it
// still show, draws its own amount, not the one inserted before it.
TEST_F(RewardMenuTest, LabelsShowTheirTierAndIcon) {
    StartUp();
    struct Case {
        int coins;
        const char* shown;
        int icon;  // 0 coin, 1 ruby, 2 diamond
    } cases[] = {{4500, "4500", 0}, {20000, "2", 1}, {9999, "9999", 0}, {25000, "2", 1}, {99999999, "9999", 1},
                 {150000000, "1", 2}, {100000000, "1", 2}, {300, "300", 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.coins);
        hub().RewardItemValue_Insert(c.coins);
        const engine::GameObject& made = *hub().RewardItemValueList.back();
        const RewardItemValue& label = *made.GetComponent<RewardItemValue>();
        const engine::SpritePtr icons[] = {label.CoinManyImage, label.RubyManyImage, label.DiamondManyImage};
        ExpectDraws(made, c.shown, icons[c.icon]);
    }
    EXPECT_EQ(hub().RewardItemValueList.size(), std::size(cases));
}

TEST_F(RewardMenuTest, LabelRisesAndHidesAfterItsTimeThenThePoolReusesIt) {
    StartUp();
    hub().RewardItemValue_Parent = nullptr;  // labels in the world itself, away from the moving camera
    hub().RewardItemValue_Insert(500);
    Frames(50);  // one second
    hub().RewardItemValue_Insert(600);
    ASSERT_EQ(hub().RewardItemValueList.size(), 2u) << "both busy: a second label";
    engine::GameObject& first = *hub().RewardItemValueList[0];
    const RewardItemValue& firstLabel = *first.GetComponent<RewardItemValue>();
    const float y0 = first.transform().position().y;
    Frames(50);
    EXPECT_NEAR(first.transform().position().y - y0, 2.0f, 0.01f) << "rises 2 units a second";
    EXPECT_TRUE(first.activeSelf());
    Seconds(0.6f);  // 2.6 seconds after it showed
    EXPECT_FALSE(first.activeSelf());
    EXPECT_FLOAT_EQ(firstLabel.leftTime_remove, 2.5f);
    EXPECT_TRUE(hub().RewardItemValueList[1]->activeSelf());

    hub().RewardItemValue_Insert(300);
    EXPECT_EQ(hub().RewardItemValueList.size(), 2u) << "the hidden first label comes back";
    EXPECT_TRUE(first.activeSelf());
    EXPECT_EQ(firstLabel.coinValue, 300);
    ExpectDraws(first, "300", firstLabel.CoinManyImage);
    ExpectDraws(*hub().RewardItemValueList[1], "600", firstLabel.CoinManyImage);  // the other keeps its own
    EXPECT_EQ(first.transform().position(), firstLabel.position) << "starts again from its place";
    EXPECT_EQ(first.transform().rotation(), engine::Euler(0, -100, 0));
}

TEST_F(RewardMenuTest, NoVideoReadyOrAVideoNotWatchedToTheEndGivesNothing) {
    for (DesktopAdsMode mode : {DesktopAdsMode::None, DesktopAdsMode::Client, DesktopAdsMode::Skip}) {
        SCOPED_TRACE(platform::ads::DesktopAdsModeName(mode));
        // Each mode gets a fresh launch, so nothing loaded or shown under the previous mode can
        // affect the next. The trace above names the mode when a check fails.
        Relaunch();
        StartUpWith(mode);
        OpenCoinFace(1000);
        Click("CoinRewardYesBtn");
        EXPECT_FALSE(bonus().ActiveStateGet()) << "closes either way";
        Seconds(6.0f);
        EXPECT_TRUE(Shown().empty());
    }
    // Hands the two unsuccessful results straight to the dialog, without a video, to show that the
    // result alone decides.
    bonus().HandleShowResult(ShowResult::Failed);
    bonus().HandleShowResult(ShowResult::Skipped);
    EXPECT_TRUE(Shown().empty());
}

TEST_F(RewardMenuTest, ReviewFaceShowsGemsOpensTheStorePageAndCloses) {
    StartUp();
    Data::fishLevel = 3;
    scene().fishObject->FishEachCoinValue_List[3] = 120;
    Click("ReviewReward_Btn");
    ASSERT_TRUE(bonus().ActiveStateGet());
    EXPECT_TRUE(bonus().Review_Panel->activeSelf());
    EXPECT_FALSE(bonus().Coin_Panel->activeSelf());

    for (int press = 1; press <= 2; ++press) {  // every press shows the award
        Click("ReviewRewardYesBtn");
        EXPECT_FALSE(bonus().ActiveStateGet());
        EXPECT_TRUE(coinPanel().ActiveStateGet());
        // 3600 is thirty times the 120 set above for level 3.
        EXPECT_EQ(coinPanel().coinValue, 3600);
        EXPECT_TRUE(coinPanel().GetJewelryImage->activeSelf());
        // The count grows by one with each press, so a page that failed to open, or opened twice,
        // is caught.
        ASSERT_EQ(engine().openedUrls().size(), static_cast<size_t>(press));
        EXPECT_EQ(engine().openedUrls().back(), app::SharedContent().settings.storeMarketLink);
        // The yes button closed the dialog, so it is opened again for the next press.
        Click("ReviewReward_Btn");
    }
    Seconds(3.0f);
    EXPECT_FALSE(coinPanel().ActiveStateGet()) << "the award hides itself";
}

TEST_F(RewardMenuTest, BackKeyClosesTheBonusDialogWithoutAskingToQuit) {
    StartUp();
    // The intro and the main menu are put away first, so that the back key meets the bonus dialog
    // and not one of them.
    hub().IntroPanel_OnClick();
    hub().MainMenuDisppearBtn_Onclick();
    bonus().Reward_SetActive(false);
    BackKey();
    EXPECT_FALSE(bonus().ActiveStateGet());
    EXPECT_FALSE(scene().finishMenu->ActiveStateGet());
    // One press does one thing: the first only closed the bonus dialog, and the question about
    // quitting comes with the second, when no dialog is left to close.
    BackKey();
    EXPECT_TRUE(scene().finishMenu->ActiveStateGet());
}

}  // namespace
