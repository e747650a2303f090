#pragma once
// Desktop advert services that behave as the phone's do: adverts take a while to load,
// the banner is a strip at the bottom of the window, a full-screen advert is an overlay
// with a countdown and a close button, a rewarded video pays only when watched to the
// end, and every event arrives on the main thread through the engine's queue, a frame
// after it happened. Loading and playing run on game time.
#include "platform/ads/AdvertisingClient.h"
#include "platform/ads/VideoNetwork.h"
#include "platform/ads/desktop/DesktopAdsMode.h"

#include <memory>
#include <string>
#include <vector>

namespace engine {
class Engine;
}

namespace platform::ads {

class AdBannerStrip;
class AdOverlay;

struct DesktopAdsSettings {
    DesktopAdsMode mode = DesktopAdsMode::Ready;
    float videoSeconds = 2.0f;   // length of an interstitial or a rewarded video
    bool closesAtEnd = true;     // headless: no viewer to press close
    float bannerLoadSeconds = 1.0f;
    float interstitialLoadSeconds = 2.0f;
    float rewardedLoadSeconds = 1.5f;
    float networkReadySeconds = 3.0f;  // the network's own start-up, and its reload after a show
};

class DesktopAds : public AdvertisingClient, public VideoNetwork, public std::enable_shared_from_this<DesktopAds> {
public:
    static constexpr const char* kPlacement = "rewardedVideo";

    // Makes the services and their views in the engine's scene; they live as long as
    // the scene's objects do.
    static DesktopAds& Install(engine::Engine& engine, const DesktopAdsSettings& settings = {});
    // The services installed in this engine's scene, or nullptr.
    static DesktopAds* Find(engine::Engine& engine);

    DesktopAds(engine::Engine& engine, const DesktopAdsSettings& settings);
    ~DesktopAds() override;

    // Changes what fills from the next load on (and the network's readiness at once).
    void SetMode(DesktopAdsMode mode) { settings_.mode = mode; }
    DesktopAdsSettings& settings() { return settings_; }

    // AdvertisingClient
    void Initialize(std::string_view appId) override;
    std::shared_ptr<BannerView> CreateBanner(std::string_view unitId, AdSize size, AdPosition position) override;
    std::shared_ptr<InterstitialAd> CreateInterstitial(std::string_view unitId) override;
    std::shared_ptr<RewardedAd> CreateRewardedAd(std::string_view unitId) override;
    bool IsShowingFullScreen() const override;

    // VideoNetwork
    bool IsReady(std::string_view placementId) const override;
    void Show(std::string_view placementId, std::function<void(ShowResult)> onResult) override;
    bool IsShowing() const override;

    // Advances loads and the network's readiness by one frame of game time.
    void Tick(float seconds);

    AdOverlay& overlay() { return *overlay_; }
    AdBannerStrip& bannerStrip() { return *banner_; }
    bool initialized() const { return initialized_; }

    // What the advert objects need of their services.
    struct Loadable;
    bool ClientFills() const;
    bool NetworkFills() const;
    bool skipsVideos() const { return settings_.mode == DesktopAdsMode::Skip; }
    void Post(std::function<void()> event);
    void Track(const std::shared_ptr<Loadable>& ad);
    void SetBannerShown(bool shown);
    // Plays a full-screen advert on the overlay; false while another one shows.
    bool Play(bool rewarded, std::function<void(bool ended)> onClosed);

private:
    engine::Engine& engine_;
    DesktopAdsSettings settings_;
    bool initialized_ = false;
    AdBannerStrip* banner_ = nullptr;
    AdOverlay* overlay_ = nullptr;
    std::vector<std::weak_ptr<Loadable>> loading_;
    float networkReadyIn_ = 0.0f;
    bool networkShowing_ = false;
};

// Something that loads over time; ticked by its services until it is done.
struct DesktopAds::Loadable {
    virtual ~Loadable() = default;
    // Advances the load; false once it needs no more ticks.
    virtual bool Advance(float seconds) = 0;
};

}  // namespace platform::ads
