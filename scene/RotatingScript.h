#pragma once
// Spins its object about an axis of its own, a fixed angle every frame.
#include "engine/core/Component.h"
#include "engine/core/RememberedTurn.h"

#include <glm/glm.hpp>

class RotatingScript : public engine::Behaviour<RotatingScript> {
public:
    float xRotation = 0.0f;  // the axis, in the object's own space
    float yRotation = 0.0f;
    float zRotation = 0.0f;
    float SpeedRotation = 5.0f;  // degrees per frame, not per second
    glm::vec3 _currentRotation{0.0f};

    void Start() override;
    void Update() override;

private:
    engine::RememberedTurn turn_;
};
