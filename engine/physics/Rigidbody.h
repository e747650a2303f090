#pragma once
// A rigid body on the object's BoxCollider: dynamic (moved by the simulation) or
// kinematic (moved only by code). Velocities and impulses act on dynamic bodies.
#include "engine/core/Component.h"

#include <glm/glm.hpp>

namespace engine {

class PhysicsWorld;

enum class ForceMode { Force, Impulse, VelocityChange };

class Rigidbody : public Behaviour<Rigidbody> {
public:
    Rigidbody() = default;
    Rigidbody(const Rigidbody& other)
        : Behaviour(other),
          mass(other.mass),
          useGravity(other.useGravity),
          ridesOverGround(other.ridesOverGround),
          isKinematic_(other.isKinematic_) {}

    float mass = 1.0f;
    bool useGravity = true;
    // For a dynamic body whose pose code writes every frame: each time it enters the
    // simulation (is shown) it has no contacts with the ground (BoxCollider::ground), which
    // would only be worked out to be overwritten, until it first touches anything else; from
    // then on it is simulated in full, on the ground too.
    bool ridesOverGround = false;

    bool isKinematic() const { return isKinematic_; }
    void SetKinematic(bool kinematic);

    glm::vec3 velocity() const;
    void SetVelocity(const glm::vec3& v);
    glm::vec3 angularVelocity() const;
    void SetAngularVelocity(const glm::vec3& w);

    // Applied at the next simulation step, after any velocity written before it, if the body
    // is dynamic by then.
    void AddForce(const glm::vec3& force, ForceMode mode = ForceMode::Force);
    // An explosion at `position`: pushes the body away from it (from a point `upwardsModifier`
    // below it), strength falling linearly to zero at `radius`.
    void AddExplosionForce(float force, const glm::vec3& position, float radius, float upwardsModifier = 0.0f,
                           ForceMode mode = ForceMode::Force);

    // Kinematic move to a world position.
    void MovePosition(const glm::vec3& position);

private:
    friend class PhysicsWorld;
    bool isKinematic_ = false;
    glm::vec3 pendingImpulse_{0.0f};  // as a velocity change, applied at the next step
    glm::vec3 pendingForce_{0.0f};
    bool pushListed_ = false;  // in the world's list of bodies to push at the next step
    PhysicsWorld* world_ = nullptr;
    int slot_ = -1;

protected:
    void OnAttached(Engine& engine) override;
    void OnDetached(Engine& engine) override;
};

}  // namespace engine
