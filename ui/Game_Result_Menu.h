#pragma once
// The result screen: success or failure, the level's progress or the championship
// distance with a new best, and the coin choices.
#include "engine/core/Component.h"

#include <span>
#include <vector>

namespace engine {
class GameObject;
class Image;
class Text;
}  // namespace engine

class AdMob;
class UI_Control;
class FishObject;
class GetCoinPanel;

class Game_Result_Menu : public engine::Behaviour<Game_Result_Menu> {
public:
    ::AdMob* Admob = nullptr;
    ::UI_Control* UI_Control = nullptr;
    FishObject* fishObject = nullptr;
    GetCoinPanel* getCoinPanel = nullptr;
    engine::GameObject* Game_Result_Menu_View = nullptr;
    engine::GameObject* Success_Btn_Object = nullptr;
    engine::GameObject* GameOver_Btn_Object = nullptr;
    engine::Text* WatchAD_for_X3_Text = nullptr;
    // The video award buttons of both groups: shown only while a video is ready to play,
    // as the continue offer's is, so no button offers what cannot come.
    std::vector<engine::GameObject*> VideoAward_Btn_Objects;
    engine::GameObject* Championship_Object = nullptr;
    engine::GameObject* GamePercent_Object = nullptr;
    engine::Text* Championship_Count_Text = nullptr;
    engine::Text* GameLevel_Text = nullptr;
    engine::Text* ResultPercent_Text = nullptr;
    engine::Text* CarCountTxt = nullptr;
    engine::Image* GameCarCountProgress = nullptr;
    engine::GameObject* SUCCESS_Text_Object = nullptr;
    engine::GameObject* FAILURE_Text_Object = nullptr;
    engine::GameObject* New_Score_Highlight_Panel = nullptr;
    int JustCoinValue = 10;
    // Handed over in place of JustCoinValue when GetCoinPanel_Open receives true.
    int DoubleCoinValue = 20;
    // Worked out anew at each opening: true when the run beat the stored best distance.
    bool newScore_Check = false;

    std::span<const engine::Operation> Operations() const override;

    void Game_Result_Menu_SetActive();
    void DoubleCoinValue_Btn_OnClick();
    void GetCoinPanel_Open(bool DoubleCoinValue_Check);
    void GetCoinPanel_WithoutCoin_Open();
    void SetActiveFalse();
    bool ActiveStateGet() const;
};
