// The camera step (overview, crash view, driving view) and the fitting of both
// cameras above the advert banner strip.
#include "run/MainCamera.h"

#include "data/Data.h"
#include "engine/core/Engine.h"
#include "engine/render/Camera.h"
#include "platform/ads/BannerView.h"
#include "run/GameCar.h"

#include <algorithm>

namespace {
// Inlined, as the easings below: one of the three views runs every frame, and a call costs
// a good part of what the easing itself does.
// Lerp that stores the eased position as the step's target and moves the camera there.
[[gnu::always_inline]] inline void EaseCameraTo(engine::Transform& camera, glm::vec3& target, float t) {
    target = engine::Lerp(camera.position(), target, t);
    camera.SetPosition(target);
}

[[gnu::always_inline]] inline void EaseCameraRotation(engine::Transform& camera, const glm::quat& wanted, float t) {
    camera.SetRotation(engine::Nlerp(camera.rotation(), wanted, t));
}
}  // namespace

void MainCamera::MainCamera_PositionSet() {
    if (!mainCamera) return;
    engine::Transform& cam = mainCamera->transform();
    const float dt = updataTime;

    if (GameStartWait_Bool || GameCarSuccess_Bool) {
        // Overview: high above and behind both cars.
        mainCamera_PositionTarget = glm::vec3((GameCarPosition_00.x + GameCarPosition_01.x) * 0.5f,
                                              GameCarPosition_00.y + 34.6f, GameCarPosition_00.z - 22.0f);
        EaseCameraTo(cam, mainCamera_PositionTarget, GameCarSpeed_Fix * 0.07f * dt);
        EaseCameraRotation(cam, GameStartWait_Camera_Quaternion, dt * 2.1f);
    } else if (GameCarCrash_Bool) {
        // Crash view: behind and beside the car that crashed first, where physics left it.
        GameCar* car = GameCarCrash_Left_Check ? GameCar_00 : GameCar_01;
        EaseCameraRotation(cam, GameCarCrash_Left_Check ? Crash_Camera_Quaternion_00 : Crash_Camera_Quaternion_01,
                           dt * 1.9f);
        const glm::vec3 p = car ? car->transform().position() : GameCarPosition_00;
        mainCamera_PositionTarget.x = GameCarCrash_Left_Check ? std::max(p.x - 3.0f, -9.0f) : std::min(p.x + 3.0f, 9.0f);
        mainCamera_PositionTarget.y = p.y + 9.9f;
        mainCamera_PositionTarget.z = p.z - 29.0f;
        EaseCameraTo(cam, mainCamera_PositionTarget, dt * 1.7f);
    } else {
        // Driving view: behind the pair, kept near the road's centre.
        const float m = std::clamp((GameCarPosition_00.x + GameCarPosition_01.x) * 0.5f, -1.5f, 1.5f);
        mainCamera_PositionTarget = glm::vec3(m, GameCarPosition_00.y + 19.5f, GameCarPosition_00.z - 27.0f);
        EaseCameraTo(cam, mainCamera_PositionTarget, GameCarSpeed_Fix * 0.05f * dt);
        EaseCameraRotation(cam, Driving_Camera_Quaternion, dt * 1.2f);
    }
}

void MainCamera::AdSmartBannerHeightSet() {
    if (Data::AD_ViewRemove == 1) {
        AdSmartBannerHeight_rate = 0.0f;
        AdSmartBannerHeight_pixel = 0;
        return;
    }
    const engine::Engine& engine = engine::Engine::Current();
    // The standard banner's strip, never so much of the screen that no view is left.
    AdSmartBannerHeight_pixel = platform::ads::ReservedBannerHeightPixels(engine.dpi(), engine.screenHeight());
    AdSmartBannerHeight_rate =
        static_cast<float>(AdSmartBannerHeight_pixel) / static_cast<float>(engine.screenHeight());
}

void MainCamera::ViewSetting() {
    AdSmartBannerHeightSet();
    const engine::ViewportRect above{0.0f, AdSmartBannerHeight_rate, 1.0f, 1.0f - AdSmartBannerHeight_rate};
    engine::Camera* main = engine::Camera::main();
    if (!main) main = mainCamera;  // the scene's main camera is the driving camera
    if (main) main->rect = above;
    if (UI_Camera) UI_Camera->rect = above;
}
