#pragma once
// The advert controller and the advert services it drives. The desktop build plays both
// services with the desktop stand-ins; the app chooses how they behave before the scene
// is built.
#include "platform/ads/desktop/DesktopAds.h"

class AdMob;

namespace engine {
class Engine;
}

namespace app {

struct SceneContext;

// How the next scenes' desktop advert services behave (default: both fill, 2-second
// videos that close themselves, as headless runs and tests want them).
void ChooseDesktopAdverts(const platform::ads::DesktopAdsSettings& settings);

// Makes AdMob with the account ids of the build settings and hands it its services.
AdMob& BuildAdverts(SceneContext& ctx);

// The desktop services of a scene built in this engine.
platform::ads::DesktopAds& DesktopAdvertsOf(engine::Engine& engine);

}  // namespace app
