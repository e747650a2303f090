// The quit dialog on the whole headless scene: the back key opens and closes it, its yes
// button saves, marks the save done, removes the adverts and quits, in that order, and
// its cross-promotion buttons open the store links of the build settings.
#include "app/scene/GameScene.h"
#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/ui/Image.h"
#include "services/AdMob.h"
#include "tests/game/MenuStaging.h"
#include "ui/Finish_Menu.h"

#include <string>
#include <vector>

namespace {

class FinishMenuTest : public MenuStaging {
protected:
    Finish_Menu& quit() { return *scene().finishMenu; }
};

TEST_F(FinishMenuTest, BackKeyAsksWithNothingOpenAndASecondPressClosesTheQuestion) {
    StartUp();
    hub().IntroPanel_OnClick();
    hub().MainMenuDisppearBtn_Onclick();
    BackKey();
    ASSERT_TRUE(quit().ActiveStateGet());
    BackKey();
    EXPECT_FALSE(quit().ActiveStateGet());
    EXPECT_FALSE(engine().quitRequested());
    BackKey();
    Click("Finish_Menu_CloseBtn");
    EXPECT_FALSE(quit().ActiveStateGet());
    EXPECT_FALSE(engine().quitRequested());
}

// Watches the quit from the inside: at the moment the app hears of it, what was saved,
// whether the save was marked done and whether the adverts were gone.
class QuitWitness : public engine::Behaviour<QuitWitness> {
public:
    const AdMob* adMob = nullptr;
    bool quitSeen = false, savedBefore = false, markedBefore = false, advertsGoneBefore = false;
    std::string saved;
    void Update() override {
        if (quitSeen || !engine::Engine::Current().quitRequested()) return;
        quitSeen = true;
        saved = engine::Engine::Current().preferences().GetString("Mellsko", "");
        markedBefore = Data::FinishSavedCheck;
        advertsGoneBefore = !adMob->adBannerView && !adMob->InterstitialView;
    }
};

TEST_F(FinishMenuTest, YesSavesMarksTheSaveRemovesTheAdvertsThenQuits) {
    StartUp();
    Seconds(3.5f);  // banner and interstitial loaded
    ASSERT_TRUE(scene().adMob->adBannerView);
    ASSERT_TRUE(scene().adMob->InterstitialView);
    auto& witness = engine().CreateObject("QuitWitness").AddComponent<QuitWitness>();
    witness.adMob = scene().adMob;
    Data::fishLevel = 9;
    Data::ChampionCar_Distance = 4321;
    quit().Finish_Menu_SetActive();

    Click("FinishYesBtn");
    EXPECT_TRUE(engine().quitRequested());
    EXPECT_TRUE(Data::FinishSavedCheck);
    EXPECT_FALSE(scene().adMob->adBannerView);
    EXPECT_FALSE(scene().adMob->InterstitialView);
    Frames(1);
    ASSERT_TRUE(witness.quitSeen);
    EXPECT_EQ(witness.saved, R"({"AD_ViewRemove":0,"fishLevel":9,"ChampionCar_Distance":4321})");
    EXPECT_TRUE(witness.markedBefore);
    EXPECT_TRUE(witness.advertsGoneBefore);

    // The quit handler finds the save done and writes nothing more.
    Data::fishLevel = 10;
    engine().SendApplicationQuit();
    EXPECT_EQ(engine().preferences().GetString("Mellsko", ""), witness.saved);
}

TEST_F(FinishMenuTest, CrossPromotionButtonsOpenTheirStoreLinksAndOtherIndicesNothing) {
    StartUp();
    const auto& links = app::SharedContent().settings.recommendStoreLinks;
    ASSERT_EQ(quit().RecommendStoreLinks, links);
    quit().Finish_Menu_SetActive();
    std::vector<std::string> expected;
    for (const int index : {0, 1, 2, 10, 50, 70, 71, 72}) {
        Click(("Recommend_Btn_" + std::to_string(index)).c_str());
        expected.push_back(links.at(index));
    }
    EXPECT_EQ(engine().openedUrls(), expected);
    EXPECT_EQ(expected.back(), Data::GooglePlayMarketURL) << "72 is this game's own page";
    for (const int index : {3, -1, 73, 100}) quit().Recommend_Btn_OnClick(index);
    EXPECT_EQ(engine().openedUrls(), expected);
    EXPECT_TRUE(quit().ActiveStateGet()) << "the dialog stays";
}

}  // namespace
