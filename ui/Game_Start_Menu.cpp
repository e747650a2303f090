// Opening the start menu in its three modes, the unlock rule, picking and going.
#include "ui/Game_Start_Menu.h"

#include "data/Data.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/ScrollRect.h"
#include "pools/FishObject.h"
#include "run/GameRules.h"
#include "run/MainCamera.h"
#include "services/Sound_Control.h"
#include "ui/Boast_Menu.h"
#include "ui/CarSlotList.h"
#include "ui/Game_Continue_Menu.h"
#include "ui/Game_Result_Menu.h"
#include "ui/UI_Control.h"

#include <algorithm>
#include <array>
#include <cmath>

// Without a running engine the seed is a fixed 1, so the menu can still be constructed.
Game_Start_Menu::Game_Start_Menu()
    : gameRandom(engine::Engine::HasCurrent() ? engine::Engine::Current().NextSeed() : 1u) {}

std::span<const engine::Operation> Game_Start_Menu::Operations() const {
    static constexpr std::array ops{
        QM_OP(Game_Start_Menu, Intro_Start_Menu_SetActive),
        QM_OP(Game_Start_Menu, SetActiveFalse),
        QM_OP(Game_Start_Menu, CarSelect_OnClick),
        QM_OP(Game_Start_Menu, Up_1_Btn_Click),
        QM_OP(Game_Start_Menu, Down_1_Btn_Click),
        QM_OP(Game_Start_Menu, Game_Go_Btn_OnClick),
    };
    return ops;
}

// A fixCarLevel of 0 or more wins over continueCheck: it shows the list at that level. With -1,
// continueCheck true shows the continue view for the run's level, and false shows the list at a
// level worked out from the last run.
void Game_Start_Menu::Game_Start_Menu_SetActive(bool continueCheck, int fixCarLevel) {
    const bool listShown = fixCarLevel >= 0 || !continueCheck;
    ScrollView->SetActive(listShown);
    Go_View->SetActive(listShown);
    Continue_View->SetActive(!listShown);
    if (UpDown_View) UpDown_View->SetActive(listShown);
    if (fixCarLevel >= 0) {
        finishGameLevelNum = fixCarLevel;
    } else if (continueCheck) {
        finishGameLevelNum = MainCamera::game_Level;
    } else if (MainCamera::GameCarSuccess_Bool) {
        // A win moves on only when it unlocks something. Level 12 won with fishLevel 12 gives 13;
        // with fishLevel 20 the next car is already open, so the selection stays at 12.
        int next = MainCamera::game_Level + 1;
        if (next >= rules::kChampionshipLevel) next = rules::kChampionshipLevel;
        finishGameLevelNum = next > Data::fishLevel ? next : MainCamera::game_Level;
    } else {
        finishGameLevelNum = MainCamera::game_Level;
    }

    // Either screen may be missing from a scene that does not offer it.
    if (UI_Control->Game_Continue_Menu) UI_Control->Game_Continue_Menu->SetActiveFalse();
    if (UI_Control->Game_Result_Menu) UI_Control->Game_Result_Menu->SetActiveFalse();
    gameObject().SetActive(true);
    TopViewCar_View_Set(finishGameLevelNum);
    ScrolPosition_Set(finishGameLevelNum);

    // This is where a car is unlocked. Data::fishLevel has to rise before the save and before the
    // lock marks are applied below, or the new car would still be marked as locked.
    if (Data::fishLevel < finishGameLevelNum) {
        Data::fishLevel = finishGameLevelNum;
        UI_Control->Boast_Menu->FishSetAndActive(finishGameLevelNum);
        FishObject->DataControl->DataSave();
    }

    CarSlotList slots{MyCar_Button_List, MyCar_BackImg_List, MyCar_LockImg_List};
    slots.LockMarksApply(Data::fishLevel, MyCar_Object_List, MyCar_Light_List,
                         {BackImgColor_gray, UI_Control->BackImgColorList, 86, BackImgColor_white});
}

// Passing the highest unlocked level as a fixed one opens the list there, whatever the last run
// left in MainCamera.
void Game_Start_Menu::Intro_Start_Menu_SetActive() { Game_Start_Menu_SetActive(false, Data::fishLevel); }

void Game_Start_Menu::SetActiveFalse() { gameObject().SetActive(false); }
bool Game_Start_Menu::ActiveStateGet() const { return gameObject().activeSelf(); }

void Game_Start_Menu::CarSelect_OnClick(int carIndex) {
    if (Data::fishLevel < carIndex) return;  // a locked car: no sound, no change
    UI_Control->Sound_Control->ButtonPushSound_Play();
    TopViewCar_View_Set(carIndex);
}

// The steps stop at the highest unlocked car, so that go never starts a locked level; in
// continue mode they do nothing, as the continue goes on at the crashed run's level.
bool Game_Start_Menu::ContinueShown() const { return Continue_View && Continue_View->activeSelf(); }

void Game_Start_Menu::Up_1_Btn_Click() {
    if (ContinueShown()) return;
    // Before any selection nowSettedLevelNum is -1, so a step up would land on level 0.
    const int level = nowSettedLevelNum + 1;
    if (level < rules::kLevelCountWithChampionship && level <= Data::fishLevel) TopViewCar_View_Set(level);
}

void Game_Start_Menu::Down_1_Btn_Click() {
    if (ContinueShown()) return;
    // The min also pulls a selection above the unlocked cars back into range: at 10 with fishLevel
    // 7, one step down gives 7, not 9.
    const int level = std::min(nowSettedLevelNum - 1, Data::fishLevel);
    if (level >= 0) TopViewCar_View_Set(level);
}

// Turns a level into a scroll position from 0 to 1. The list's two ends have fixed values; between
// them the position moves by column.
void Game_Start_Menu::ScrolPosition_Set(int level) {
    float p;
    if (level >= rules::kChampionshipLevel) {
        p = 1.0f;
    } else if (level == 87 || level == 88) {
        p = 0.8925094f;
    } else if (level <= 8) {
        p = 0.0f;
    } else {
        // Single precision on purpose: the constants were fitted to the list's layout in floats.
        const float column = std::floor(static_cast<float>(level) / 3.0f);
        // Three levels share a column, and so a position: 30, 31 and 32 give column 10 and 7 *
        // 0.032883447 + 0.02067884, about 0.251. Level 9, the first to get here, gives 0.02067884.
        p = (column - 3.0f) * 0.032883447f + 0.02067884f;
    }
    ScrollViewScroller->SetHorizontalNormalizedPosition(p);
}

// Starts whatever the preview has selected, as nowSettedLevelNum is set by TopViewCar_View_Set.
// The explaining image is for players with fishLevel 0 to 2.
void Game_Start_Menu::Game_Go_Btn_OnClick(bool reGame_Check) {
    UI_Control->MainCamera->Load_First_Set(nowSettedLevelNum, reGame_Check);
    gameObject().SetActive(false);
    UI_Control->GameStartPanel_ExplainImage->SetActive(Data::fishLevel < 3);
    UI_Control->GameStartPanel->SetActive(true);
}
