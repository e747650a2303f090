#pragma once
// A camera: perspective projection drawn into a normalised viewport rectangle.
// Rect y runs upward from the bottom of the screen.
#include "engine/core/Component.h"

#include <glm/glm.hpp>

namespace engine {

struct ViewportRect {
    float x = 0.0f, y = 0.0f, width = 1.0f, height = 1.0f;
};

class Camera : public Behaviour<Camera> {
public:
    ViewportRect rect;
    float fieldOfView = 60.0f;  // vertical, degrees
    float nearClip = 0.3f;
    float farClip = 1000.0f;
    float depth = 0.0f;          // lower draws first
    bool drawsWorld = true;      // false: a UI camera
    unsigned cullingMask = ~0u;  // render layers drawn
    // Render layers of cullingMask drawn over the UI rather than under it: after the
    // game's canvases (sort order below Canvas::kOverlaySortOrder), over a fresh depth, and
    // under the window's overlays (from that sort order on).
    unsigned overUiMask = 0;
    glm::vec4 clearColor{0.45f, 0.7f, 0.95f, 1.0f};
    bool clears = true;

    // The scene's designated main camera (the object tagged "MainCamera").
    static Camera* main();

protected:
    void OnAttached(Engine& engine) override;
    void OnDetached(Engine& engine) override;
};

}  // namespace engine
