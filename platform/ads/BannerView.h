#pragma once
// A banner advert of the advertising client, docked at one edge of the screen.
#include "platform/ads/AdRequest.h"

namespace platform::ads {

// The client's standard banner: the full screen width, 50 density-independent pixels high.
enum class AdSize { SmartBanner };
enum class AdPosition { Bottom, Top };

// The height in pixels of the standard banner on a screen of `dpi`: 50 pixels for each
// whole step of 160 dpi, a half step going to the even neighbour.
int StandardBannerHeightPixels(float dpi);

// The most of a screen's height the banner's strip may take.
inline constexpr int kBannerMaxShareDivisor = 4;

// The strip the views leave for the banner at the bottom of a screen `screenHeight`
// pixels high: the standard banner, but at most a quarter of the screen. A quarter holds
// the 50-dp banner whole on every screen 200 dp or taller, any phone either way up; on a
// smaller or denser one three quarters of it are still left for the game.
int ReservedBannerHeightPixels(float dpi, int screenHeight);

class BannerView {
public:
    virtual ~BannerView() = default;
    virtual void LoadAd(const AdRequest& request) = 0;
    // Shown once loaded; Show before the load completes shows it when it does.
    virtual void Show() = 0;
    virtual void Hide() = 0;
    // Takes it off the screen for good; the object answers nothing after this.
    virtual void Destroy() = 0;
    // On screen now: loaded, shown and not destroyed.
    virtual bool IsVisible() const = 0;
};

}  // namespace platform::ads
