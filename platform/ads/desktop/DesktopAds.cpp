/*
 * Simulates an advertising client and a second video network in one scene. Install puts the
 * services behind a driver object whose Update calls Tick, and Tick moves the running loads and
 * the network's countdown forward. Advert objects hold the services weakly, join the loading list
 * through Track when LoadAd starts them, and drop out once their wait ends. Both sources play
 * videos through Play on the one overlay, so a second video is refused while one shows, and the
 * outcome goes back to the game through Post.
 */
#include "platform/ads/desktop/DesktopAds.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "platform/ads/desktop/AdBannerStrip.h"
#include "platform/ads/desktop/AdOverlay.h"
#include "platform/ads/desktop/AdViewFactory.h"

#include <algorithm>
#include <utility>

namespace platform::ads {

namespace {

// Ticks the services once a frame; owns them, so they go with the scene. A network's
// loads go on while the game is held.
class DesktopAdsDriver : public engine::Behaviour<DesktopAdsDriver> {
public:
    static constexpr bool kStepsWhileFrozen = true;
    std::shared_ptr<DesktopAds> ads;
    void Update() override {
        if (ads) ads->Tick(gameObject().engine().deltaTime());
    }
};

// The load every advert object shares: a request takes its time, then fills or not.
class Load : public DesktopAds::Loadable {
public:
    // The services are held weakly: the game may keep an advert after the scene that owns them has
    // gone, and a request then does nothing.
    Load(std::weak_ptr<DesktopAds> services, bool validId) : services_(std::move(services)), validId_(validId) {}

    // Starts a load of `seconds`; one already running goes on.
    void Start(float seconds) {
        auto services = services_.lock();
        // A finished load stays until Use clears it, so asking again before the advert is shown
        // changes nothing. A failed load leaves nothing set, so the game may simply ask again.
        if (!services || destroyed_ || loaded_ || remaining_ > 0.0f) return;
        // Zero in `remaining_` means idle, so a load of 0 seconds gets a tiny wait; otherwise
        // Advance would take it for idle and never finish it.
        remaining_ = std::max(seconds, 1e-4f);
        services->Track(self_.lock());
    }
    bool Advance(float seconds) override {
        if (destroyed_ || remaining_ <= 0.0f) return false;
        // A wait of 1.0 s with frames of 0.4 s leaves 0.6, then 0.2, and ends in the third frame.
        remaining_ -= seconds;
        if (remaining_ > 0.0f) return true;
        remaining_ = 0.0f;
        // A wrong id, no initialisation or no fill: the load fails and nothing shows.
        auto services = services_.lock();
        // These conditions are read when the wait ends, not when it began, so an Initialize or a
        // change of mode made during the wait still counts.
        loaded_ = services && validId_ && services->initialized() && services->ClientFills();
        if (loaded_) Loaded();
        return false;
    }
    bool loaded() const { return loaded_ && !destroyed_; }
    void Use() { loaded_ = false; }
    void Destroy() { destroyed_ = true; }
    bool destroyed() const { return destroyed_; }

    // Set by Make, since an object cannot know its shared pointer while it is being constructed.
    // Start hands it to Track, which ignores an empty one, so an advert made without it would
    // never load.
    std::weak_ptr<Load> self_;

protected:
    virtual void Loaded() {}
    std::weak_ptr<DesktopAds> services_;

private:
    bool validId_;
    float remaining_ = 0.0f;
    bool loaded_ = false;
    bool destroyed_ = false;
};

// Show and Hide record a wish; the strip appears once the wish and a finished load meet, in either
// order. A Show made before the load ends takes effect through Loaded.
class DesktopBanner : public BannerView, public Load {
public:
    using Load::Load;
    float loadSeconds = 1.0f;
    void LoadAd(const AdRequest&) override { Start(loadSeconds); }
    void Show() override {
        wanted_ = true;
        Apply();
    }
    void Hide() override {
        wanted_ = false;
        Apply();
    }
    void Destroy() override {
        wanted_ = false;
        Apply();
        // This comes last because Apply does nothing for a destroyed banner, and the strip would
        // stay up.
        Load::Destroy();
    }
    bool IsVisible() const override { return wanted_ && loaded(); }

private:
    void Loaded() override { Apply(); }
    void Apply() {
        if (destroyed()) return;
        if (auto services = services_.lock()) services->SetBannerShown(IsVisible());
    }
    bool wanted_ = false;
};

class DesktopInterstitial : public InterstitialAd, public Load, public std::enable_shared_from_this<DesktopInterstitial> {
public:
    using Load::Load;
    float loadSeconds = 2.0f;
    void LoadAd(const AdRequest&) override { Start(loadSeconds); }
    bool IsLoaded() const override { return loaded(); }
    void Show() override {
        auto services = services_.lock();
        if (!services || !loaded()) return;
        // The callback waits with the overlay until the video closes, so it holds weak references
        // and keeps neither the advert nor the services alive.
        std::weak_ptr<DesktopInterstitial> me = weak_from_this();
        if (!services->Play(false, [services = services_, me](bool) {
                if (auto s = services.lock())
                    s->Post([me] {
                        // Tested when the event runs, which is later than the close: the game may
                        // have dropped or destroyed the advert in between.
                        if (auto ad = me.lock(); ad && !ad->destroyed()) ad->OnAdClosed.Raise(*ad);
                    });
            }))
            return;
        // Reached only when the overlay took the video. A refused Show returns above and leaves
        // the advert loaded for another try.
        Use();
    }
    void Destroy() override {
        Load::Destroy();
        OnAdClosed.Clear();
    }
};

class DesktopRewarded : public RewardedAd, public Load, public std::enable_shared_from_this<DesktopRewarded> {
public:
    using Load::Load;
    float loadSeconds = 1.5f;
    void LoadAd(const AdRequest&) override { Start(loadSeconds); }
    // `shown_` is never reset, so after its one show the object stays unready even if LoadAd runs
    // again; the next video needs a new object.
    bool IsLoaded() const override { return loaded() && !shown_; }
    void Show() override {
        auto services = services_.lock();
        if (!services || !IsLoaded()) return;
        std::weak_ptr<DesktopRewarded> me = weak_from_this();
        std::weak_ptr<DesktopAds> weakServices = services_;
        auto post = [weakServices](std::function<void()> event) {
            if (auto s = weakServices.lock()) s->Post(std::move(event));
        };
        // The reward is earned at the end but, as the phone's client does for a game paused
        // under its activity, delivered once the video is closed: just before the close.
        if (!services->Play(true, [post, me](bool ended) {
                // Both events travel in one queued call, so no other queued event can come between
                // the reward and the close.
                post([me, ended] {
                    const auto ad = me.lock();
                    if (!ad) return;
                    if (ended) ad->OnUserEarnedReward.Raise(*ad, Reward{"coins", 1.0});
                    ad->OnAdClosed.Raise(*ad);
                });
            }))
            return;
        shown_ = true;  // one show per object
        Use();
    }

private:
    bool shown_ = false;
};

template <class Ad>
std::shared_ptr<Ad> Make(const std::shared_ptr<DesktopAds>& services, std::string_view unitId, float loadSeconds) {
    // A malformed unit id still gives an object; the id is only remembered as invalid, and the
    // load fails after its full wait.
    auto ad = std::make_shared<Ad>(services, IsUnitId(unitId));
    ad->self_ = ad;
    ad->loadSeconds = loadSeconds;
    return ad;
}

}  // namespace

std::optional<DesktopAdsMode> ParseDesktopAdsMode(std::string_view word) {
    // A new mode must join this list as well as the names below, or its word is not recognised.
    // The match is exact, so "Ready" with a capital gives nothing.
    for (DesktopAdsMode m : {DesktopAdsMode::Ready, DesktopAdsMode::Client, DesktopAdsMode::Network,
                             DesktopAdsMode::None, DesktopAdsMode::Skip})
        if (word == DesktopAdsModeName(m)) return m;
    return std::nullopt;
}

const char* DesktopAdsModeName(DesktopAdsMode mode) {
    switch (mode) {
        case DesktopAdsMode::Ready: return "ready";
        case DesktopAdsMode::Client: return "client";
        case DesktopAdsMode::Network: return "network";
        case DesktopAdsMode::None: return "none";
        case DesktopAdsMode::Skip: return "skip";
    }
    return "ready";
}

DesktopAds& DesktopAds::Install(engine::Engine& engine, const DesktopAdsSettings& settings) {
    // It has to be a shared object because the Create methods call shared_from_this. The driver's
    // copy keeps it alive after this function returns.
    auto ads = std::make_shared<DesktopAds>(engine, settings);
    engine.CreateObject("DesktopAds").AddComponent<DesktopAdsDriver>().ads = ads;
    return *ads;
}

DesktopAds* DesktopAds::Find(engine::Engine& engine) {
    // Must be the name Install gives the holder object.
    engine::GameObject* holder = engine.Find("DesktopAds");
    DesktopAdsDriver* driver = holder ? holder->GetComponent<DesktopAdsDriver>() : nullptr;
    return driver ? driver->ads.get() : nullptr;
}

DesktopAds::DesktopAds(engine::Engine& engine, const DesktopAdsSettings& settings)
    : engine_(engine), settings_(settings), networkReadyIn_(settings.networkReadySeconds) {
    banner_ = &AdViewFactory::CreateBannerStrip(engine);
    overlay_ = &AdViewFactory::CreateOverlay(engine);
    loading_.reserve(8);
}

DesktopAds::~DesktopAds() = default;

// One valid id is enough: a later call with a bad one does not undo it.
void DesktopAds::Initialize(std::string_view appId) { initialized_ = initialized_ || IsApplicationId(appId); }

std::shared_ptr<BannerView> DesktopAds::CreateBanner(std::string_view unitId, AdSize, AdPosition) {
    return Make<DesktopBanner>(shared_from_this(), unitId, settings_.bannerLoadSeconds);
}

std::shared_ptr<InterstitialAd> DesktopAds::CreateInterstitial(std::string_view unitId) {
    return Make<DesktopInterstitial>(shared_from_this(), unitId, settings_.interstitialLoadSeconds);
}

std::shared_ptr<RewardedAd> DesktopAds::CreateRewardedAd(std::string_view unitId) {
    return Make<DesktopRewarded>(shared_from_this(), unitId, settings_.rewardedLoadSeconds);
}

// Client and network share the overlay, so the network's video is ruled out here and reported by
// IsShowing instead.
bool DesktopAds::IsShowingFullScreen() const { return overlay_->showing() && !networkShowing_; }

bool DesktopAds::ClientFills() const {
    const DesktopAdsMode m = settings_.mode;
    return m == DesktopAdsMode::Ready || m == DesktopAdsMode::Client || m == DesktopAdsMode::Skip;
}

bool DesktopAds::NetworkFills() const {
    const DesktopAdsMode m = settings_.mode;
    return m == DesktopAdsMode::Ready || m == DesktopAdsMode::Network || m == DesktopAdsMode::Skip;
}

bool DesktopAds::IsReady(std::string_view placementId) const {
    return placementId == kPlacement && NetworkFills() && networkReadyIn_ <= 0.0f && !networkShowing_;
}

void DesktopAds::Show(std::string_view placementId, std::function<void(ShowResult)> onResult) {
    // Even a refusal is posted, so the caller is not answered from inside its own Show call. An
    // empty callback is allowed.
    auto report = [this, onResult = std::move(onResult)](ShowResult r) {
        if (onResult) Post([onResult, r] { onResult(r); });
    };
    // The client's advert may be up while the network is ready. Testing the overlay here also
    // means Play below cannot refuse, which would leave `networkShowing_` set for good.
    if (!IsReady(placementId) || overlay_->showing()) {
        report(ShowResult::Failed);
        return;
    }
    networkShowing_ = true;
    // The network tells how it ended once it is closed; it loads its next video itself.
    Play(true, [this, report](bool ended) {
        networkShowing_ = false;
        // The reload counts from the close: with the default 3 s, IsReady stays false until ticks
        // have used up those three seconds.
        networkReadyIn_ = settings_.networkReadySeconds;
        report(ended ? ShowResult::Finished : ShowResult::Skipped);
    });
}

bool DesktopAds::IsShowing() const { return networkShowing_; }

void DesktopAds::Tick(float seconds) {
    if (networkReadyIn_ > 0.0f && !networkShowing_) networkReadyIn_ -= seconds;
    bool done = false;
    // Indexes, not iterators: a load may start another one as it completes.
    for (size_t i = 0; i < loading_.size(); ++i) {
        // The locked pointer keeps the advert alive through its own Advance. Finished entries are
        // only emptied during the pass and erased after it, so the indexes hold.
        auto ad = loading_[i].lock();
        if (!ad || !ad->Advance(seconds)) {
            loading_[i].reset();
            done = true;
        }
    }
    if (done) std::erase_if(loading_, [](const std::weak_ptr<Loadable>& w) { return w.expired(); });
}

void DesktopAds::Post(std::function<void()> event) { engine_.PostToMainThread(std::move(event)); }

void DesktopAds::Track(const std::shared_ptr<Loadable>& ad) {
    if (ad) loading_.push_back(ad);
}

void DesktopAds::SetBannerShown(bool shown) { banner_->Show(shown); }

// In Skip mode a rewarded video of 2 s gets `closeAt` 1.0; an interstitial passes `rewarded` as
// false and keeps the overlay's default.
bool DesktopAds::Play(bool rewarded, std::function<void(bool ended)> onClosed) {
    if (overlay_->showing()) return false;
    AdOverlay::Play play;
    play.seconds = settings_.videoSeconds;
    play.rewarded = rewarded;
    // Skipping viewers close a video halfway.
    if (rewarded && skipsVideos()) play.closeAt = settings_.videoSeconds * 0.5f;
    play.closesAtEnd = settings_.closesAtEnd;
    play.onClosed = std::move(onClosed);
    overlay_->Begin(std::move(play));
    return true;
}

}  // namespace platform::ads
