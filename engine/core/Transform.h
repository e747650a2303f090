#pragma once
// Position, rotation and scale of a game object, relative to its parent.
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace engine {

class GameObject;

class Transform {
public:
    explicit Transform(GameObject& owner) : owner_(&owner) {}

    GameObject& gameObject() const { return *owner_; }
    Transform* parent() const { return parent_; }

    // World space. Most objects are roots, where world is local: those stay inline.
    // Marked likely so that loops over many roots keep their values in registers.
    glm::vec3 position() const {
        if (!parent_) [[likely]]
            return localPosition_;
        return ParentedPosition();
    }
    glm::quat rotation() const {
        if (!parent_) [[likely]]
            return localRotation_;
        return ParentedRotation();
    }
    void SetPosition(const glm::vec3& world) {
        if (!parent_) [[likely]]
            Store(localPosition_, world);
        else
            SetParentedPosition(world);
        ++version_;
    }
    void SetRotation(const glm::quat& world) {
        if (!parent_) [[likely]]
            Store(localRotation_, world);
        else
            SetParentedRotation(world);
        ++version_;
    }
    void SetPositionAndRotation(const glm::vec3& p, const glm::quat& r) {
        SetPosition(p);
        SetRotation(r);
    }
    glm::mat4 localToWorld() const;
    glm::vec3 forward() const { return rotation() * glm::vec3(0, 0, 1); }

    // Parent space.
    const glm::vec3& localPosition() const { return localPosition_; }
    const glm::quat& localRotation() const { return localRotation_; }
    const glm::vec3& localScale() const { return localScale_; }
    void SetLocalPosition(const glm::vec3& p) {
        Store(localPosition_, p);
        ++version_;
    }
    void SetLocalRotation(const glm::quat& r) {
        Store(localRotation_, r);
        ++version_;
    }
    // SetLocalRotation(localRotation() * ownTurn): a turn about the object's own axes, bit
    // for bit glm's product, four lanes at a time (scalar, the product costs twice as much,
    // and some objects turn several times a frame).
    void Turn(const glm::quat& ownTurn) {
        localRotation_ = TurnedBy(localRotation_, ownTurn);
        ++version_;
    }
    void SetLocalScale(const glm::vec3& s) {
        localScale_ = s;
        ++version_;
    }
    // SetPosition(position() + worldDelta), working out the parent's matrix only once.
    void Translate(const glm::vec3& worldDelta);

    // Bumped on every write; physics uses it to see code-driven moves.
    std::uint32_t version() const { return version_; }

private:
    // Copied a float at a time. A value just built from separate floats sits in separate
    // four-byte stores; copied whole, the compiler reads it back in wider loads, and such a
    // load waits until those stores have drained, in every call in every frame.
    static void Store(glm::vec3& to, const glm::vec3& v) {
        to.x = v.x;
        to.y = v.y;
        to.z = v.z;
    }
    static void Store(glm::quat& to, const glm::quat& q) {
        to.x = q.x;
        to.y = q.y;
        to.z = q.z;
        to.w = q.w;
    }
    static glm::quat TurnedBy(const glm::quat& p, const glm::quat& q);
    friend class GameObject;
    friend class Engine;
    glm::vec3 ParentedPosition() const;
    glm::quat ParentedRotation() const;
    void SetParentedPosition(const glm::vec3& world);
    void SetParentedRotation(const glm::quat& world);

    GameObject* owner_;
    Transform* parent_ = nullptr;  // the parent object's transform, kept by GameObject::SetParent
    glm::vec3 localPosition_{0.0f};
    glm::quat localRotation_{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 localScale_{1.0f};
    std::uint32_t version_ = 0;
};

// glm's p * q keeps x, y, z, w in this order and works each part out as
//   x: (pw qx + px qw) + py qz - pz qy      y: (pw qy + py qw) + pz qx - px qz
//   z: (pw qz + pz qw) + px qy - py qx      w: (pw qw - px qx) - py qy - pz qz
// The lanes below add the same products in the same order; a - b is a + (-b) exactly, and so
// is a product times -1, so that every lane rounds as the scalar part does.
inline glm::quat Transform::TurnedBy(const glm::quat& p, const glm::quat& q) {
    using Lanes = float __attribute__((vector_size(16)));
    static_assert(sizeof(glm::quat) == sizeof(Lanes) && offsetof(glm::quat, w) == 3 * sizeof(float));
    Lanes a, b;
    std::memcpy(&a, &p, sizeof a);
    std::memcpy(&b, &q, sizeof b);
    const Lanes wNegated = {1.0f, 1.0f, 1.0f, -1.0f};
    const Lanes first = __builtin_shufflevector(a, a, 3, 3, 3, 3) * b;
    const Lanes second = __builtin_shufflevector(a, a, 0, 1, 2, 0) * __builtin_shufflevector(b, b, 3, 3, 3, 0) * wNegated;
    const Lanes third = __builtin_shufflevector(a, a, 1, 2, 0, 1) * __builtin_shufflevector(b, b, 2, 0, 1, 1) * wNegated;
    const Lanes fourth = __builtin_shufflevector(a, a, 2, 0, 1, 2) * __builtin_shufflevector(b, b, 1, 2, 0, 2);
    const Lanes r = ((first + second) + third) - fourth;
    glm::quat out;
    std::memcpy(&out, &r, sizeof out);
    return out;
}

}  // namespace engine
