#pragma once
// The outside services the scene's components use, made by whoever builds the scene and
// handed in: the desktop stand-ins here, a web or phone build its own. The scene sees them
// only through their interfaces.
#include <functional>
#include <memory>

namespace engine {
class Engine;
}
namespace platform {
class GameServices;
class HttpClient;
}  // namespace platform
namespace platform::ads {
class AdvertisingClient;
class VideoNetwork;
}  // namespace platform::ads
namespace platform::share {
class ShareBridge;
}

namespace app {

struct AdvertServices {
    platform::ads::AdvertisingClient* client = nullptr;  // banners, interstitials, rewarded videos
    platform::ads::VideoNetwork* network = nullptr;      // the second video network
};

struct SceneServices {
    // Called once, where the scene makes its advert controller: services that put views of
    // their own into the scene (the desktop banner strip and overlay) get them there, at the
    // same place in the scene's order every time. Empty: no adverts.
    std::function<AdvertServices(engine::Engine&)> adverts;
    // The phone's share sheet and file provider; the scene keeps it. None: sharing does nothing.
    std::shared_ptr<platform::share::ShareBridge> share;
    // Sign-in, the leaderboard, the achievements and the cloud save; none: those buttons do
    // nothing. It must outlive the scene's use of it.
    platform::GameServices* gameServices = nullptr;
    // The form POST the coupon dialog sends; none: every coupon shows "no connection".
    std::shared_ptr<platform::HttpClient> http;
};

}  // namespace app
