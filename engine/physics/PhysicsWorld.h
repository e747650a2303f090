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

    // Steps so far and the time spent inside Bullet's own step in them (for benches: the part
    // of real frames that is Bullet's). The time is only taken while timing is switched on, so
    // that the game's frames do not pay for their own measurement.
    struct StepTiming {
        double bulletSeconds = 0.0;
        std::int64_t steps = 0;
    };
    const StepTiming& stepTiming() const;
    void SetStepTimingOn(bool on);

    // Bodies in Bullet's world: shown objects with an enabled collider, except kinematic ones
    // parked out of every dynamic body's reach (they can touch nothing until one comes near).
    size_t bodiesInWorld() const;

    // The object was shown, hidden or moved to another parent and has colliders on or under it.
    void NoteShownOrHidden(GameObject& object);

    // For an object made ahead of its first use (a pool filled while the scene is built) and
    // hidden: its collider takes its place among the simulated bodies when the object is next
    // shown, as if it were made then. The order of the bodies decides the order of Bullet's
    // work on them, and so the last bits of every pose: with this a game plays the same
    // whether its pools are filled ahead or on demand.
    void OrderOnFirstShow(GameObject& object);

    // Component side.
    void AddCollider(BoxCollider& c);
    void RemoveCollider(BoxCollider& c);
    void AddBody(Rigidbody& rb);
    void RemoveBody(Rigidbody& rb);
    void SetKinematic(Rigidbody& rb, bool kinematic);
    // The body was given a force or impulse for the next step.
    void NotePush(Rigidbody& rb);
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
