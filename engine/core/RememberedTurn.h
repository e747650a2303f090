#pragma once
// A turn about an axis that is worked out again only when its angle or axis changes,
// compared by their bits: per-frame turns hardly ever change, and sine, cosine and the
// axis's length cost more than the turn itself.
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <bit>
#include <cstdint>

namespace engine {

class RememberedTurn {
public:
    // glm::angleAxis(glm::radians(degrees), axis / glm::length(axis)) to the bit; nullptr
    // for an axis without length, about which nothing turns.
    const glm::quat* Of(float degrees, const glm::vec3& axis) {
        if (!known_ || !Same(degrees, degrees_) || !Same(axis.x, axis_.x) || !Same(axis.y, axis_.y) ||
            !Same(axis.z, axis_.z)) {
            known_ = true;
            degrees_ = degrees;
            axis_ = axis;
            const float length = glm::length(axis);
            turns_ = length > 0.0f;
            if (turns_) rotation_ = glm::angleAxis(glm::radians(degrees), axis / length);
        }
        return turns_ ? &rotation_ : nullptr;
    }

    // The same for a unit axis that the caller never changes (one of an object's own axes):
    // only the angle is compared. angleAxis of a unit axis is the turn Of() works out for it.
    const glm::quat& OfUnit(float degrees, const glm::vec3& unitAxis) {
        if (!known_ || !Same(degrees, degrees_)) {
            known_ = true;
            turns_ = true;
            degrees_ = degrees;
            axis_ = unitAxis;
            rotation_ = glm::angleAxis(glm::radians(degrees), unitAxis);
        }
        return rotation_;
    }

private:
    // The compiler's own bit cast: not every standard library we build with has std::bit_cast.
    static bool Same(float a, float b) {
        return __builtin_bit_cast(std::uint32_t, a) == __builtin_bit_cast(std::uint32_t, b);
    }

    bool known_ = false;
    bool turns_ = false;
    float degrees_ = 0.0f;
    glm::vec3 axis_{0.0f};
    glm::quat rotation_{1.0f, 0.0f, 0.0f, 0.0f};
};

}  // namespace engine
