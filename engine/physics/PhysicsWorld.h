#pragma once
// The physics simulation on Bullet. Game code never sees Bullet: it uses
// Rigidbody, BoxCollider and the collision-enter step of its components.
#include <glm/glm.hpp>

#include <cstdint>
#include <memory>
#include <vector>

namespace engine {

class Engine;
class BoxCollider;
class Rigidbody;
class GameObject;

class PhysicsWorld {
public:
    explicit PhysicsWorld(Engine& engine);
    ~PhysicsWorld();
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    glm::vec3 gravity() const;
    void SetGravity(const glm::vec3& g);

    // One fixed step: push code-driven poses into the simulation, simulate, pull
    // dynamic poses back and send collision-enter events for pairs that started touching.
    void Step(float dt);

    // Only Bullet's own step (no syncing, no events), for measuring. Dynamic bodies are kept
    // awake, as code-written poses keep them; with `advanceZ` every kinematic body is first
    // carried that far along z, as the traffic moves past the cars.
    void SimulateOnly(float dt, float advanceZ = 0.0f);

    size_t bodiesInWorld() const;

    // Component side.
    void AddCollider(BoxCollider& c);
    void RemoveCollider(BoxCollider& c);
    void AddBody(Rigidbody& rb);
    void RemoveBody(Rigidbody& rb);
    void SetKinematic(Rigidbody& rb, bool kinematic);
    glm::vec3 Velocity(const Rigidbody& rb) const;
    void SetVelocity(Rigidbody& rb, const glm::vec3& v);
    glm::vec3 AngularVelocity(const Rigidbody& rb) const;
    void SetAngularVelocity(Rigidbody& rb, const glm::vec3& w);
    glm::vec3 CenterOfMass(const Rigidbody& rb) const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace engine
