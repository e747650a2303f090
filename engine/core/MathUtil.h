#pragma once
// Rotation helpers in the game's convention: Euler(pitch, yaw, roll) in degrees,
// applied roll, then pitch, then yaw; positive yaw turns +z toward +x, positive
// pitch tips +z down. The world is x right, y up, z forward.
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace engine {

inline glm::quat Euler(float pitchDeg, float yawDeg, float rollDeg) {
    const glm::quat yaw = glm::angleAxis(glm::radians(yawDeg), glm::vec3(0, 1, 0));
    const glm::quat pitch = glm::angleAxis(glm::radians(pitchDeg), glm::vec3(1, 0, 0));
    const glm::quat roll = glm::angleAxis(glm::radians(rollDeg), glm::vec3(0, 0, 1));
    return yaw * pitch * roll;
}

// Heading of +z after the rotation, in degrees from -180 to 180.
inline float YawDegrees(const glm::quat& q) {
    const glm::vec3 f = q * glm::vec3(0, 0, 1);
    return glm::degrees(std::atan2(f.x, f.z));
}

// Downward tilt of +z after the rotation, in degrees.
inline float PitchDegrees(const glm::quat& q) {
    const glm::vec3 f = q * glm::vec3(0, 0, 1);
    return glm::degrees(std::atan2(-f.y, std::sqrt(f.x * f.x + f.z * f.z)));
}

inline float Clamp01(float t) { return t < 0.0f ? 0.0f : (t > 1.0f ? 1.0f : t); }

inline glm::vec3 Lerp(const glm::vec3& a, const glm::vec3& b, float t) { return a + (b - a) * Clamp01(t); }

// Normalised component-wise interpolation along the shorter arc, factor clamped to [0, 1].
inline glm::quat Nlerp(const glm::quat& a, glm::quat b, float t) {
    t = Clamp01(t);
    if (glm::dot(a, b) < 0.0f) b = -b;
    glm::quat r(a.w + (b.w - a.w) * t, a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t);
    return glm::normalize(r);
}

}  // namespace engine
