#pragma once
// A value label in the world that rises for a moment and then hides itself.
#include "engine/core/Component.h"

#include <glm/glm.hpp>

namespace engine {
class TextMesh;
}

class LuckItemValue : public engine::Behaviour<LuckItemValue> {
public:
    engine::TextMesh* ValueText = nullptr;
    engine::TextMesh* ValueText_Back = nullptr;  // its shadow
    float leftTime_remove = 1.2f;
    glm::vec3 coinVector{0.0f, 2.0f, 0.0f};  // rising velocity, units per second
    float updataLeftTime = 0.0f;

    void Update() override;
};
