#pragma once
// A floating coin label in the world: shows an amount in its tier (coins, rubies,
// diamonds), rises, and hides itself after 2.5 seconds to wait in the hub's pool. The
// fields are set in the template; a copy of it points at the icon and texts of the copy.
#include "engine/core/Component.h"
#include "engine/render/Sprite.h"

#include <glm/glm.hpp>

namespace engine {
class GameObject;
class TextMesh;
}  // namespace engine

class RewardItemValue : public engine::Behaviour<RewardItemValue> {
public:
    RewardItemValue() = default;
    RewardItemValue(const RewardItemValue& other);

    engine::SpritePtr CoinManyImage, RubyManyImage, DiamondManyImage;
    engine::GameObject* RewardItemValue_Image = nullptr;  // carries the icon's sprite renderer
    engine::TextMesh* ValueText = nullptr;
    engine::TextMesh* ValueText_Back = nullptr;
    float leftTime_remove = 2.5f;
    int coinValue = 100;
    glm::vec3 coinVector{0.0f, 2.0f, 0.0f};
    // Where a label shows: a position in its parent's space, which for a label without a
    // parent is the world.
    glm::vec3 position{150.0f, 37.0f, 16.5f};
    int ViewCoinValue = 100;
    float updataLeftTime = 0.0f;

    void Insert(int value);
    void Update() override;

protected:
    void OnAttached(engine::Engine& engine) override;

private:
    const engine::GameObject* copiedFrom_ = nullptr;  // the template's label, until attached
};
