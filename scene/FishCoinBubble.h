#pragma once
// A label that rises while it is shown and hides itself after five seconds; whoever
// shows it again gets another five seconds.
#include "engine/core/Component.h"

#include <glm/glm.hpp>

namespace engine {
class TextMesh;
}

class FishCoinBubble : public engine::Behaviour<FishCoinBubble> {
public:
    static constexpr float kShowSeconds = 5.0f;

    float leftTime_CoinAppear = kShowSeconds;
    engine::TextMesh* ValueText = nullptr;  // the label and its shadow; left as they are
    engine::TextMesh* ValueBackText = nullptr;
    float updataLeftTime = 0.0f;
    glm::vec3 coinVector{0.0f, 1.2f, 0.0f};  // world units per second

    void Update() override;
};
