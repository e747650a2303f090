#include "scene/RotatingScript.h"

#include "engine/core/GameObject.h"
#include "engine/core/MathUtil.h"
#include "engine/core/Transform.h"

void RotatingScript::Start() { _currentRotation = engine::EulerAngles(transform().rotation()); }

void RotatingScript::Update() {
    const glm::vec3 axis(xRotation, yRotation, zRotation);
    const float length = glm::length(axis);
    if (length <= 0.0f) return;  // no axis, nothing to turn about
    engine::Transform& t = transform();
    t.SetLocalRotation(t.localRotation() * glm::angleAxis(glm::radians(SpeedRotation), axis / length));
}
