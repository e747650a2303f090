#pragma once
// A coin display that hovers over a car while one is attached.
#include "engine/core/Component.h"

#include <glm/glm.hpp>

class GameCar;

class GameCarCoin_Object : public engine::Behaviour<GameCarCoin_Object> {
public:
    GameCar* cameCar = nullptr;
    glm::vec3 coinPosition{0.0f, 5.9f, 0.0f};

    void Update() override;
    void SetActive_False();
};
