#include "engine/core/Transform.h"

#include "engine/core/GameObject.h"

#include <glm/gtc/matrix_transform.hpp>

namespace engine {

glm::mat4 Transform::localToWorld() const {
    glm::mat4 m = glm::translate(glm::mat4(1.0f), localPosition_) * glm::mat4_cast(localRotation_) *
                  glm::scale(glm::mat4(1.0f), localScale_);
    if (const Transform* p = parent()) return p->localToWorld() * m;
    return m;
}

glm::vec3 Transform::ParentedPosition() const {
    return glm::vec3(parent_->localToWorld() * glm::vec4(localPosition_, 1.0f));
}

// The parent's rotation times the local one: TurnedBy is glm's product to the bit.
glm::quat Transform::ParentedRotation() const { return TurnedBy(parent_->rotation(), localRotation_); }

void Transform::SetParentedPosition(const glm::vec3& world) {
    localPosition_ = glm::vec3(glm::inverse(parent_->localToWorld()) * glm::vec4(world, 1.0f));
}

void Transform::Translate(const glm::vec3& worldDelta) {
    if (const Transform* p = parent(); p && !p->parent_ && p->localRotation_ == glm::quat(1.0f, 0.0f, 0.0f, 0.0f) &&
                                       p->localScale_ == glm::vec3(1.0f)) {
        // A root parent that is only moved (the aeroplane's sky): its matrix is a pure
        // translation, whose product and exact inverse below round as the matrices would.
        // Adding +0 makes a -0 of the parent's position +0, as in the matrix.
        const glm::vec3 offset = p->localPosition_ + glm::vec3(0.0f);
        localPosition_ = ((localPosition_ + offset) + worldDelta) - offset;
    } else if (p) {
        const glm::mat4 parentToWorld = p->localToWorld();
        const glm::vec3 world = glm::vec3(parentToWorld * glm::vec4(localPosition_, 1.0f)) + worldDelta;
        localPosition_ = glm::vec3(glm::inverse(parentToWorld) * glm::vec4(world, 1.0f));
    } else {
        localPosition_ = localPosition_ + worldDelta;
    }
    ++version_;
}

void Transform::SetParentedRotation(const glm::quat& world) { localRotation_ = glm::inverse(parent_->rotation()) * world; }

}  // namespace engine
