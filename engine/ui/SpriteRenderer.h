#pragma once
// A sprite drawn as a quad in the 3D world at its object's transform.
#include "engine/core/Component.h"
#include "engine/render/Sprite.h"

#include <glm/glm.hpp>

namespace engine {

class SpriteRenderer : public Behaviour<SpriteRenderer> {
public:
    SpritePtr sprite;
    glm::vec4 color{1.0f};
    glm::vec2 size{1.0f};  // world units

protected:
    void OnAttached(Engine& engine) override;
    void OnDetached(Engine& engine) override;
};

}  // namespace engine
