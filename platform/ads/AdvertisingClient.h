#pragma once
// The advertising client: banner, interstitial and rewarded adverts for the unit ids of
// one application. Every event of its adverts arrives on the main thread.
#include "platform/ads/BannerView.h"
#include "platform/ads/InterstitialAd.h"
#include "platform/ads/RewardedAd.h"

#include <memory>
#include <string_view>

namespace platform::ads {

class AdvertisingClient {
public:
    virtual ~AdvertisingClient() = default;
    virtual void Initialize(std::string_view appId) = 0;
    virtual std::shared_ptr<BannerView> CreateBanner(std::string_view unitId, AdSize size, AdPosition position) = 0;
    virtual std::shared_ptr<InterstitialAd> CreateInterstitial(std::string_view unitId) = 0;
    virtual std::shared_ptr<RewardedAd> CreateRewardedAd(std::string_view unitId) = 0;
    // A full-screen advert of this client covers the game now.
    virtual bool IsShowingFullScreen() const = 0;
};

// The id formats of the client: an application id is the publisher id, a tilde and ten
// digits; a unit id is the publisher id, a slash and ten digits. The client loads nothing
// for an id of the wrong form.
bool IsApplicationId(std::string_view id);
bool IsUnitId(std::string_view id);

}  // namespace platform::ads
