#pragma once
// Carried by every car object, player car or traffic car: its role, its crash state,
// its body, and the contact rule that turns a touch of anything but the road into a crash.
#include "engine/core/Component.h"

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace engine {
class Rigidbody;
}

class MainCamera;

class GameCar : public engine::Behaviour<GameCar> {
public:
    MainCamera* mainCamera = nullptr;  // set by the pool that makes the car
    bool gameCarCheck = false;         // a player car
    bool crashed = false;              // hit in this life
    engine::Rigidbody* carRigidbody = nullptr;  // set by the pool that makes the car
    int RunningCar_Index = 0;          // slot in the traffic table (traffic cars only)
    bool GameCar_Left_Check = true;    // this player car is the left one

    void ObjectSetActive(bool active);
    bool ObjectActiveSelf() const;
    void Rotation_Set(const glm::quat& rotation);
    void newCar_Set(bool _gameCarCheck);
    void carRigidbody_Enable(bool enable);
    void Position_Set(const glm::vec3& position);

    void OnCollisionEnter(const engine::Collision& collision) override;
};
