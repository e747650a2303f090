/*
 * Applies one turn per frame, fetched for the current angle and axis; frame time plays no part, so
 * more frames spin it faster.
 */
#include "scene/RotatingScript.h"

#include "engine/core/GameObject.h"
#include "engine/core/MathUtil.h"
#include "engine/core/Transform.h"

void RotatingScript::Start() { _currentRotation = engine::EulerAngles(transform().rotation()); }

void RotatingScript::Update() {
    const glm::quat* turn = turn_.Of(SpeedRotation, glm::vec3(xRotation, yRotation, zRotation));
    if (!turn) return;  // no axis, nothing to turn about
    transform().Turn(*turn);
}
