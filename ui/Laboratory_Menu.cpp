/*
 * Runs the laboratory, where the player raises limits and shortens times, or watches a video for a
 * coin bonus. Opening the menu redraws the seven upgrade rows from the values in Data. An upgrade
 * click checks its limit, changes the value and redraws its row, with the price worked out anew
 * from how far the value has come. Closing the menu calls the save check. NowLevel and the
 * CoinValue fields are shared scratch that each row overwrites, so they describe only the row
 * drawn last.
 */
#include "ui/Laboratory_Menu.h"

#include "data/Data.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "pools/FishObject.h"
#include "run/MainCamera.h"
#include "services/AdMob.h"
#include "services/Sound_Control.h"
#include "ui/LaboratoryItem.h"
#include "ui/UI_Control.h"

#include <array>
#include <cmath>
#include <cstdio>

namespace {
// The rows at their limit show these numbers as literal texts, "35", "50", "77" and "71", so a
// changed limit needs its text changed too.
constexpr int kFishCountLimit = 35;
constexpr int kEggCountLimit = 50;
constexpr int kLevelUpLimit = 77;
constexpr int kLevelDownLimit = 71;
constexpr int kLevelGap = 6;  // the lower level bound stays this far below the upper one
// Prices from this amount on are shown in gems, each worth this many coins.
constexpr float kGemCoins = 10000.0f;
constexpr float kSlowGrowthFrom = 5000000.0f;

std::string OneDecimal(float v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.1f", static_cast<double>(v));
    return buf;
}
std::string Arrow(const std::string& from, const std::string& to) { return from + " -> " + to; }
// Nearest integer, halves to the even neighbour (the default rounding mode).
int Nearest(float v) { return static_cast<int>(std::nearbyint(v)); }
}  // namespace

// The level limit of a time row has to equal (start - floor) / step: here (6 - 2) / 0.2 = 20, for
// the auto time (25 - 10) / 0.3 = 50, for the egg time (6 - 1) / 0.2 = 25. A change to one of
// these numbers needs the others adjusted.
const Laboratory_Menu::TimeRow Laboratory_Menu::kCoinTime{&Laboratory_Menu::FishCoin_Time, &Data::fishCoinCreateTime,
                                                          6.0f, 0.2f, 2.0f, 20, 1.82f};
const Laboratory_Menu::TimeRow Laboratory_Menu::kAutoTime{&Laboratory_Menu::Auto_Time, &Data::AutoCreateTime,
                                                          25.0f, 0.3f, 10.0f, 50, 1.39f};
const Laboratory_Menu::TimeRow Laboratory_Menu::kEggTime{&Laboratory_Menu::FishEgg_Time, &Data::eggTimeGap,
                                                         6.0f, 0.2f, 1.0f, 25, 1.72f};

std::span<const engine::Operation> Laboratory_Menu::Operations() const {
    static constexpr std::array ops{
        QM_OP(Laboratory_Menu, LaboratoryMenuActive),
        QM_OP(Laboratory_Menu, ColseBtn_OnClick),
        QM_OP(Laboratory_Menu, Fish_MaxCount_OnClick),
        QM_OP(Laboratory_Menu, FishCoin_Time_OnClick),
        QM_OP(Laboratory_Menu, Auto_Time_OnClick),
        QM_OP(Laboratory_Menu, FishEgg_MaxCount_OnClick),
        QM_OP(Laboratory_Menu, FishEgg_Time_OnClick),
        QM_OP(Laboratory_Menu, FishLevel_Max_OnClick),
        QM_OP(Laboratory_Menu, FishLevel_Min_OnClick),
        QM_OP(Laboratory_Menu, FishCoin_Double_OnClick),
        QM_OP(Laboratory_Menu, FishCoin_Reward_OnClick),
        QM_OP(Laboratory_Menu, FishCoin_Double_Set),
        QM_OP(Laboratory_Menu, FishCoin_Reward_Set),
    };
    return ops;
}

void Laboratory_Menu::LaboratoryMenuActive() {
    MainLevelText->SetText(std::to_string(Data::fishLevel));
    Fish_MaxCount_Set();
    FishCoin_Time_Set();
    Auto_Time_Set();
    FishEgg_MaxCount_Set();
    FishEgg_Time_Set();
    FishLevel_Max_Set();
    FishLevel_Min_Set();
    gameObject().SetActive(true);
}

void Laboratory_Menu::ColseBtn_OnClick() {
    FishObject->DataControl->DataSaveCheckAndCommand();
    gameObject().SetActive(false);
}

bool Laboratory_Menu::ActiveStateGet() const { return gameObject().activeSelf(); }

// ---- rows --------------------------------------------------------------------------------------

bool Laboratory_Menu::RowAtLimit(LaboratoryItem& item, bool atLimit, const char* text, bool hideDisable) {
    // False leaves the row untouched, and the caller goes on to RowOpen. True means the row is
    // finished.
    if (!atLimit) return false;
    item.ContentText->SetText(text);
    item.FullBtnImage->gameObject().SetActive(true);
    item.UpgradeBtn->SetActive(false);
    if (hideDisable) item.DisableBtnImage->gameObject().SetActive(false);
    return true;
}

void Laboratory_Menu::RowOpen(LaboratoryItem& item, float base, int exponent, float factor,
                              const std::string& content, bool allowed, bool usesDisable) {
    CoinValueByLevel_Set(base, exponent, factor, item);
    item.ContentText->SetText(content);
    item.FullBtnImage->gameObject().SetActive(false);
    if (usesDisable) item.DisableBtnImage->gameObject().SetActive(!allowed);
    // A row without a disable image always offers its button; one with it shows either the button
    // or the image.
    item.UpgradeBtn->SetActive(allowed || !usesDisable);
}

void Laboratory_Menu::Fish_MaxCount_Set() {
    const int v = Data::fishcountLimit;
    // A limit of 6 counts as step 0 and costs the base price.
    NowLevel = v - 6;
    if (RowAtLimit(*Fish_MaxCount, v >= kFishCountLimit, "35", false)) return;
    const std::string content = Arrow(std::to_string(v), std::to_string(v + 1));
    // Two price curves meet at a limit of 10. At 9 the price is 200 * 1.23^3, shown as 372; at 10
    // the second curve starts over with exponent 0 and costs 700, and at 11 it is 1260.
    if (NowLevel <= 3) RowOpen(*Fish_MaxCount, 200.0f, NowLevel, 1.23f, content, true, false);
    else RowOpen(*Fish_MaxCount, 700.0f, v - 10, 1.8f, content, true, false);
}

void Laboratory_Menu::FishEgg_MaxCount_Set() {
    const int v = Data::eggcountLimit;
    NowLevel = v - 6;
    if (RowAtLimit(*FishEgg_MaxCount, v >= kEggCountLimit, "50", false)) return;
    RowOpen(*FishEgg_MaxCount, 200.0f, NowLevel, 1.47f, Arrow(std::to_string(v), std::to_string(v + 1)), true, false);
}

void Laboratory_Menu::TimeRowSet(const TimeRow& row) {
    LaboratoryItem& item = *(this->*row.item);
    // Recovers the step count from the value itself. Rounding absorbs the drift of repeated float
    // steps: a coin time near 5.6 gives 2, hence 200 * 1.82^2, shown as 662, and the text "5.6 ->
    // 5.4".
    NowLevel = Nearest((row.start - *row.value) / row.step);
    // At the last step the value is set to the exact floor, which clears the collected drift.
    if (NowLevel >= row.levelLimit) {
        *row.value = row.floor;
        RowAtLimit(item, true, OneDecimal(row.floor).c_str(), false);
        return;
    }
    RowOpen(item, 200.0f, NowLevel, row.factor, Arrow(OneDecimal(*row.value), OneDecimal(*row.value - row.step)),
            true, false);
}

void Laboratory_Menu::FishCoin_Time_Set() { TimeRowSet(kCoinTime); }
void Laboratory_Menu::Auto_Time_Set() { TimeRowSet(kAutoTime); }
void Laboratory_Menu::FishEgg_Time_Set() { TimeRowSet(kEggTime); }

// Highest value the upper egg level may reach for the player's progress. Levels 69 and 70 both
// give 63, so the bound pauses there once, and 71 gives 64.
int Laboratory_Menu::GapBound() const { return Data::fishLevel >= 70 ? Data::fishLevel - 7 : Data::fishLevel - 6; }

void Laboratory_Menu::FishLevel_Max_Set() {
    const int v = Data::eggToFishLevel_Up;
    NowLevel = v;
    FishLevel_Max_GapValue = GapBound();
    if (RowAtLimit(*FishLevel_Max, v >= kLevelUpLimit, "77", true)) return;
    RowOpen(*FishLevel_Max, 1000.0f, NowLevel, 1.147f, Arrow(std::to_string(v), std::to_string(v + 1)),
            v < FishLevel_Max_GapValue, true);
}

void Laboratory_Menu::FishLevel_Min_Set() {
    const int v = Data::eggToFishLevel_Down;
    NowLevel = v;
    if (RowAtLimit(*FishLevel_Min, v >= kLevelDownLimit, "71", true)) return;
    // With the upper level at 20 the lower one can be raised from 13 but not from 14, so it ends
    // at most 6 below.
    RowOpen(*FishLevel_Min, 2500.0f, NowLevel, 1.147f, Arrow(std::to_string(v), std::to_string(v + 1)),
            v < Data::eggToFishLevel_Up - kLevelGap, true);
}

void Laboratory_Menu::CoinValueByLevel_Set(float firstValue, int level, float levelUnitValue, LaboratoryItem& item) {
    CoinValue_float = firstValue;
    // The factor is chosen anew on each step: once the price has reached 5,000,000 it grows by a
    // tenth only.
    for (int i = 0; i < level; ++i) CoinValue_float *= CoinValue_float < kSlowGrowthFrom ? levelUnitValue : 1.1f;
    if (CoinValue_float < kGemCoins) {
        item.UpgradeBtnValueImg->sprite = UI_Control->Coin5Img;
        CoinValue_int = static_cast<int>(CoinValue_float);
        item.CoinValue = CoinValue_int;
    } else {
        item.UpgradeBtnValueImg->sprite = UI_Control->Gem5Img;
        // The stored price follows the rounded gems, not the raw value. The upper level row at 20
        // comes to about 15,534, which shows as 2 gems and is stored as 20,000; coin prices are
        // cut to whole coins instead.
        CoinValue_int = static_cast<int>(std::lround(CoinValue_float / kGemCoins));
        item.CoinValue = CoinValue_int * static_cast<int>(kGemCoins);
    }
    item.UpgradeBtnValueText->SetText(std::to_string(CoinValue_int));
}

// ---- upgrade clicks ------------------------------------------------------------------------------

void Laboratory_Menu::UpgradeSound() { UI_Control->Sound_Control->ButtonPushSound_Play(); }

void Laboratory_Menu::Fish_MaxCount_OnClick() {
    if (Data::fishcountLimit >= kFishCountLimit) return;
    UpgradeSound();
    ++Data::fishcountLimit;
    // Called after the limit has risen, so the view is set with the new count in place.
    UI_Control->MainCamera->ViewSetting();
    Fish_MaxCount_Set();
}

void Laboratory_Menu::FishEgg_MaxCount_OnClick() {
    if (Data::eggcountLimit >= kEggCountLimit) return;
    UpgradeSound();
    ++Data::eggcountLimit;
    FishEgg_MaxCount_Set();
}

void Laboratory_Menu::TimeRowClick(const TimeRow& row) {
    // A tenth above the floor: a sum of float steps never lands exactly on it.
    if (!(*row.value > row.floor + 0.1f)) return;
    UpgradeSound();
    *row.value -= row.step;
    // Redraws from the lowered value, and snaps it to the floor if this was the last step.
    TimeRowSet(row);
}

void Laboratory_Menu::FishCoin_Time_OnClick() { TimeRowClick(kCoinTime); }
void Laboratory_Menu::Auto_Time_OnClick() { TimeRowClick(kAutoTime); }
void Laboratory_Menu::FishEgg_Time_OnClick() { TimeRowClick(kEggTime); }

void Laboratory_Menu::FishLevel_Max_OnClick() {
    // Worked out again here, since the player's level may have risen after the row was drawn.
    FishLevel_Max_GapValue = GapBound();
    const int v = Data::eggToFishLevel_Up;
    if (v > kLevelUpLimit - 1 || v >= FishLevel_Max_GapValue) return;
    UpgradeSound();
    ++Data::eggToFishLevel_Up;
    FishLevel_Max_Set();
    // The lower row's bound hangs on the upper level, so it is redrawn too. Going from 20 to 21
    // opens an upgrade for a lower level of 14. The reverse is not needed, as the upper row does
    // not read the lower level.
    FishLevel_Min_Set();
}

void Laboratory_Menu::FishLevel_Min_OnClick() {
    const int v = Data::eggToFishLevel_Down;
    if (v > kLevelDownLimit - 1 || v >= Data::eggToFishLevel_Up - kLevelGap) return;
    UpgradeSound();
    ++Data::eggToFishLevel_Down;
    FishLevel_Min_Set();
}

// ---- video rows -----------------------------------------------------------------------------------

void Laboratory_Menu::VideoRowClick(int adType) {
    // Without an ad service, a network or a ready video the click does nothing, not even the
    // sound.
    platform::ads::VideoNetwork* network = AdMob ? AdMob->videoNetwork : nullptr;
    if (!network || !network->IsReady(AdMob::kVideoPlacement)) return;
    UpgradeSound();
    // Set before the show, because HandleShowResult reads it to choose the reward. The callback
    // holds this menu's pointer, so the menu has to outlive the video.
    AD_Type = adType;
    network->Show(AdMob::kVideoPlacement, [this](platform::ads::ShowResult r) { HandleShowResult(r); });
}

void Laboratory_Menu::FishCoin_Double_OnClick() { VideoRowClick(0); }
void Laboratory_Menu::FishCoin_Reward_OnClick() { VideoRowClick(1); }
void Laboratory_Menu::FishCoin_Double_Set() {}
void Laboratory_Menu::FishCoin_Reward_Set() {}

void Laboratory_Menu::HandleShowResult(platform::ads::ShowResult result) {
    // Only a video watched to its end pays; any other result leaves everything as it was.
    if (result != platform::ads::ShowResult::Finished) return;
    if (AD_Type == 0) FishObject->FishCoin_Double_Set();
    else FishObject->FishCoin_Reward_CoolTime_Set();
}
