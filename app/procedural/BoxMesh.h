#pragma once
// Primitive appenders shared by the procedural builders: every model is made of these.
// Each appender keeps the mesh bounds current.
#include "engine/render/MeshData.h"

#include <glm/gtc/quaternion.hpp>

namespace app {

// Appends an axis-aligned box (or, with a rotation, a box turned about its centre).
// Flat normals per face, triangles counter-clockwise seen from outside.
void AppendBox(engine::MeshData& mesh, const glm::vec3& center, const glm::vec3& size, const glm::vec4& color,
               const glm::quat& rotation = glm::quat(1.0f, 0.0f, 0.0f, 0.0f));

// Appends an upward-facing rectangle at height y: road surfaces and markings.
void AppendQuadUp(engine::MeshData& mesh, const glm::vec3& center, float sizeX, float sizeZ, const glm::vec4& color);

// Appends a closed prism with `sides` faces around `axis` (unit length), one vertex pointing
// along -up so that a wheel with its axis along x touches the ground exactly at centre - radius.
void AppendCylinder(engine::MeshData& mesh, const glm::vec3& center, const glm::vec3& axis, float radius, float length,
                    int sides, const glm::vec4& color);

inline glm::vec4 Opaque(const glm::vec3& rgb) { return glm::vec4(rgb, 1.0f); }

}  // namespace app
