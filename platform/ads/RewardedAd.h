#pragma once
// A rewarded video of the advertising client. One object is loaded and shown once;
// the user earns the reward only by watching to the end, and the closed event follows
// whether or not they did.
#include "platform/ads/AdEvent.h"
#include "platform/ads/AdRequest.h"
#include "platform/ads/Reward.h"

namespace platform::ads {

class RewardedAd {
public:
    virtual ~RewardedAd() = default;
    virtual void LoadAd(const AdRequest& request) = 0;
    virtual bool IsLoaded() const = 0;
    virtual void Show() = 0;

    AdEvent<RewardedAd&, const Reward&> OnUserEarnedReward;
    AdEvent<RewardedAd&> OnAdClosed;
};

}  // namespace platform::ads
