#pragma once
// What a collision-enter event tells the components of each object in the pair.
#include <glm/glm.hpp>

#include <array>

namespace engine {

class GameObject;
class Rigidbody;

struct ContactPoint {
    glm::vec3 point{0.0f};
    glm::vec3 normal{0.0f};
};

struct Collision {
    GameObject* gameObject = nullptr;  // the other object
    Rigidbody* rigidbody = nullptr;    // the other object's body, if it has one
    std::array<ContactPoint, 4> contacts{};
    int contactCount = 0;
    const ContactPoint& GetContact(int i) const { return contacts[static_cast<size_t>(i)]; }
};

}  // namespace engine
