#pragma once
// What every scene builder works with: the engine to create objects in, the content
// tables, the generated assets, the services handed in, the scene being filled and the
// registry its screens register with (ScreenRegistry.h). Builders that come later find
// what earlier ones made through `scene` and the few objects kept here.
#include "app/content/ContentTables.h"
#include "app/scene/GameScene.h"
#include "app/scene/SceneAssets.h"
#include "app/scene/UiLayout.h"
#include "engine/core/GameObject.h"

namespace app {

class ScreenRegistry;

struct SceneContext {
    engine::Engine& engine;
    const ContentTables& content;
    const SceneAssets& assets;
    const SceneServices& services;
    GameScene& scene;
    ScreenRegistry& registry;
    UiLayout layout{engine};
    engine::GameObject* mainCameraObject = nullptr;  // carries the camera and the run controller
    engine::GameObject* canvasObject = nullptr;      // the root of every HUD widget, menu and dialog
};

}  // namespace app
