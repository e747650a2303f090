// The start menu on the whole headless scene: its car list, the unlock rule of its three
// modes, lock marks, scrolling, picking, going, the turning preview, and the new-car popup.
#include "data/Data.h"
#include "engine/core/Engine.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/RenderLayers.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "pools/FishObject.h"
#include "run/GameCar.h"
#include "run/MainCamera.h"
#include "tests/support/SceneFixture.h"
#include "ui/Boast_Menu.h"
#include "ui/Game_Start_Menu.h"
#include "ui/UI_Control.h"

#include <glm/gtc/quaternion.hpp>

#include <cmath>
#include <string>

namespace {

// Drives the start menu and the new-car popup through their own methods and button clicks, then
// reads back their fields, images and scene objects. The order matters in each test: the saved
// progress in Data and the last run's result in MainCamera are set first, because
// Game_Start_Menu_SetActive reads them to choose the opening level, the locks and the popup.
// Expected sizes are worked out from the fish templates' colliders, since the displayed models
// carry none.
class StartMenuTest : public SceneFixture {
protected:
    // The progress values are static and outlive a scene, so they go back to zero before StartUp;
    // a level left at 89 would start the next test with every car unlocked.
    void SetUp() override {
        SceneFixture::SetUp();
        Data::fishLevel = 0;
        Data::ChampionCar_Distance = 0;
        StartUp();
        // The hub's start builds the list; until it does, build it as it would.
        if (menu().MyCar_Button_List.empty()) menu().FirstSetting();
    }
    Game_Start_Menu& menu() { return *scene().startMenu; }
    Boast_Menu& boast() { return *scene().boastMenu; }
    // Gives the measured size of a level's template, the only source for expected scales. Nothing
    // is checked here: the level must index the template list and the template must have a box
    // collider.
    const engine::BoxCollider& TemplateBox(int level) {
        return *fish().LevelFishTemplate_List[static_cast<size_t>(level)]->GetComponent<engine::BoxCollider>();
    }
    // Opens as the coin panel does after a run of `level`.
    void OpenAfterRun(int level, bool success) {
        MainCamera::game_Level = level;
        MainCamera::GameCarSuccess_Bool = success;
        menu().Game_Start_Menu_SetActive(false, -1);
    }
};

TEST_F(StartMenuTest, ListHasNinetyButtonsSelectingEveryLevelInOrderWithTwelveSpacers) {
    Data::fishLevel = 89;
    menu().Game_Start_Menu_SetActive(false, 89);
    ASSERT_EQ(menu().MyCar_Button_List.size(), 90u);
    ASSERT_EQ(menu().MyCar_Object_List.size(), 90u);
    ASSERT_EQ(menu().MyCar_LockImg_List.size(), 90u);
    ASSERT_EQ(menu().MyCar_BackImg_List.size(), 90u);
    // Going down from 89, each click after the first has to move the selection by one, so a button
    // that does nothing fails. All levels must be unlocked first, because a locked car ignores the
    // click.
    for (int i = 89; i >= 0; --i) {
        menu().MyCar_Button_List[static_cast<size_t>(i)]->Click();
        EXPECT_EQ(menu().nowSettedLevelNum, i);
    }
    int spacers = 0, columns = 0;
    for (const engine::GameObject* child : menu().MyFishContentPanel->children())
        (child->name == "Blank_Split_Panel_Template" ? spacers : columns)++;
    EXPECT_EQ(spacers, 12);
    EXPECT_EQ(columns, 31);
    // Two spacers first, then three columns and a spacer.
    const auto& row = menu().MyFishContentPanel->children();
    EXPECT_EQ(row[1]->name, "Blank_Split_Panel_Template");
    EXPECT_EQ(row[5]->name, "Blank_Split_Panel_Template");
    EXPECT_EQ(row.back()->name, "Blank_Split_Panel_Template");
    // Every list model is a bare model under its own button.
    for (int i = 0; i < 90; ++i) {
        const engine::GameObject& model = *menu().MyCar_Object_List[static_cast<size_t>(i)];
        EXPECT_EQ(model.parent(), &menu().MyCar_Button_List[static_cast<size_t>(i)]->gameObject()) << i;
        EXPECT_EQ(model.GetComponent<GameCar>(), nullptr) << i;
        EXPECT_EQ(model.GetComponent<engine::Rigidbody>(), nullptr) << i;
        EXPECT_EQ(model.GetComponent<engine::BoxCollider>(), nullptr) << i;
    }
}

// Each list model is scaled so that its length becomes 192 units times a factor per car. Level 6,
// with factor 0.67, ends up 128.64 units long whatever its template measures.
TEST_F(StartMenuTest, ListModelsSitWhereTheirPerCarOffsetsPutThem) {
    struct Case {
        int level;
        float factor;
        float x;
        float y;  // NaN: from the model's height
    };
    // NaN marks a height to be calculated, because zero and negative heights are valid fixed
    // values. It never equals itself, so the check below has to use isnan.
    const float fromHeight = std::nanf("");
    for (const Case& c : {Case{6, 0.67f, 7.0f, -33.0f}, Case{9, 1.0f, -3.0f, fromHeight}, Case{41, 1.0f, 7.0f, -5.0f},
                          Case{30, 1.0f, 7.0f, fromHeight}}) {
        const engine::BoxCollider& box = TemplateBox(c.level);
        const float s = 192.0f / box.size.z * c.factor;
        // Half the scaled height is taken off and 17 added, which puts the underside of tall and
        // low cars on one line. A box 4 long and 2 high gets scale 48 and y = -0.5 * 2 * 48 + 17 =
        // -31.
        const float y = std::isnan(c.y) ? -0.5f * box.size.y * s + 17.0f : c.y;
        const engine::Transform& t = menu().MyCar_Object_List[static_cast<size_t>(c.level)]->transform();
        EXPECT_NEAR(t.localPosition().x, c.x, 1e-4f) << c.level;
        EXPECT_NEAR(t.localPosition().y, y, 1e-3f) << c.level;
        EXPECT_NEAR(t.localPosition().z, -100.0f, 1e-4f) << c.level;
        EXPECT_NEAR(t.localScale().x, s, 1e-3f) << c.level;
    }
}

TEST_F(StartMenuTest, OpeningFollowsTheUnlockRuleInEveryMode) {
    struct Case {
        const char* what;
        int fishLevel;
        bool continueCheck;
        // -1 takes the level from the last run. Any other value overrides that run: the coupon row
        // has a run level of 0 and still opens at 50.
        int fixLevel;
        int runLevel;
        bool success;
        int opensAt;
        // True exactly when the opening level is above the old highest level. Success at 12 with
        // 12 unlocked opens 13 and shows the popup; success at 5 with 30 unlocked replays 5 and
        // shows none.
        bool popup;
    };
    const Case cases[] = {
        {"success at the highest level", 12, false, -1, 12, true, 13, true},
        {"success below the highest level", 30, false, -1, 5, true, 5, false},
        {"success at the last level opens the championship", 88, false, -1, 88, true, 89, true},
        {"crash", 50, false, -1, 40, false, 40, false},
        {"coupon above the highest level", 45, false, 50, 0, false, 50, true},
        {"splash at the highest level", 20, false, 20, 0, false, 20, false},
        {"continue", 30, true, -1, 25, false, 25, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Data::fishLevel = c.fishLevel;
        // All rows share one scene, so a popup left open by one row would fail the next row that
        // expects none, as the second row does after the first.
        boast().ColseBtn_OnClick();
        MainCamera::game_Level = c.runLevel;
        MainCamera::GameCarSuccess_Bool = c.success;
        menu().Game_Start_Menu_SetActive(c.continueCheck, c.fixLevel);
        EXPECT_TRUE(menu().ActiveStateGet());
        EXPECT_EQ(menu().finishGameLevelNum, c.opensAt);
        EXPECT_EQ(menu().nowSettedLevelNum, c.opensAt);
        // Opening the menu can raise the highest level but not lower it: a crash at 40 with 50
        // unlocked leaves 50.
        EXPECT_EQ(Data::fishLevel, std::max(c.fishLevel, c.opensAt));
        EXPECT_EQ(boast().ActiveStateGet(), c.popup);
        // The popup shows a number only below 89. At 89 it shows the championship car instead, so
        // the two cases are checked separately.
        if (c.popup && c.opensAt < 89) {
            EXPECT_EQ(boast().LevelText->text, std::to_string(c.opensAt));
        }
        if (c.popup && c.opensAt == 89) {
            EXPECT_TRUE(boast().ChampionshipCarObject->activeSelf());
        }
        // The list with its Go button and the continue view exclude each other; the mode flag
        // alone decides which is shown, not the level.
        EXPECT_EQ(menu().ScrollView->activeSelf(), !c.continueCheck);
        EXPECT_EQ(menu().Go_View->activeSelf(), !c.continueCheck);
        EXPECT_EQ(menu().Continue_View->activeSelf(), c.continueCheck);
    }
}

TEST_F(StartMenuTest, LockMarksAndBackgroundsFollowTheHighestUnlockedLevel) {
    const auto& colors = scene().ui->BackImgColorList;
    // The palette holds bytes from 0 to 255 while an image's colour holds floats from 0 to 1, so
    // 255 becomes 1.0 before comparing.
    auto color = [](glm::u8vec4 c) { return glm::vec4(c) / 255.0f; };
    // Checks all 90 slots against one highest level, so a slot that keeps its look from an earlier
    // opening is caught too.
    auto check = [&](int highest) {
        for (int i = 0; i < 90; ++i) {
            const size_t k = static_cast<size_t>(i);
            const bool locked = i > highest;
            EXPECT_EQ(menu().MyCar_LockImg_List[k]->activeSelf(), locked) << i;
            EXPECT_EQ(menu().MyCar_Light_List[k], !locked) << i;
            EXPECT_EQ(menu().MyCar_Object_List[k]->layer, locked ? engine::kLayerDark : engine::kLayerLit) << i;
            // The lock is tested first, so gray wins over the slot's own colour. Unlocked, level 4
            // takes palette colour 0 and level 7 colour 1, while 87 to 89 are white. With 10
            // unlocked, slots 11 to 89 are all gray.
            const glm::vec4 want = locked ? color(menu().BackImgColor_gray)
                                   : i <= 86 ? color(colors[k % 2])
                                             : color(menu().BackImgColor_white);
            EXPECT_EQ(menu().MyCar_BackImg_List[k]->color, want) << i;
        }
    };
    Data::fishLevel = 10;
    menu().Game_Start_Menu_SetActive(false, 10);
    check(10);
    // The championship's cup goes dark with every part of it.
    for (const engine::GameObject* part : menu().MyCar_Object_List[89]->children())
        EXPECT_EQ(part->layer, engine::kLayerDark);
    // A coupon to 50: cars 11 to 50 lose their locks and light up.
    menu().Game_Start_Menu_SetActive(false, 50);
    // The saved level was still 10 before this opening. The opening itself raised it to 50, and
    // the marks must show the new value at once, not at the next opening.
    check(50);
    Data::fishLevel = 89;
    menu().Game_Start_Menu_SetActive(false, 89);
    check(89);
}

TEST_F(StartMenuTest, ScrollPositionPutsTheOpeningCarInView) {
    Data::fishLevel = 89;
    // Neighbouring levels share a position: 9 and 11 scroll alike and 12 moves on. The first
    // levels stay at the left end, 0, and the championship sits at the right end, 1.
    const std::pair<int, float> table[] = {{0, 0.0f},         {8, 0.0f},         {9, 0.02067884f}, {11, 0.02067884f},
                                           {12, 0.05356229f}, {86, 0.842765f},   {87, 0.8925094f}, {88, 0.8925094f},
                                           {89, 1.0f}};
    for (auto [level, p] : table) {
        menu().Game_Start_Menu_SetActive(false, level);
        EXPECT_NEAR(menu().ScrollViewScroller->horizontalNormalizedPosition(), p, 2e-5f) << level;
    }
}

TEST_F(StartMenuTest, PickingAndTheLevelStepsMoveOnlyOverUnlockedCars) {
    Data::fishLevel = 20;
    menu().Game_Start_Menu_SetActive(false, 20);
    menu().CarSelect_OnClick(21);
    EXPECT_EQ(menu().nowSettedLevelNum, 20) << "a locked car";
    menu().CarSelect_OnClick(3);
    EXPECT_EQ(menu().nowSettedLevelNum, 3);

    // From `from` with `highest` unlocked, one step up or down selects `to`.
    struct Case {
        int highest, from;
        bool up;
        int to;
    };
    const Case cases[] = {
        {20, 3, true, 4},   {20, 19, true, 20}, {20, 20, true, 20},  // stops at the highest unlocked car
        {0, 0, true, 0},    {89, 88, true, 89}, {89, 89, true, 89},  // and at the championship
        {20, 4, false, 3},  {20, 0, false, 0},  {89, 89, false, 88},
        {20, 89, false, 20},  // shown above the highest (as only a direct call can): back to it
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.from) + (c.up ? " up" : " down") + " with " + std::to_string(c.highest));
        Data::fishLevel = c.highest;
        // This sets the selection directly, without the lock check that CarSelect_OnClick makes.
        // That is how the last row starts at 89 with 20 unlocked, where a step down must land on
        // 20 and not on 88.
        menu().TopViewCar_View_Set(c.from);
        if (c.up) menu().Up_1_Btn_Click();
        else menu().Down_1_Btn_Click();
        EXPECT_EQ(menu().nowSettedLevelNum, c.to);
    }
}

TEST_F(StartMenuTest, ContinueModeHidesTheLevelStepsWithTheListAndTheyDoNothingThere) {
    Data::fishLevel = 30;
    MainCamera::game_Level = 25;
    menu().Game_Start_Menu_SetActive(true, -1);
    // The lines below dereference this pointer, so a missing view ends the test here instead of
    // crashing the whole run.
    ASSERT_NE(menu().UpDown_View, nullptr);
    EXPECT_FALSE(menu().UpDown_View->activeSelf());
    menu().Up_1_Btn_Click();
    menu().Down_1_Btn_Click();
    EXPECT_EQ(menu().nowSettedLevelNum, 25) << "a continue goes on at the crashed run's level";
    menu().Game_Start_Menu_SetActive(false, 25);
    EXPECT_TRUE(menu().UpDown_View->activeSelf());
    menu().Up_1_Btn_Click();
    // With 30 unlocked the step from 25 is allowed again, which shows that the continue mode
    // blocked it and not a lock.
    EXPECT_EQ(menu().nowSettedLevelNum, 26);
}

TEST_F(StartMenuTest, TheSelectedCarsSlotIsFramedAndAHeldSlotDarkensItsBackground) {
    Data::fishLevel = 89;
    menu().Game_Start_Menu_SetActive(false, 12);
    engine::GameObject& mark = *menu().SelectedMark;
    // One mark object is moved from button to button, so its parent tells which car is selected.
    // Its own active flag is not enough: in continue mode it is an ancestor that hides it, which
    // only activeInHierarchy sees.
    auto framed = [&](int level) {
        return mark.activeInHierarchy() &&
               mark.parent() == &menu().MyCar_Button_List[static_cast<size_t>(level)]->gameObject();
    };
    EXPECT_TRUE(framed(12));
    menu().CarSelect_OnClick(3);
    EXPECT_TRUE(framed(3));
    menu().Up_1_Btn_Click();
    EXPECT_TRUE(framed(4));
    for (int level : {87, 89, 0}) {
        menu().CarSelect_OnClick(level);
        EXPECT_TRUE(framed(level)) << level;
    }
    // The frame goes with the list in continue mode.
    MainCamera::game_Level = 0;
    menu().Game_Start_Menu_SetActive(true, -1);
    EXPECT_FALSE(mark.activeInHierarchy());
    // Each slot's button is clear over its background: the background shows the press.
    for (size_t i = 0; i < menu().MyCar_Button_List.size(); ++i)
        EXPECT_EQ(menu().MyCar_Button_List[i]->face(), menu().MyCar_BackImg_List[i]) << i;
}

TEST_F(StartMenuTest, SelectingShowsOneCarItsBadgeAndCoinValueOrTheChampionship) {
    Data::fishLevel = 89;
    Data::ChampionCar_Distance = 4321;
    menu().Game_Start_Menu_SetActive(false, 30);
    // Counts the active previews over the whole list, so an old preview left on beside the new one
    // is noticed. The list may hold null entries, hence the test before the call.
    auto shownPreviews = [&] {
        int n = 0;
        for (const engine::GameObject* o : menu().TopViewCarList) n += o && o->activeSelf();
        return n;
    };
    EXPECT_EQ(shownPreviews(), 1);
    EXPECT_TRUE(menu().TopViewCarList[30]->activeSelf());
    EXPECT_EQ(menu().carModelNow, menu().TopViewCarList[30]);
    EXPECT_EQ(menu().LevelText->text, "30");
    EXPECT_EQ(menu().GameCarCoinText->text, std::to_string(fish().FishEachCoinValue_List[30]));
    EXPECT_TRUE(menu().LevelImg->activeSelf());
    EXPECT_FALSE(menu().ChampionshipImage->activeSelf());
    EXPECT_EQ(menu().ChampionCar_Count_Text->text, "4321");

    menu().CarSelect_OnClick(89);
    EXPECT_EQ(shownPreviews(), 1);
    EXPECT_TRUE(menu().TopViewCarList[89]->activeSelf()) << "the championship's own preview";
    // The championship's preview is active, yet no current model is set. Code that uses
    // carModelNow must therefore expect null while level 89 is selected.
    EXPECT_EQ(menu().carModelNow, nullptr);
    EXPECT_FALSE(menu().LevelImg->activeSelf());
    EXPECT_TRUE(menu().ChampionshipImage->activeSelf());
}

TEST_F(StartMenuTest, PreviewModelsAreBareModelsScaledInThePreviewArea) {
    for (int level : {0, 14, 15, 21, 40, 80}) {
        const engine::GameObject& model = *menu().TopViewCarList[static_cast<size_t>(level)];
        float s = 590.0f / TemplateBox(level).size.z;
        // The two range factors exclude each other, the one for levels up to 14 is separate, and
        // 0.65 applies to all. For level 21 and a box 4 long: 590 / 4 = 147.5, times 0.7068 is
        // 104.25, times 0.65 is about 67.8. Levels 14 and 15 stand on either side of a boundary.
        if (level >= 77 && level <= 83) s *= 0.825f;
        else if (level >= 20 && level <= 23) s *= 0.7068f;
        if (level <= 14) s *= 0.8f;
        EXPECT_EQ(model.parent(), &menu().FishBtnImg->gameObject()) << level;
        EXPECT_NEAR(model.transform().localScale().x, s * 0.65f, 1e-3f) << level;
        EXPECT_EQ(model.transform().localPosition(), glm::vec3(0, -27, -270)) << level;
        EXPECT_EQ(model.GetComponent<engine::BoxCollider>(), nullptr);
    }
}

TEST_F(StartMenuTest, PreviewTurnsThirtyDegreesPerSecondInItsDirection) {
    Data::fishLevel = 40;
    menu().Game_Start_Menu_SetActive(false, 40);
    boast().ColseBtn_OnClick();
    // The direction is drawn anew at each pick, so several picks are tried and the expected start
    // and sign follow TurnRight_Check rather than a fixed side.
    for (int pick = 0; pick < 4; ++pick) {
        menu().CarSelect_OnClick(40);  // the same car again draws a new direction
        const glm::quat start = menu().carModelNow->transform().localRotation();
        EXPECT_EQ(start, menu().TurnRight_Check ? menu().rotationFish_Right : menu().rotationFish_Left);
        Seconds(1.0f);
        // Removing the start rotation leaves only the turn made in this second, in the model's own
        // frame, so the angle does not depend on the pose the preview starts from.
        const glm::quat turn = glm::inverse(start) * menu().carModelNow->transform().localRotation();
        const glm::vec3 nose = turn * glm::vec3(0, 0, 1);
        // The nose starts along +z, which reads as 0 degrees; a nose at (0.5, 0, 0.866) reads as
        // 30. A right turn comes out negative. The half degree allowed is a sixtieth of a second
        // of turning.
        const float yaw = glm::degrees(std::atan2(nose.x, nose.z));
        EXPECT_NEAR(yaw, menu().TurnRight_Check ? -30.0f : 30.0f, 0.5f);
    }
}

TEST_F(StartMenuTest, GoStartsTheSelectedLevelAndExplainsTheTapsOnTheFirstLevels) {
    // Levels 2 and 3 lie on either side of the limit for the explaining image; 0 and 40 are the
    // far ends.
    for (int highest : {0, 2, 3, 40}) {
        Data::fishLevel = highest;
        menu().Game_Start_Menu_SetActive(false, highest);
        boast().ColseBtn_OnClick();
        // The Go button is found as the first child of its view, so putting another child before
        // it breaks this test. The continue test finds its button the same way.
        menu().Go_View->children().front()->GetComponent<engine::Button>()->Click();
        EXPECT_FALSE(menu().ActiveStateGet());
        EXPECT_EQ(MainCamera::game_Level, highest);
        EXPECT_FALSE(MainCamera::reGame_Check);
        EXPECT_TRUE(scene().ui->GameStartPanel->activeSelf());
        EXPECT_EQ(scene().ui->GameStartPanel_ExplainImage->activeSelf(), highest < 3) << highest;
        // The panel is hidden again so that the next pass sees it shown by its own click and not
        // left over from this one.
        scene().ui->GameStartPanel->SetActive(false);
    }
}

TEST_F(StartMenuTest, ContinueGoRelaysTheCrashedLevelAndKeepsTheDistance) {
    Data::fishLevel = 30;
    StartLevel(25);
    Seconds(3.0f);
    const int distance = MainCamera::running_Distance;
    const int goal = MainCamera::goal_Target_Z_Distance;
    // A distance of 0 could not tell a kept value from one that was reset, so the run must have
    // moved before the menu opens.
    ASSERT_GT(distance, 0);
    menu().Game_Start_Menu_SetActive(true, -1);
    EXPECT_EQ(menu().nowSettedLevelNum, 25);
    menu().Continue_View->children().front()->GetComponent<engine::Button>()->Click();
    EXPECT_TRUE(MainCamera::reGame_Check);
    EXPECT_EQ(MainCamera::game_Level, 25);
    // No frame passes between the click and these checks, so the distance and the goal must match
    // exactly.
    EXPECT_EQ(MainCamera::running_Distance, distance);
    EXPECT_EQ(MainCamera::goal_Target_Z_Distance, goal);
}

TEST_F(StartMenuTest, PopupShowsABareScaledCarOrTheChampionship) {
    struct Case {
        int level;
        float factor;
        // The model's height as a share of its scaled box height. For level 21, a box 4 long and 2
        // high has scale 104.25 and sits at -1.2 * 2 * 104.25, about -250.
        float lift;
    };
    // These factors belong to the popup alone. Level 2 has 0.7468 here, but 0.8 * 0.65 = 0.52 in
    // the menu's preview, so the two sets cannot be merged.
    for (const Case& c : {Case{40, 1.0f, -0.45f}, Case{21, 0.7068f, -1.2f}, Case{2, 0.7468f, -0.45f},
                          Case{80, 0.825f, -0.45f}}) {
        boast().FishSetAndActive(c.level);
        Frames(1);  // the previous model goes
        const engine::GameObject& model = *boast().carModelNow;
        const engine::BoxCollider& box = TemplateBox(c.level);
        const float s = 590.0f / box.size.z * c.factor;
        EXPECT_EQ(model.parent(), &boast().FishBtnImg->gameObject());
        // Counted only after a frame has passed, because the replaced car is still a child until
        // then. A third child would mean that old cars pile up with each popup.
        EXPECT_EQ(boast().FishBtnImg->gameObject().children().size(), 2u) << "the cup and one car";
        EXPECT_NEAR(model.transform().localScale().x, s, 1e-3f) << c.level;
        EXPECT_NEAR(model.transform().localPosition().y, c.lift * box.size.y * s, 1e-3f) << c.level;
        EXPECT_EQ(model.GetComponent<GameCar>(), nullptr);
        EXPECT_EQ(model.GetComponent<engine::Rigidbody>(), nullptr);
        EXPECT_EQ(model.GetComponent<engine::BoxCollider>(), nullptr);
        EXPECT_TRUE(boast().LevelImg->activeSelf());
        EXPECT_FALSE(boast().ChampionshipCarObject->activeSelf());
        EXPECT_EQ(boast().LevelText->text, std::to_string(c.level));
        EXPECT_TRUE(boast().ActiveStateGet());
    }
    boast().FishSetAndActive(89);
    Frames(1);
    // Going from a car to the championship must also drop the car: the pointer is cleared and only
    // the cup stays under the image.
    EXPECT_EQ(boast().carModelNow, nullptr);
    EXPECT_EQ(boast().FishBtnImg->gameObject().children().size(), 1u);
    EXPECT_FALSE(boast().LevelImg->activeSelf());
    EXPECT_TRUE(boast().ChampionshipCarObject->activeSelf());
    EXPECT_TRUE(boast().ChampionshipTextObject->activeSelf());
    boast().ColseBtn_OnClick();
    EXPECT_FALSE(boast().ActiveStateGet());
}

}  // namespace
