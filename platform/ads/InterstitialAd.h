#pragma once
// A full-screen advert of the advertising client, shown between screens.
#include "platform/ads/AdEvent.h"
#include "platform/ads/AdRequest.h"

namespace platform::ads {

class InterstitialAd {
public:
    virtual ~InterstitialAd() = default;
    virtual void LoadAd(const AdRequest& request) = 0;
    virtual bool IsLoaded() const = 0;
    // Shows it when loaded; a shown advert must be loaded again before the next show.
    virtual void Show() = 0;
    virtual void Destroy() = 0;

    AdEvent<InterstitialAd&> OnAdClosed;
};

}  // namespace platform::ads
