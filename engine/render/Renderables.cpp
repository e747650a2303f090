#include "engine/core/Engine.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"

namespace engine {

// Cameras and renderers go into the engine's drawable registry; the renderer sorts them out.
void Camera::OnAttached(Engine& engine) { engine.drawables().Add(this); }
void Camera::OnDetached(Engine& engine) { engine.drawables().Remove(this); }
void MeshRenderer::OnAttached(Engine& engine) { engine.drawables().Add(this); }
void MeshRenderer::OnDetached(Engine& engine) { engine.drawables().Remove(this); }

Camera* Camera::main() {
    for (Component* c : Engine::Current().drawables().items) {
        auto* cam = dynamic_cast<Camera*>(c);
        if (cam && cam->gameObject().CompareTag("MainCamera") && cam->gameObject().activeInHierarchy()) return cam;
    }
    return nullptr;
}

}  // namespace engine
