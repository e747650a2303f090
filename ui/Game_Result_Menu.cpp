/*
 * Ends a run on screen: hides the continue and start menus, records a new best distance, shows the
 * buttons and texts that fit the outcome, then hands an award to the coin panel. The outcome is
 * read from MainCamera's statics, and the best distance is kept in Data. Both ways on to the panel
 * hide this screen first, and the panel then leads back to the start menu.
 */
#include "ui/Game_Result_Menu.h"

#include "data/Data.h"
#include "engine/core/GameObject.h"
#include "pools/FishObject.h"
#include "run/MainCamera.h"
#include "services/AdMob.h"
#include "services/Sound_Control.h"
#include "ui/Game_Continue_Menu.h"
#include "ui/Game_Start_Menu.h"
#include "ui/GetCoinPanel.h"
#include "ui/RunProgress.h"
#include "ui/UI_Control.h"

#include <array>

std::span<const engine::Operation> Game_Result_Menu::Operations() const {
    static constexpr std::array ops{
        QM_OP(Game_Result_Menu, DoubleCoinValue_Btn_OnClick),
        QM_OP(Game_Result_Menu, GetCoinPanel_Open),
        QM_OP(Game_Result_Menu, GetCoinPanel_WithoutCoin_Open),
        QM_OP(Game_Result_Menu, SetActiveFalse),
    };
    return ops;
}

void Game_Result_Menu::Game_Result_Menu_SetActive() {
    UI_Control->Game_Continue_Menu->SetActiveFalse();
    gameObject().SetActive(true);
    if (UI_Control->Game_Start_Menu) UI_Control->Game_Start_Menu->SetActiveFalse();

    // The best distance counts for every run, level runs too.
    if (Data::ChampionCar_Distance < MainCamera::running_Distance) {
        // Strictly greater counts: with a best of 900, a run of 900 changes nothing and 901
        // replaces it. Stored before the save and the leaderboard call, which follow from it.
        Data::ChampionCar_Distance = MainCamera::running_Distance;
        fishObject->DataControl->DataSave();
        UI_Control->PlayGameLeaderBoard_ScoreUpdate(Data::ChampionCar_Distance);  // the new best goes online
        UI_Control->Sound_Control->GetSomething_Play();
        newScore_Check = true;
    } else {
        newScore_Check = false;
    }

    const bool success = MainCamera::GameCarSuccess_Bool;
    Success_Btn_Object->SetActive(success);
    GameOver_Btn_Object->SetActive(!success);
    const bool videoReady = Admob->RewardedVideo_Ready_Check() != 0;
    for (engine::GameObject* button : VideoAward_Btn_Objects) button->SetActive(videoReady);

    runprogress::Show(*this);
    if (runprogress::ChampionshipRun()) {
        // The highlight belongs to championship runs; a level run can raise the best too, but
        // shows its success or failure text instead.
        New_Score_Highlight_Panel->SetActive(newScore_Check);
    } else {
        SUCCESS_Text_Object->SetActive(success);
        FAILURE_Text_Object->SetActive(!success);
        if (success) UI_Control->Sound_Control->GetSomething_Play();
    }
    Game_Result_Menu_View->SetActive(true);
    Admob->InterstitialViewShow();
}

// The continue offer passes 1 to the same call.
void Game_Result_Menu::DoubleCoinValue_Btn_OnClick() { Admob->RewardedVideo_Show(0); }

void Game_Result_Menu::GetCoinPanel_Open(bool DoubleCoinValue_Check) {
    SetActiveFalse();
    getCoinPanel->GetCoinPanel_SetActive(true, DoubleCoinValue_Check ? DoubleCoinValue : JustCoinValue);
}

void Game_Result_Menu::GetCoinPanel_WithoutCoin_Open() {
    SetActiveFalse();
    // With an amount of 0 the panel skips its display and opens the start menu at once.
    getCoinPanel->GetCoinPanel_SetActive(true, 0);
}

void Game_Result_Menu::SetActiveFalse() { gameObject().SetActive(false); }
bool Game_Result_Menu::ActiveStateGet() const { return gameObject().activeSelf(); }
