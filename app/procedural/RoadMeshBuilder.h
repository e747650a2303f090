#pragma once
// Turns a road piece description into its two meshes.
#include "app/content/ContentTables.h"
#include "engine/render/MeshData.h"

namespace app {

struct RoadPieceMeshes {
    engine::MeshData surface;  // asphalt, kerbs, ground and markings, vertex coloured
    engine::MeshData blocks;   // roadside blocks in white, tinted by the shared block material
};

// The piece's origin is its centre: it spans z in [-pieceLength/2, +pieceLength/2], so a piece
// placed at z = 1000 covers 984.25 to 1015.75 and turning it half round keeps it in place.
// Anything reaching past either end is cut at the end.
RoadPieceMeshes BuildRoadPieceMeshes(const RoadPieceDesc& piece, float pieceLength);

}  // namespace app
