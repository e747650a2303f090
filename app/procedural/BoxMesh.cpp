/*
 * Builds boxes, flat rectangles and prisms by appending vertices and triangle indices to a
 * caller's mesh, so one mesh can collect many parts. Each shape works out corner positions and an
 * outward normal, then passes through the quad or triangle helpers, which fix the winding, and
 * down to one vertex helper that also grows the bounds. Faces share no vertices, because each
 * vertex carries its face's flat normal.
 */
#include "app/procedural/BoxMesh.h"

#include <cmath>

namespace app {

namespace {

std::uint32_t PushVertex(engine::MeshData& mesh, const glm::vec3& p, const glm::vec3& n, const glm::vec4& c) {
    // The first vertex sets both bounds; growing them from their starting values instead could
    // leave a point in the box that no vertex has.
    if (mesh.vertices.empty()) {
        mesh.boundsMin = p;
        mesh.boundsMax = p;
    } else {
        mesh.boundsMin = glm::min(mesh.boundsMin, p);
        mesh.boundsMax = glm::max(mesh.boundsMax, p);
    }
    mesh.vertices.push_back({p, n, c});
    return static_cast<std::uint32_t>(mesh.vertices.size() - 1);
}

// Emits triangle a, b, c, flipped if needed so that it faces along `normal`: callers can list
// corners in whichever order is natural for them.
void PushTriangle(engine::MeshData& mesh, std::uint32_t a, std::uint32_t b, std::uint32_t c, const glm::vec3& normal) {
    // The reference stays valid because only the index list grows below, never the vertex list.
    const glm::vec3& pa = mesh.vertices[a].position;
    glm::vec3 facing = glm::cross(mesh.vertices[b].position - pa, mesh.vertices[c].position - pa);
    if (glm::dot(facing, normal) < 0.0f) std::swap(b, c);
    mesh.indices.insert(mesh.indices.end(), {a, b, c});
}

// A planar quad with corners p0..p3 in order around its edge.
void PushQuad(engine::MeshData& mesh, const glm::vec3& p0, const glm::vec3& p1, const glm::vec3& p2,
              const glm::vec3& p3, const glm::vec3& normal, const glm::vec4& color) {
    std::uint32_t i0 = PushVertex(mesh, p0, normal, color);
    std::uint32_t i1 = PushVertex(mesh, p1, normal, color);
    std::uint32_t i2 = PushVertex(mesh, p2, normal, color);
    std::uint32_t i3 = PushVertex(mesh, p3, normal, color);
    PushTriangle(mesh, i0, i1, i2, normal);
    PushTriangle(mesh, i0, i2, i3, normal);
}

}  // namespace

void AppendBox(engine::MeshData& mesh, const glm::vec3& center, const glm::vec3& size, const glm::vec4& color,
               const glm::quat& rotation) {
    glm::vec3 h = size * 0.5f;
    glm::vec3 ax = rotation * glm::vec3(1, 0, 0);
    glm::vec3 ay = rotation * glm::vec3(0, 1, 0);
    glm::vec3 az = rotation * glm::vec3(0, 0, 1);
    // Each face: its outward axis and the two in-plane axes.
    const glm::vec3 faces[6][3] = {
        {ax, ay, az}, {-ax, ay, az}, {ay, ax, az}, {-ay, ax, az}, {az, ax, ay}, {-az, ax, ay},
    };
    const float extents[6][3] = {
        {h.x, h.y, h.z}, {h.x, h.y, h.z}, {h.y, h.x, h.z}, {h.y, h.x, h.z}, {h.z, h.x, h.y}, {h.z, h.x, h.y},
    };
    mesh.vertices.reserve(mesh.vertices.size() + 24);
    mesh.indices.reserve(mesh.indices.size() + 36);
    for (int f = 0; f < 6; ++f) {
        // For size (2, 4, 6) the half sizes are (1, 2, 3), so the first face is centred 1 along x
        // and its corners lie 2 along y and 3 along z either way.
        glm::vec3 n = faces[f][0];
        glm::vec3 c = center + n * extents[f][0];
        glm::vec3 u = faces[f][1] * extents[f][1];
        glm::vec3 v = faces[f][2] * extents[f][2];
        PushQuad(mesh, c - u - v, c + u - v, c + u + v, c - u + v, n, color);
    }
}

void AppendQuadUp(engine::MeshData& mesh, const glm::vec3& center, float sizeX, float sizeZ, const glm::vec4& color) {
    float hx = sizeX * 0.5f;
    float hz = sizeZ * 0.5f;
    PushQuad(mesh, center + glm::vec3(-hx, 0, -hz), center + glm::vec3(hx, 0, -hz), center + glm::vec3(hx, 0, hz),
             center + glm::vec3(-hx, 0, hz), glm::vec3(0, 1, 0), color);
}

void AppendCylinder(engine::MeshData& mesh, const glm::vec3& center, const glm::vec3& axis, float radius, float length,
                    int sides, const glm::vec4& color) {
    glm::vec3 ref(0, -1, 0);
    // An axis within about 26 degrees of vertical is nearly parallel to the first reference, and
    // the projection below would shrink toward a zero vector that cannot be normalised.
    if (std::abs(glm::dot(ref, axis)) > 0.9f) ref = glm::vec3(0, 0, -1);
    glm::vec3 down = glm::normalize(ref - axis * glm::dot(ref, axis));
    glm::vec3 side = glm::cross(axis, down);
    glm::vec3 halfAxis = axis * (length * 0.5f);
    const float step = 6.28318530718f / static_cast<float>(sides);
    // Point k = 0 is straight along `down`. The modulo makes point `sides` identical to point 0,
    // so rounding in the angle leaves no crack at the seam.
    auto rim = [&](int k) {
        float a = step * static_cast<float>(k % sides);
        return (down * std::cos(a) + side * std::sin(a)) * radius;
    };
    for (int k = 0; k < sides; ++k) {
        glm::vec3 r0 = rim(k);
        glm::vec3 r1 = rim(k + 1);
        // The sum of two neighbouring rim points bisects them, which is the flat normal of the
        // face between. At least 3 sides are needed: with 2 the points cancel out.
        glm::vec3 n = glm::normalize(r0 + r1);
        PushQuad(mesh, center - halfAxis + r0, center - halfAxis + r1, center + halfAxis + r1, center + halfAxis + r0, n,
                 color);
    }
    // Caps get their own vertices since their normals differ from the sides'. Ten sides give 40
    // side and 22 cap vertices.
    for (float s : {-1.0f, 1.0f}) {
        glm::vec3 n = axis * s;
        glm::vec3 capCenter = center + halfAxis * s;
        std::uint32_t hub = PushVertex(mesh, capCenter, n, color);
        std::uint32_t first = static_cast<std::uint32_t>(mesh.vertices.size());
        for (int k = 0; k < sides; ++k) PushVertex(mesh, capCenter + rim(k), n, color);
        for (int k = 0; k < sides; ++k) {
            PushTriangle(mesh, hub, first + static_cast<std::uint32_t>(k),
                         first + static_cast<std::uint32_t>((k + 1) % sides), n);
        }
    }
}

}  // namespace app
