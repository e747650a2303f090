#pragma once
// The desktop stand-ins for the phone's services, as the game and the tests hand them to
// the scene: adverts that put their banner strip and overlay into the scene as it is built,
// the share sheet whose outbox lies in the app's own folder, and the coupon's POST on curl.
#include "app/scene/SceneServices.h"
#include "platform/ads/desktop/DesktopAds.h"
#include "platform/share/desktop/DesktopShare.h"

namespace engine {
class Engine;
}

namespace app {

struct GameScene;

struct DesktopServiceSettings {
    // Default: both fill, 2-second videos that close themselves, as headless runs and tests want.
    platform::ads::DesktopAdsSettings ads;
    // Default: the file manager stays closed.
    platform::share::DesktopShareSettings share;
};

// Scene services on the desktop stand-ins for a scene built in `engine`; the outbox goes
// into the app's own folder, the parent of its persistent data folder. No game services:
// those are made apart (DesktopGameServices) and set in the result.
SceneServices DesktopSceneServices(engine::Engine& engine, const DesktopServiceSettings& settings = {});

// The desktop advert services of a scene built in this engine.
platform::ads::DesktopAds& DesktopAdvertsOf(engine::Engine& engine);
// The desktop share sheet a scene was built with.
platform::share::DesktopShare& DesktopShareOf(const GameScene& scene);

}  // namespace app
