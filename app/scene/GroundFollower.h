#pragma once
// Keeps the big ground plane under the camera, so the land never runs out.
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

namespace app {

class GroundFollower : public engine::Behaviour<GroundFollower> {
public:
    engine::GameObject* target = nullptr;
    void LateUpdate() override {
        if (!target) return;
        const glm::vec3 p = target->transform().position();
        transform().SetPosition(glm::vec3(0.0f, 0.0f, p.z + 150.0f));
    }
};

}  // namespace app
