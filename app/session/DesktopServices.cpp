/*
 * Bundles the desktop adverts, share sheet and HTTP client into one SceneServices, and gives
 * callers the concrete desktop objects back. The two lookups throw std::logic_error instead of
 * returning null.
 */
#include "app/session/DesktopServices.h"

#include "app/scene/GameScene.h"
#include "engine/core/Engine.h"
#include "platform/http/PlatformHttpClient.h"

#include <filesystem>
#include <memory>
#include <stdexcept>

namespace app {

SceneServices DesktopSceneServices(engine::Engine& engine, const DesktopServiceSettings& settings) {
    SceneServices services;
    // Captures a copy of the advert settings, so the callback can run after the caller's settings
    // are gone. One DesktopAds object fills both advert slots.
    services.adverts = [ads = settings.ads](engine::Engine& e) {
        platform::ads::DesktopAds& desktop = platform::ads::DesktopAds::Install(e, ads);
        return AdvertServices{&desktop, &desktop};
    };
    // The screenshot file lies inside the app's folder too, where the file provider serves it.
    const std::filesystem::path appFolder = std::filesystem::path(engine.persistentDataPath()).parent_path();
    services.share = std::make_shared<platform::share::DesktopShare>(appFolder, settings.share);
    services.http = platform::MakePlatformHttpClient(engine);
    return services;
}

platform::ads::DesktopAds& DesktopAdvertsOf(engine::Engine& engine) {
    platform::ads::DesktopAds* ads = platform::ads::DesktopAds::Find(engine);
    if (!ads) throw std::logic_error("the scene has no desktop advert services");
    return *ads;
}

platform::share::DesktopShare& DesktopShareOf(const GameScene& scene) {
    // A scene with no share service and one with another kind both give null here, so both throw.
    auto* share = dynamic_cast<platform::share::DesktopShare*>(scene.share.get());
    if (!share) throw std::logic_error("the scene has no desktop share sheet");
    return *share;
}

}  // namespace app
