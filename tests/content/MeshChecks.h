#pragma once
// Structural checks every procedural mesh must pass, shared by the car and road tests.
#include "engine/render/MeshData.h"

#include <gtest/gtest.h>
#include <glm/glm.hpp>

#include <cmath>

namespace content_test {

// Indices in range, whole triangles, unit normals, each triangle wound counter-clockwise as
// seen from the side its normal points to, and bounds equal to the vertices' extent.
inline ::testing::AssertionResult IsWellFormed(const engine::MeshData& mesh) {
    if (mesh.vertices.empty() || mesh.indices.empty()) return ::testing::AssertionFailure() << "empty mesh";
    if (mesh.indices.size() % 3 != 0) return ::testing::AssertionFailure() << "index count not a multiple of 3";
    glm::vec3 lo = mesh.vertices.front().position, hi = lo;
    for (const engine::Vertex& v : mesh.vertices) {
        if (std::abs(glm::length(v.normal) - 1.0f) > 1e-3f) return ::testing::AssertionFailure() << "normal not unit";
        lo = glm::min(lo, v.position);
        hi = glm::max(hi, v.position);
    }
    for (size_t i = 0; i < mesh.indices.size(); i += 3) {
        for (size_t k = 0; k < 3; ++k) {
            if (mesh.indices[i + k] >= mesh.vertices.size()) return ::testing::AssertionFailure() << "index out of range";
        }
        const engine::Vertex& a = mesh.vertices[mesh.indices[i]];
        const engine::Vertex& b = mesh.vertices[mesh.indices[i + 1]];
        const engine::Vertex& c = mesh.vertices[mesh.indices[i + 2]];
        glm::vec3 facing = glm::cross(b.position - a.position, c.position - a.position);
        if (glm::length(facing) < 1e-9f) return ::testing::AssertionFailure() << "degenerate triangle " << i / 3;
        if (glm::dot(facing, a.normal) <= 0.0f) {
            return ::testing::AssertionFailure() << "triangle " << i / 3 << " wound against its normal";
        }
    }
    if (glm::length(lo - mesh.boundsMin) > 1e-5f || glm::length(hi - mesh.boundsMax) > 1e-5f) {
        return ::testing::AssertionFailure() << "bounds do not match the vertices";
    }
    return ::testing::AssertionSuccess();
}

}  // namespace content_test
