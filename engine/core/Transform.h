#pragma once
// Position, rotation and scale of a game object, relative to its parent.
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <cstdint>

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
            localPosition_ = world;
        else
            SetParentedPosition(world);
        ++version_;
    }
    void SetRotation(const glm::quat& world) {
        if (!parent_) [[likely]]
            localRotation_ = world;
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
        localPosition_ = p;
        ++version_;
    }
    void SetLocalRotation(const glm::quat& r) {
        localRotation_ = r;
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

}  // namespace engine
