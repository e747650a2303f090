// The main menu over the start menu: every shown button can be pressed where it is drawn,
// and none lies on another or on what the start menu needs.
#include "data/Data.h"
#include "engine/core/Engine.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "tests/game/MenuStaging.h"
#include "ui/Game_Start_Menu.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

bool Overlap(const engine::ScreenRect& a, const engine::ScreenRect& b) {
    return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

void ShownButtons(engine::GameObject& o, std::vector<engine::Button*>& out) {
    if (!o.activeSelf()) return;
    if (auto* b = o.GetComponent<engine::Button>()) out.push_back(b);
    for (engine::GameObject* c : o.children()) ShownButtons(*c, out);
}

class MainMenuLayoutTest : public MenuStaging {
protected:
    void SetUp() override {
        MenuStaging::SetUp();
        Data::fishLevel = 0;
        StartUp();
        if (hub().IntroPanel->activeSelf()) hub().IntroPanel_OnClick();
        // Open as it is whenever no run is.
        if (!scene().startMenu->gameObject().activeSelf()) scene().startMenu->Game_Start_Menu_SetActive(false, -1);
        scene().boastMenu->gameObject().SetActive(false);  // the first car's popup
        Frames(2);
        ASSERT_TRUE(scene().startMenu->gameObject().activeInHierarchy());
    }

    std::vector<engine::Button*> MenuButtons() {
        std::vector<engine::Button*> out;
        ShownButtons(hub().MainMenuBtns->gameObject(), out);
        ShownButtons(hub().MainMenuAppearBtn->gameObject(), out);
        return out;
    }
    engine::ScreenRect RectOf(const char* name) {
        engine::GameObject* o = engine().Find(name);
        EXPECT_NE(o, nullptr) << name;
        return o->GetComponent<engine::UiElement>()->screenRect();
    }

    // Each shown button is the one a touch at its centre presses, and no two share room
    // with each other, the go button or the car list.
    void ExpectReachableAndClear() {
        const std::vector<engine::Button*> buttons = MenuButtons();
        const engine::ScreenRect go = scene().startMenu->Go_View->children().front()->GetComponent<engine::UiElement>()->screenRect();
        const engine::ScreenRect list = RectOf("ScrollView");
        for (size_t i = 0; i < buttons.size(); ++i) {
            const std::string& name = buttons[i]->gameObject().name;
            const engine::ScreenRect r = buttons[i]->screenRect();
            ASSERT_GT(r.width, 0) << name;
            const glm::vec2 centre(r.x + r.width / 2, r.y + r.height / 2);
            const engine::UiElement* top = engine::EventSystem::Raycast(engine(), centre);
            EXPECT_EQ(engine::EventSystem::ButtonAt(engine(), centre), buttons[i])
                << name << " is covered by " << (top ? top->gameObject().name : "nothing");
            EXPECT_FALSE(Overlap(r, go)) << name << " on the go button";
            EXPECT_FALSE(Overlap(r, list)) << name << " on the car list";
            for (size_t j = 0; j < i; ++j)
                EXPECT_FALSE(Overlap(r, buttons[j]->screenRect())) << name << " on " << buttons[j]->gameObject().name;
        }
    }
};

TEST_F(MainMenuLayoutTest, ExpandedEveryButtonIsOnTopAndClearOfTheStartMenusControls) {
    ASSERT_TRUE(MainMenuExpanded());
    const std::vector<engine::Button*> buttons = MenuButtons();
    // Its own and those the dialogs add: camera, fold, options, leaderboard, achievements,
    // garage, laboratory, screenshot, link, both bonuses and the coin.
    std::vector<std::string> names;
    for (engine::Button* b : buttons) names.push_back(b->gameObject().name);
    for (const char* n : {"CaremaSetPanel_Btn", "MainMenuDisppearBtn", "Option_Menu_Btn", "LeaderBoard_Btn",
                          "Achievement_Btn", "MyFish_Menu_Btn", "Laboratory_Menu_Btn", "ScreenShot_Btn",
                          "ShareUrl_Btn", "CoinReward_Btn", "ReviewReward_Btn", "MenuCoin"})
        EXPECT_NE(std::find(names.begin(), names.end(), n), names.end()) << n;
    ExpectReachableAndClear();
    // And the preview's arrows stay pressable beside the columns.
    for (const char* arrow : {"Down_1_Btn", "Up_1_Btn"}) {
        const engine::ScreenRect r = RectOf(arrow);
        EXPECT_EQ(engine::EventSystem::ButtonAt(engine(), {r.x + r.width / 2, r.y + r.height / 2}),
                  engine().Find(arrow)->GetComponent<engine::Button>())
            << arrow;
    }
}

TEST_F(MainMenuLayoutTest, FoldedTheUnfoldButtonIsOnTopAndUnfoldsByATouch) {
    Click("MainMenuDisppearBtn");
    Frames(1);
    ASSERT_FALSE(MainMenuExpanded());
    ExpectReachableAndClear();
    const engine::ScreenRect r = hub().MainMenuAppearBtn->screenRect();
    engine().script().ScheduleTap(engine().frameCount(), {r.x + r.width / 2, r.y + r.height / 2});
    Frames(2);
    EXPECT_TRUE(MainMenuExpanded());
}

TEST_F(MainMenuLayoutTest, OpenedDialogsLieOverTheMainMenu) {
    Click("Option_Menu_Btn");
    Frames(1);
    const engine::ScreenRect r = RectOf("LeaderBoard_Btn");
    EXPECT_NE(engine::EventSystem::ButtonAt(engine(), {r.x + r.width / 2, r.y + r.height / 2}),
              engine().Find("LeaderBoard_Btn")->GetComponent<engine::Button>());
}

}  // namespace
