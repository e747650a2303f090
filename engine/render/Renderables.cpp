/*
 * Cameras and mesh renderers join the engine's lists when attached and leave them when detached;
 * the main camera is found by searching the camera list.
 */
#include "engine/core/Engine.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"

namespace engine {

void Camera::OnAttached(Engine& engine) { engine.cameras().Add(this); }
void Camera::OnDetached(Engine& engine) { engine.cameras().Remove(this); }
void MeshRenderer::OnAttached(Engine& engine) { engine.meshRenderers().Add(this); }
void MeshRenderer::OnDetached(Engine& engine) { engine.meshRenderers().Remove(this); }

Camera* Camera::main() {
    for (Camera* cam : Engine::Current().cameras().items) {
        // An inactive tagged camera is passed over, so a later active one can still be chosen;
        // with none, the result is null.
        if (cam && cam->gameObject().CompareTag("MainCamera") && cam->gameObject().activeInHierarchy()) return cam;
    }
    return nullptr;
}

}  // namespace engine
