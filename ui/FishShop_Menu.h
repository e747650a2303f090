#pragma once
// The shop: rows by level, the last ones hidden until progress reaches them, and the
// sale mark at the final level. It carries no rows of its own yet.
#include "engine/core/Component.h"
#include "engine/core/MathUtil.h"

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <span>
#include <vector>

namespace engine {
class GameObject;
}  // namespace engine

class FishObject;
class FishShopItem;
class Sound_Control;
class UI_Control;

class FishShop_Menu : public engine::Behaviour<FishShop_Menu> {
public:
    engine::GameObject* SellMagImg = nullptr;  // shown only at level 88
    ::FishObject* FishObject = nullptr;
    std::vector<engine::GameObject*> FishShopItem_Object_List;
    std::vector<::FishShopItem*> FishShopItem_Class_List;
    bool finalLevel = false;
    int activeLevel = 0;
    // Read by the row builder, which has nothing to build yet.
    engine::GameObject* Blank_Panel_Template = nullptr;
    engine::GameObject* FishShopItem_Template = nullptr;
    ::Sound_Control* Sound_Control = nullptr;
    engine::GameObject* FishShopPanel = nullptr;
    ::UI_Control* UI_Control = nullptr;
    glm::quat rotationCar = engine::Euler(9.7f, 134.062f, -12.362f);
    glm::vec3 positionFish{0.0f, -0.2f, -100.0f};
    glm::vec3 positionFish72{0.16f, 0.0f, -100.0f};
    glm::quat rotationFish = engine::Euler(0.0f, 90.0f, 0.0f);

    std::span<const engine::Operation> Operations() const override;

    void FirstSetting();
    void FishShop_MenuSetAndActive();
    // Saves the progress, then hides the shop.
    void SetActiveFalse();
    bool ActiveStateGet() const;
};
