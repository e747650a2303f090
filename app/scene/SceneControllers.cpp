// The game's controllers: the run controller on the main camera, the pools, the data
// store and the screen hub. Their references to each other are set in SceneWiring.cpp.
#include "app/scene/Adverts.h"
#include "app/scene/SceneContext.h"
#include "data/Data.h"
#include "engine/core/Engine.h"
#include "pools/FishObject.h"
#include "run/MainCamera.h"
#include "services/AdMob.h"
#include "ui/UI_Control.h"

namespace app {

void BuildRunControllers(SceneContext& ctx) {
    auto& main = ctx.mainCameraObject->AddComponent<MainCamera>();
    main.mainCamera = ctx.scene.camera;
    main.UI_Camera = ctx.scene.uiCamera;
    ctx.scene.mainCamera = &main;
    ctx.scene.fishObject = &ctx.engine.CreateObject("FishObject").AddComponent<FishObject>();
}

void BuildDataAndHub(SceneContext& ctx) {
    ctx.scene.data = &ctx.engine.CreateObject("Data").AddComponent<Data>();
    // The store links are build settings; sharing and the review reward read them class-wide.
    Data::GooglePlayURL = ctx.content.settings.storeWebLink;
    Data::GooglePlayMarketURL = ctx.content.settings.storeMarketLink;
    ctx.scene.ui = &ctx.engine.CreateObject("UI_Control").AddComponent<UI_Control>();
    ctx.scene.adMob = &BuildAdverts(ctx);  // with its advert services
}

}  // namespace app
