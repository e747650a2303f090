/*
 * Turns the three box lists of a road piece into two meshes, chosen by each box's material flag
 * rather than by the list it came from, trimming each box to the piece's length on the way.
 */
#include "app/procedural/RoadMeshBuilder.h"

#include "app/procedural/BoxMesh.h"

#include <algorithm>

namespace app {

namespace {

void AppendRoadBox(engine::MeshData& mesh, const RoadBox& box, const glm::vec4& color, float halfLength) {
    // With a half length of 15.75, a box from z 13 to 17 is kept as 13 to 15.75 and re-centred on
    // 14.375; one wholly past an end is dropped.
    float z0 = std::max(box.center.z - box.size.z * 0.5f, -halfLength);
    float z1 = std::min(box.center.z + box.size.z * 0.5f, halfLength);
    if (z1 <= z0) return;
    glm::vec3 center{box.center.x, box.center.y, (z0 + z1) * 0.5f};
    if (box.size.y <= 0.0f) {
        AppendQuadUp(mesh, center, box.size.x, z1 - z0, color);
    } else {
        AppendBox(mesh, center, {box.size.x, box.size.y, z1 - z0}, color);
    }
}

}  // namespace

RoadPieceMeshes BuildRoadPieceMeshes(const RoadPieceDesc& piece, float pieceLength) {
    RoadPieceMeshes out;
    float half = pieceLength * 0.5f;
    const glm::vec4 white(1.0f);
    for (const std::vector<RoadBox>* list : {&piece.surface, &piece.markings, &piece.blocks}) {
        for (const RoadBox& box : *list) {
            if (box.usesBlockMaterial) {
                AppendRoadBox(out.blocks, box, white, half);
            } else {
                AppendRoadBox(out.surface, box, Opaque(box.color), half);
            }
        }
    }
    return out;
}

}  // namespace app
