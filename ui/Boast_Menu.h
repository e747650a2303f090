#pragma once
// The new-car popup: the newly unlocked (or picked) car turned towards the player,
// with a share button and a close button. Its title says NEW CAR! only for a car just
// unlocked; a car picked in the garage has long been the player's.
#include "engine/core/Component.h"
#include "engine/core/MathUtil.h"

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <span>

namespace engine {
class GameObject;
class Image;
class Text;
}  // namespace engine

class FishObject;
class UI_Control;

class Boast_Menu : public engine::Behaviour<Boast_Menu> {
public:
    FishObject* fishObject = nullptr;
    ::UI_Control* UI_Control = nullptr;
    engine::Text* TitleText = nullptr;
    engine::Text* LevelText = nullptr;
    engine::GameObject* LevelImg = nullptr;
    engine::GameObject* ChampionshipCarObject = nullptr;
    engine::GameObject* ChampionshipTextObject = nullptr;
    engine::Text* BoastText = nullptr;
    engine::Text* ClostText = nullptr;
    engine::Image* FishBtnImg = nullptr;
    engine::GameObject* carModelNow = nullptr;
    float scaleFact = 1.0f;
    glm::vec3 positionFish{0.0f, 0.0f, -200.0f};
    glm::quat rotationFish = engine::Euler(9.669f, 134.062f, -12.362f);

    std::span<const engine::Operation> Operations() const override;

    static constexpr const char* kNewCarTitle = "NEW CAR!";
    static constexpr const char* kOwnedCarTitle = "YOUR CAR";

    // `newCar`: the level was just unlocked (the start menu, a coupon), not picked from the garage.
    void FishSetAndActive(int level, bool newCar = true);
    // The share button: captures the screen with the popup on it and shares the picture.
    void BoastBtn_OnClick();
    void ColseBtn_OnClick();
    bool ActiveStateGet() const;
};
