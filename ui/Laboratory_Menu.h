#pragma once
// The laboratory: seven rows that raise or lower one of the laboratory values by a fixed
// step up to a limit, each with a price that is shown only (nothing is charged), and two
// rows that play a rewarded video of the second network.
#include "engine/core/Component.h"
#include "platform/ads/VideoNetwork.h"

#include <span>
#include <string>

namespace engine {
class Text;
}  // namespace engine

class AdMob;
class FishObject;
class LaboratoryItem;
class UI_Control;

class Laboratory_Menu : public engine::Behaviour<Laboratory_Menu> {
public:
    ::AdMob* AdMob = nullptr;  // its second video network serves the video rows
    ::UI_Control* UI_Control = nullptr;
    ::FishObject* FishObject = nullptr;
    engine::Text* MainLevelText = nullptr;
    LaboratoryItem* FishCoin_Double = nullptr;
    LaboratoryItem* FishCoin_Reward = nullptr;
    LaboratoryItem* Fish_MaxCount = nullptr;
    LaboratoryItem* FishCoin_Time = nullptr;
    LaboratoryItem* Auto_Time = nullptr;
    LaboratoryItem* FishEgg_MaxCount = nullptr;
    LaboratoryItem* FishEgg_Time = nullptr;
    LaboratoryItem* FishLevel_Max = nullptr;
    LaboratoryItem* FishLevel_Min = nullptr;
    int CoinValue_int = 0;
    float CoinValue_float = 0.0f;
    int NowLevel = 0;
    int AD_Type = 0;  // 0: the double-coin row's video, 1: the reward row's
    int FishLevel_Max_GapValue = 0;

    std::span<const engine::Operation> Operations() const override;

    void LaboratoryMenuActive();
    // Saves the progress, then hides the dialog.
    void ColseBtn_OnClick();
    bool ActiveStateGet() const;

    void Fish_MaxCount_OnClick();
    void FishCoin_Time_OnClick();
    void Auto_Time_OnClick();
    void FishEgg_MaxCount_OnClick();
    void FishEgg_Time_OnClick();
    void FishLevel_Max_OnClick();
    void FishLevel_Min_OnClick();
    void FishCoin_Double_OnClick();
    void FishCoin_Reward_OnClick();
    void FishCoin_Double_Set();
    void FishCoin_Reward_Set();

private:
    // A row that lowers a time by `step` down to `floor`, reached at upgrade level `levelLimit`.
    struct TimeRow {
        LaboratoryItem* Laboratory_Menu::*item;
        float* value;
        float start;
        float step;
        float floor;
        int levelLimit;
        float factor;
    };
    static const TimeRow kCoinTime, kAutoTime, kEggTime;

    void Fish_MaxCount_Set();
    void FishCoin_Time_Set();
    void Auto_Time_Set();
    void FishEgg_MaxCount_Set();
    void FishEgg_Time_Set();
    void FishLevel_Max_Set();
    void FishLevel_Min_Set();
    void CoinValueByLevel_Set(float firstValue, int level, float levelUnitValue, LaboratoryItem& item);
    void HandleShowResult(platform::ads::ShowResult result);

    void TimeRowSet(const TimeRow& row);
    void TimeRowClick(const TimeRow& row);
    // Shows the limit: `text`, the full image, no upgrade button. Whether it was reached.
    bool RowAtLimit(LaboratoryItem& item, bool atLimit, const char* text, bool hideDisable);
    // An open row: the price, "current -> next", and the upgrade button when `allowed`.
    void RowOpen(LaboratoryItem& item, float base, int exponent, float factor, const std::string& content,
                 bool allowed, bool usesDisable);
    void UpgradeSound();
    void VideoRowClick(int adType);
    int GapBound() const;
};
