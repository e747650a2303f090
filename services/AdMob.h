#pragma once
// The advert controller: keeps a banner at the bottom from start-up until the app quits,
// an interstitial every few result screens, and rewarded videos from the advertising
// client or, when it has none, from the second network. A video watched to the end
// becomes a continue or the larger coin award, 0.01 seconds later in the frame loop.
// Data::AD_ViewRemove switches the banner and the interstitials off.
#include "engine/core/Component.h"
#include "platform/ads/AdRequest.h"
#include "platform/ads/AdvertisingClient.h"
#include "platform/ads/VideoNetwork.h"

#include <memory>
#include <string>

class Game_Continue_Menu;
class Game_Result_Menu;

class AdMob : public engine::Behaviour<AdMob> {
public:
    // The account's ids, in the advertising client's forms ("<publisher>~<ten digits>" for
    // the application, "<publisher>/<ten digits>" for each unit).
    struct AccountIds {
        std::string app_id;
        std::string adBanner_id;
        std::string adInterstitial_id;
        std::string adRewardVideo_id;
    };
    AdMob() = default;
    explicit AdMob(AccountIds ids);

    ::Game_Continue_Menu* game_Continue_Menu = nullptr;
    ::Game_Result_Menu* game_Result_Menu = nullptr;
    std::shared_ptr<platform::ads::BannerView> adBannerView;
    std::shared_ptr<platform::ads::InterstitialAd> InterstitialView;
    std::shared_ptr<platform::ads::RewardedAd> rewardVideoView;
    // The two advert services, handed over by the scene.
    platform::ads::AdvertisingClient* advertisingClient = nullptr;
    platform::ads::VideoNetwork* videoNetwork = nullptr;

    static constexpr const char* kVideoPlacement = "rewardedVideo";

    void AdMob_RewardVideo_Set();
    void AdMob_Set();
    void AdMob_Remove_ForFinish();
    void InterstitialViewShow();
    // 0: no video, 1: the advertising client's is loaded, 2: the second network's is ready.
    int RewardedVideo_Ready_Check();
    // kind 1: a continue video, 0: a result-award video.
    void RewardedVideo_Show(int kind);

    void HandleUserEarnedReward(platform::ads::RewardedAd& sender, const platform::ads::Reward& reward);
    void HandleRewardedAdClosed(platform::ads::RewardedAd& sender);
    void EventAdClose(platform::ads::InterstitialAd& sender);
    void Video_HandleShowResult(platform::ads::ShowResult result);

    void AdMob_RequestInterstitial();
    void CreateAndLoadRewardedAd();
    void rewardVideoFinished(int adsKind_index);
    void GetCoinPanel_Open_Invoke();
    void Continue_Command_Invoke();

    // What the trace and the autoplay bot read.
    bool BannerShowing() const { return adBannerView && adBannerView->IsVisible(); }
    // A full-screen advert of either service covers the game and takes the touches.
    bool AdShowing() const;
    int interstitialsShown() const { return interstitialsShown_; }
    int videosShown() const { return videosShown_; }
    int rewardsDelivered() const { return rewardsDelivered_; }

    std::span<const engine::Operation> Operations() const override;

private:
    void RemoveBannerAndInterstitial();

    int adsKind = 0;
    platform::ads::AdRequest adRequest;
    std::string app_id;
    std::string adBanner_id;
    std::string adInterstitial_id;
    std::string adRewardVideo_id;
    int InterstitialView_Count = 0;
    int interstitialsShown_ = 0;
    int videosShown_ = 0;
    int rewardsDelivered_ = 0;
};
