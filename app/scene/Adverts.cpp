#include "app/scene/Adverts.h"

#include "app/scene/SceneContext.h"
#include "engine/core/Engine.h"
#include "services/AdMob.h"

namespace app {

AdMob& BuildAdverts(SceneContext& ctx) {
    const BuildSettings& s = ctx.content.settings;
    auto& adMob = ctx.engine.CreateObject("AdMob").AddComponent<AdMob>(
        AdMob::AccountIds{s.adAppId, s.adBannerUnitId, s.adInterstitialUnitId, s.adRewardedUnitId});
    // Made here, right after the controller, so that services with objects of their own in
    // the scene have them in the same place of its order.
    if (ctx.services.adverts) {
        const AdvertServices ads = ctx.services.adverts(ctx.engine);
        adMob.advertisingClient = ads.client;
        adMob.videoNetwork = ads.network;
    }
    return adMob;
}

}  // namespace app
