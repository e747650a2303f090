#pragma once
// Rotation helpers in the game's convention: Euler(pitch, yaw, roll) in degrees,
// applied roll, then pitch, then yaw; positive yaw turns +z toward +x, positive
// pitch tips +z down. The world is x right, y up, z forward.
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <algorithm>
#include <cmath>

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

namespace detail {
// Degrees in [0, 360). fmod is exact and leaves anything below 360 as it is, so it only
// runs for the values it changes.
inline float WrapDegrees(float rad) {
    float d = glm::degrees(rad);
    if (!(std::fabs(d) < 360.0f)) d = std::fmod(d, 360.0f);
    if (d < 0.0f) d += 360.0f;
    return d >= 360.0f ? 0.0f : d;
}
inline bool Upright(const glm::vec3& f) { return !(std::sqrt(f.x * f.x + f.z * f.z) > 1e-4f); }
inline float PitchRadians(const glm::vec3& f) { return std::asin(std::clamp(-f.y, -1.0f, 1.0f)); }
inline float YawRadians(const glm::quat& q, const glm::vec3& f) {
    if (!Upright(f)) return std::atan2(f.x, f.z);
    const glm::vec3 x = q * glm::vec3(1, 0, 0);
    return std::atan2(-x.z, x.x);
}
inline float RollRadians(const glm::quat& q, const glm::vec3& f) {
    if (Upright(f)) return 0.0f;
    const glm::vec3 x = q * glm::vec3(1, 0, 0);
    const glm::vec3 y = q * glm::vec3(0, 1, 0);
    return std::atan2(x.y, y.y);
}
}  // namespace detail

// The Euler angles (pitch, yaw, roll) of a rotation, each in [0, 360): the inverse of
// Euler() above. Straight up or down, the roll is folded into the yaw.
inline glm::vec3 EulerAngles(const glm::quat& q) {
    const glm::vec3 f = q * glm::vec3(0, 0, 1);
    return {detail::WrapDegrees(detail::PitchRadians(f)), detail::WrapDegrees(detail::YawRadians(q, f)),
            detail::WrapDegrees(detail::RollRadians(q, f))};
}

// One of those angles (0 pitch, 1 yaw, 2 roll), the same value without working out the others.
inline float EulerAngle(const glm::quat& q, int axis) {
    const glm::vec3 f = q * glm::vec3(0, 0, 1);
    const float rad = axis == 0 ? detail::PitchRadians(f) : axis == 1 ? detail::YawRadians(q, f) : detail::RollRadians(q, f);
    return detail::WrapDegrees(rad);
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
