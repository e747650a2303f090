#pragma once
// A box-shaped collider. Alone it is a static obstacle; with a Rigidbody on the same
// object it is that body's shape. Colliders belong on root objects.
#include "engine/core/Component.h"

#include <glm/glm.hpp>

namespace engine {

class PhysicsWorld;

class BoxCollider final : public Behaviour<BoxCollider> {
public:
    BoxCollider() = default;
    BoxCollider(const BoxCollider& other)
        : Behaviour(other), center(other.center), size(other.size), ground(other.ground) {}

    // Read when the object enters the simulation (it is shown, or first steps).
    glm::vec3 center{0.0f};
    glm::vec3 size{1.0f};
    // A static collider that bodies riding over the ground (Rigidbody::ridesOverGround) pass
    // through until they touch something else. Read when it enters the simulation.
    bool ground = false;

protected:
    void OnAttached(Engine& engine) override;
    void OnDetached(Engine& engine) override;

private:
    friend class PhysicsWorld;
    int slot_ = -1;  // index in the physics world's table
};

}  // namespace engine
