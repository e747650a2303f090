/*
 * Opens the dialog on its coin face or its review face and handles the yes button of each. The
 * coin face fixes CoinValue as it opens, and HandleShowResult passes that amount to UI_Control
 * when the video has finished. The review face hands its gems to getCoinPanel and then opens the
 * store page. Both yes buttons close the dialog themselves.
 */
#include "ui/Reward_Menu.h"

#include "data/Data.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "pools/FishObject.h"
#include "services/AdMob.h"
#include "services/Sound_Control.h"
#include "ui/GetCoinPanel.h"
#include "ui/RewardTier.h"
#include "ui/UI_Control.h"

#include <array>
#include <cmath>
#include <string>

std::span<const engine::Operation> Reward_Menu::Operations() const {
    static constexpr std::array ops{
        QM_OP(Reward_Menu, Reward_SetActive),
        QM_OP(Reward_Menu, CoinRewardYesBtn_OnClick),
        QM_OP(Reward_Menu, ReviewRewardYesBtn_OnClick),
        QM_OP(Reward_Menu, ColseBtn_OnClick),
        QM_OP(Reward_Menu, DontClickPanel_Clear),
    };
    return ops;
}

Reward_Menu::CoinOffer Reward_Menu::OfferFor(float x) {
    CoinOffer offer;
    if (x < static_cast<float>(reward::kRubyCoins)) {
        offer.coinValue = static_cast<int>(x);
        offer.shown = offer.coinValue;
        return offer;
    }
    offer.ruby = true;
    // nearbyint rounds in the default mode: to nearest, halves to even (2.5 gives 2).
    offer.shown = static_cast<int>(std::nearbyint(x / static_cast<float>(reward::kRubyCoins)));
    // The value follows the rounded number, so it agrees with what is shown: 27000 shows 3 and is
    // worth 30000, while 14000 shows 1 and is worth 10000.
    offer.coinValue = offer.shown * reward::kRubyCoins;
    return offer;
}

void Reward_Menu::Reward_SetActive(bool Coin) {
    DontClickPanel->SetActive(false);
    if (Coin) {
        const CoinOffer offer = OfferFor(FishObject->MovieRewardCoin_Value_Get(true));
        CoinRewardImg->sprite = offer.ruby ? RubyManyImage : CoinManyImage;
        CoinValue = offer.coinValue;
        CoinRewardText->SetText("x " + std::to_string(offer.shown));
        Coin_Panel->SetActive(true);
        Review_Panel->SetActive(false);
    } else {
        Sound_Control->GetSomething_Play();
        Coin_Panel->SetActive(false);
        Review_Panel->SetActive(true);
    }
    gameObject().SetActive(true);
}

void Reward_Menu::CoinRewardYesBtn_OnClick() {
    // The second network only: the advertising client's videos are for continues and awards.
    platform::ads::VideoNetwork* network = AdMob ? AdMob->videoNetwork : nullptr;
    // With no network or no video ready, the press just closes the dialog. The callback holds
    // this, so the menu object must outlive the video.
    if (network && network->IsReady(::AdMob::kVideoPlacement))
        network->Show(::AdMob::kVideoPlacement, [this](platform::ads::ShowResult r) { HandleShowResult(r); });
    ColseBtn_OnClick();
}

void Reward_Menu::HandleShowResult(platform::ads::ShowResult result) {
    if (result == platform::ads::ShowResult::Finished) UI_Control->RewardItemValue_Insert(CoinValue);
}

// Data::fishLevel must be a valid index into FishEachCoinValue_List; an entry of 10 there gives
// 300 gems.
void Reward_Menu::ReviewRewardYesBtn_OnClick() {
    // Shown on every press: the store cannot tell whether a review followed.
    const int gems = FishObject->FishEachCoinValue_List[static_cast<size_t>(Data::fishLevel)] * 30;
    UI_Control->getCoinPanel->GetCoinPanel_SetActive(false, gems);
    engine::Engine::Current().OpenURL(Data::GooglePlayMarketURL);
    ColseBtn_OnClick();
}

void Reward_Menu::ColseBtn_OnClick() { gameObject().SetActive(false); }
void Reward_Menu::DontClickPanel_Clear() { DontClickPanel->SetActive(false); }
bool Reward_Menu::ActiveStateGet() const { return gameObject().activeSelf(); }
