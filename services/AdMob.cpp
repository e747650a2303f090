#include "services/AdMob.h"

#include "data/Data.h"
#include "ui/Game_Continue_Menu.h"
#include "ui/Game_Result_Menu.h"

#include <array>
#include <utility>

namespace {
constexpr float kRewardDelay = 0.01f;
}

AdMob::AdMob(AccountIds ids)
    : app_id(std::move(ids.app_id)),
      adBanner_id(std::move(ids.adBanner_id)),
      adInterstitial_id(std::move(ids.adInterstitial_id)),
      adRewardVideo_id(std::move(ids.adRewardVideo_id)) {}

std::span<const engine::Operation> AdMob::Operations() const {
    static constexpr std::array ops{
        QM_OP(AdMob, AdMob_Set),
        QM_OP(AdMob, AdMob_RewardVideo_Set),
        QM_OP(AdMob, AdMob_Remove_ForFinish),
        QM_OP(AdMob, InterstitialViewShow),
        QM_OP(AdMob, RewardedVideo_Show),
        QM_OP(AdMob, GetCoinPanel_Open_Invoke),
        QM_OP(AdMob, Continue_Command_Invoke),
    };
    return ops;
}

void AdMob::AdMob_RewardVideo_Set() {
    if (!advertisingClient) return;
    advertisingClient->Initialize(app_id);
    adRequest = platform::ads::AdRequest{};
    CreateAndLoadRewardedAd();
}

void AdMob::CreateAndLoadRewardedAd() {
    if (!advertisingClient) return;
    rewardVideoView = advertisingClient->CreateRewardedAd(adRewardVideo_id);
    rewardVideoView->OnUserEarnedReward.Subscribe(
        [this](platform::ads::RewardedAd& s, const platform::ads::Reward& r) { HandleUserEarnedReward(s, r); });
    rewardVideoView->OnAdClosed.Subscribe([this](platform::ads::RewardedAd& s) { HandleRewardedAdClosed(s); });
    rewardVideoView->LoadAd(adRequest);
}

void AdMob::HandleRewardedAdClosed(platform::ads::RewardedAd&) {
    // Every closed video, rewarded or not, is replaced by a fresh one that loads.
    CreateAndLoadRewardedAd();
}

void AdMob::AdMob_Set() {
    if (Data::AD_ViewRemove != 0) {
        RemoveBannerAndInterstitial();
        return;
    }
    if (!advertisingClient) return;
    if (!adBannerView) {
        adBannerView = advertisingClient->CreateBanner(adBanner_id, platform::ads::AdSize::SmartBanner,
                                                       platform::ads::AdPosition::Bottom);
        adBannerView->LoadAd(adRequest);
        adBannerView->Show();
    }
    if (!InterstitialView) {
        InterstitialView = advertisingClient->CreateInterstitial(adInterstitial_id);
        InterstitialView->OnAdClosed.Subscribe([this](platform::ads::InterstitialAd& s) { EventAdClose(s); });
        InterstitialView->LoadAd(adRequest);
    }
}

void AdMob::AdMob_Remove_ForFinish() { RemoveBannerAndInterstitial(); }

void AdMob::RemoveBannerAndInterstitial() {
    if (adBannerView) {
        adBannerView->Hide();
        adBannerView->Destroy();
        adBannerView.reset();
    }
    if (InterstitialView) {
        InterstitialView->Destroy();
        InterstitialView.reset();
    }
}

void AdMob::InterstitialViewShow() {
    if (Data::AD_ViewRemove == 1) return;
    ++InterstitialView_Count;
    const int threshold = Data::fishLevel > 10 ? 2 : 4;
    if (InterstitialView_Count <= threshold) return;
    InterstitialView_Count = 0;
    AdMob_RequestInterstitial();
}

void AdMob::AdMob_RequestInterstitial() {
    // Removed while the flag was clear (the quit path): nothing to show.
    if (!InterstitialView) return;
    if (InterstitialView->IsLoaded()) {
        InterstitialView->Show();
        ++interstitialsShown_;
    } else {
        // Not loaded at its turn: the turn is lost, the next one may find it ready.
        InterstitialView->LoadAd(adRequest);
    }
}

void AdMob::EventAdClose(platform::ads::InterstitialAd&) {
    if (InterstitialView) InterstitialView->LoadAd(adRequest);
}

int AdMob::RewardedVideo_Ready_Check() {
    if (rewardVideoView && rewardVideoView->IsLoaded()) return 1;
    if (videoNetwork && videoNetwork->IsReady(kVideoPlacement)) return 2;
    return 0;
}

void AdMob::RewardedVideo_Show(int kind) {
    adsKind = kind;
    switch (RewardedVideo_Ready_Check()) {
        case 2:
            ++videosShown_;
            videoNetwork->Show(kVideoPlacement, [this](platform::ads::ShowResult r) { Video_HandleShowResult(r); });
            break;
        case 1:
            ++videosShown_;
            rewardVideoView->Show();
            break;
        default:
            break;
    }
}

void AdMob::HandleUserEarnedReward(platform::ads::RewardedAd&, const platform::ads::Reward&) {
    rewardVideoFinished(adsKind);
}

void AdMob::Video_HandleShowResult(platform::ads::ShowResult result) {
    if (result == platform::ads::ShowResult::Finished) rewardVideoFinished(adsKind);
}

void AdMob::rewardVideoFinished(int adsKind_index) {
    // The menus change in the frame loop, never inside a service's callback.
    if (adsKind_index == 1)
        Invoke<&AdMob::Continue_Command_Invoke>(kRewardDelay);
    else if (adsKind_index == 0)
        Invoke<&AdMob::GetCoinPanel_Open_Invoke>(kRewardDelay);
}

void AdMob::Continue_Command_Invoke() {
    ++rewardsDelivered_;
    game_Continue_Menu->Continue_Command();
}

void AdMob::GetCoinPanel_Open_Invoke() {
    ++rewardsDelivered_;
    game_Result_Menu->GetCoinPanel_Open(true);
}

bool AdMob::AdShowing() const {
    return (advertisingClient && advertisingClient->IsShowingFullScreen()) || (videoNetwork && videoNetwork->IsShowing());
}
