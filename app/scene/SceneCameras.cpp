// The world camera, the UI camera above it, and the ground plane kept under the world camera.
#include "app/scene/GroundFollower.h"
#include "app/scene/SceneContext.h"
#include "app/scene/SceneMeshes.h"
#include "engine/core/Engine.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderLayers.h"
#include "engine/ui/Canvas.h"
#include "run/GameRules.h"

namespace app {

namespace {
constexpr unsigned kWorldLayers = (1u << 0) | (1u << engine::kLayerLit) | (1u << engine::kLayerDark);
constexpr unsigned kOverUiLayers = 1u << engine::kLayerOverUi;  // the rising reward labels
}

void BuildCameras(SceneContext& ctx) {
    engine::GameObject& camObj = ctx.engine.CreateObject("Main Camera");
    camObj.tag = "MainCamera";
    auto& camera = camObj.AddComponent<engine::Camera>();
    camera.fieldOfView = 52.0f;
    camera.nearClip = 0.5f;
    camera.farClip = 420.0f;
    camera.cullingMask = kWorldLayers | kOverUiLayers;
    camera.overUiMask = kOverUiLayers;
    ctx.scene.camera = &camera;
    ctx.mainCameraObject = &camObj;

    engine::GameObject& uiCamObj = ctx.engine.CreateObject("UI Camera");
    auto& uiCamera = uiCamObj.AddComponent<engine::Camera>();
    uiCamera.drawsWorld = false;
    uiCamera.clears = false;
    uiCamera.depth = 1.0f;
    uiCamera.cullingMask = 1u << rules::kUiLayer;
    ctx.scene.uiCamera = &uiCamera;
}

// Built after the run controller: its late step then follows the camera's move of the
// same frame instead of the one before.
void BuildGround(SceneContext& ctx) {
    engine::GameObject& ground = ctx.engine.CreateObject("Ground");
    ground.layer = engine::kLayerDark;
    AddMesh(ground, ctx.assets.ground, NewMaterial());
    ground.AddComponent<GroundFollower>().target = ctx.mainCameraObject;
}

// The canvas every HUD widget, menu and dialog hangs on, drawn by the UI camera.
void BuildCanvas(SceneContext& ctx) {
    engine::Canvas& canvas = ctx.layout.Canvas("Canvas", *ctx.scene.uiCamera);
    ctx.scene.canvas = &canvas;
    ctx.canvasObject = &canvas.gameObject();
}

}  // namespace app
