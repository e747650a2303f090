#pragma once
// Vectors, rotations and matrices between GLM and Bullet, for the physics world's files.
// Inline: the walks of every step call these for each body.
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <LinearMath/btMatrix3x3.h>
#include <LinearMath/btQuaternion.h>
#include <LinearMath/btVector3.h>

#include <cstring>

namespace engine {

// Bullet's vectors are built in one register and stored whole. Built a float at a time, as
// Bullet's own constructors and setters do, and then copied (btTransform, setWorldTransform),
// the copy's wide load waits until those narrow stores have drained.
using Lanes = float __attribute__((vector_size(16)));
inline btVector3 FromLanes(const Lanes& lanes) {
    btVector3 v;
    std::memcpy(v.m_floats, &lanes, sizeof lanes);
    return v;
}
inline btVector3 ToBt(const glm::vec3& v) { return FromLanes(Lanes{v.x, v.y, v.z, 0.0f}); }
inline glm::vec3 ToGlm(const btVector3& v) { return glm::vec3(v.x(), v.y(), v.z()); }
inline btQuaternion ToBt(const glm::quat& q) { return btQuaternion(q.x, q.y, q.z, q.w); }
inline glm::quat ToGlm(const btQuaternion& q) { return glm::quat(q.w(), q.x(), q.y(), q.z()); }

// Bullet's matrix of the rotation with its rows gathered in registers: setRotation writes the
// matrix a float at a time, and the compiler keeps those floats in registers when the matrix
// is a local value that nothing copies whole.
// Inline: called apart, the matrix comes back through memory and is copied once more.
[[gnu::always_inline]] inline btMatrix3x3 Basis(const glm::quat& q) {
    btMatrix3x3 m;
    m.setRotation(ToBt(q));
    const auto row = [&m](int i) { return FromLanes(Lanes{m[i].x(), m[i].y(), m[i].z(), m[i].w()}); };
    return btMatrix3x3(row(0), row(1), row(2));
}

}  // namespace engine
