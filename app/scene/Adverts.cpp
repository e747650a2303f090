/*
 * Keeps one program-wide copy of the desktop advert settings and, when a scene is built, passes it
 * to the installed services and points both of AdMob's service roles at that one object.
 */
#include "app/scene/Adverts.h"

#include "app/scene/SceneContext.h"
#include "engine/core/Engine.h"
#include "services/AdMob.h"

#include <stdexcept>

namespace app {

namespace {
// Created at first use, so it holds the struct's defaults until a choice is stored.
platform::ads::DesktopAdsSettings& Chosen() {
    static platform::ads::DesktopAdsSettings settings;
    return settings;
}
}  // namespace

void ChooseDesktopAdverts(const platform::ads::DesktopAdsSettings& settings) { Chosen() = settings; }

AdMob& BuildAdverts(SceneContext& ctx) {
    const BuildSettings& s = ctx.content.settings;
    auto& adMob = ctx.engine.CreateObject("AdMob").AddComponent<AdMob>(
        AdMob::AccountIds{s.adAppId, s.adBannerUnitId, s.adInterstitialUnitId, s.adRewardedUnitId});
    platform::ads::DesktopAds& ads = platform::ads::DesktopAds::Install(ctx.engine, Chosen());
    adMob.advertisingClient = &ads;
    adMob.videoNetwork = &ads;
    return adMob;
}

platform::ads::DesktopAds& DesktopAdvertsOf(engine::Engine& engine) {
    // A null result means no services are installed in this engine, and the caller gets an
    // exception instead.
    platform::ads::DesktopAds* ads = platform::ads::DesktopAds::Find(engine);
    if (!ads) throw std::logic_error("the scene has no desktop advert services");
    return *ads;
}

}  // namespace app
