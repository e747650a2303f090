#pragma once
// The continue offer after a run ends: after a crash that came far enough, a rewarded
// video continues the same run once. Otherwise it hands over to the result screen.
#include "engine/core/Component.h"

#include <span>

namespace engine {
class GameObject;
class Image;
class Text;
}  // namespace engine

class AdMob;
class UI_Control;
class Game_Start_Menu;

class Game_Continue_Menu : public engine::Behaviour<Game_Continue_Menu> {
public:
    ::AdMob* Admob = nullptr;
    ::UI_Control* UI_Control = nullptr;
    Game_Start_Menu* game_Start_Menu = nullptr;
    engine::Text* WatchAD_for_Continue_Text = nullptr;
    engine::GameObject* Championship_Object = nullptr;
    engine::GameObject* GamePercent_Object = nullptr;
    engine::Text* Championship_Count_Text = nullptr;
    engine::Text* GameLevel_Text = nullptr;
    engine::Text* ResultPercent_Text = nullptr;
    engine::Text* CarCountTxt = nullptr;
    engine::Image* GameCarCountProgress = nullptr;
    engine::GameObject* Continue_AD_Object = nullptr;
    engine::GameObject* Continue_Coin_Object = nullptr;
    float perValue = 0.0f;
    // Runs that reached their end (each end opens this menu first); the session and the
    // tests count runs by it.
    int endedRuns = 0;

    std::span<const engine::Operation> Operations() const override;

    void Game_Continue_Menu_SetActive();
    void Continue_AD_Btn_OnClick();
    void Continue_Command();
    void Continue_Coin_Btn_OnClick();
    void GameOver_Btn_Click();
    void SetActiveFalse();
    bool ActiveStateGet() const;
};
