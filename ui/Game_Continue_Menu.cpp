#include "ui/Game_Continue_Menu.h"

#include "engine/core/GameObject.h"
#include "run/MainCamera.h"
#include "services/AdMob.h"
#include "ui/Game_Result_Menu.h"
#include "ui/Game_Start_Menu.h"
#include "ui/RunProgress.h"
#include "ui/UI_Control.h"

#include <array>

std::span<const engine::Operation> Game_Continue_Menu::Operations() const {
    static constexpr std::array ops{
        QM_OP(Game_Continue_Menu, Continue_AD_Btn_OnClick),
        QM_OP(Game_Continue_Menu, Continue_Command),
        QM_OP(Game_Continue_Menu, Continue_Coin_Btn_OnClick),
        QM_OP(Game_Continue_Menu, GameOver_Btn_Click),
        QM_OP(Game_Continue_Menu, SetActiveFalse),
    };
    return ops;
}

void Game_Continue_Menu::Game_Continue_Menu_SetActive() {
    ++endedRuns;
    perValue = runprogress::ChampionshipRun() ? 600.0f
                                              : static_cast<float>(MainCamera::goal_Target_Z_Distance) * 0.2f;
    Continue_AD_Object->SetActive(Admob->RewardedVideo_Ready_Check() != 0);

    // A won run, a run that already is a continue, one that did not get far enough, or
    // no continue button to show: straight to the result screen.
    if (MainCamera::GameCarSuccess_Bool || MainCamera::reGame_Check ||
        perValue > static_cast<float>(MainCamera::running_Distance) ||
        (!Continue_Coin_Object->activeSelf() && !Continue_AD_Object->activeSelf())) {
        SetActiveFalse();
        UI_Control->Game_Result_Menu->Game_Result_Menu_SetActive();
        return;
    }
    gameObject().SetActive(true);
    UI_Control->Game_Result_Menu->SetActiveFalse();
    if (game_Start_Menu) game_Start_Menu->SetActiveFalse();
    runprogress::Show(*this);
}

void Game_Continue_Menu::Continue_AD_Btn_OnClick() { Admob->RewardedVideo_Show(1); }

void Game_Continue_Menu::Continue_Command() {
    SetActiveFalse();
    if (game_Start_Menu) game_Start_Menu->Game_Start_Menu_SetActive(true, -1);
}

// Continuing for coins has no price in this game; the button is the scene's to show.
void Game_Continue_Menu::Continue_Coin_Btn_OnClick() {}

void Game_Continue_Menu::GameOver_Btn_Click() { UI_Control->Game_Result_Menu->Game_Result_Menu_SetActive(); }

void Game_Continue_Menu::SetActiveFalse() { gameObject().SetActive(false); }
bool Game_Continue_Menu::ActiveStateGet() const { return gameObject().activeSelf(); }
