#pragma once
// Text drawn in the 3D world at its object's transform.
#include "engine/core/Component.h"

#include <glm/glm.hpp>

#include <string>

namespace engine {

class TextMesh : public Behaviour<TextMesh> {
public:
    std::string text;
    float characterSize = 1.0f;  // world units per line
    glm::vec4 color{1.0f};

protected:
    void OnAttached(Engine& engine) override;
    void OnDetached(Engine& engine) override;
};

}  // namespace engine
