#pragma once
// The advert controller and the advert services it drives, made by whoever builds the
// scene (SceneServices).
class AdMob;

namespace app {

struct SceneContext;

// Makes AdMob with the account ids of the build settings and hands it its services.
AdMob& BuildAdverts(SceneContext& ctx);

}  // namespace app
