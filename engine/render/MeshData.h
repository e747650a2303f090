#pragma once
// CPU-side triangle mesh: what procedural builders produce and what the renderer uploads.
#include <glm/glm.hpp>
#include <cstdint>
#include <vector>

namespace engine {

struct Vertex {
    glm::vec3 position;
    glm::vec3 normal;
    glm::vec4 color;  // per-vertex tint, multiplied by the material colour
};

struct MeshData {
    std::vector<Vertex> vertices;
    std::vector<std::uint32_t> indices;  // triangles, counter-clockwise seen from outside

    // Bounds in local space, kept up to date by the builders.
    glm::vec3 boundsMin{0.0f};
    glm::vec3 boundsMax{0.0f};
};

}  // namespace engine
