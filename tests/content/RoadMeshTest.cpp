/*
 * Builds meshes for the shipped road pieces and checks that they fit together when laid end to end
 * and keep the lanes free. Line and cross pieces go through the same tests by way of AllPieces,
 * which marks the cross ones for their extra rules. IsWellFormed runs first where bounds are
 * compared, since it proves that they match the vertices. The last test builds a small piece by
 * hand, to pin down how boxes are sorted and cut.
 */
#include "app/content/ContentTables.h"
#include "app/procedural/RoadMeshBuilder.h"
#include "MeshChecks.h"

#include <gtest/gtest.h>

#include <string>

namespace {

const app::ContentTables& Tables() {
    static const app::ContentTables t = app::LoadContent(app::DefaultContentDir());
    return t;
}

// The pointer refers into the tables held by Tables(), which are const and live until the program
// ends, so a PieceRef can be copied freely and does not own its piece.
struct PieceRef {
    const app::RoadPieceDesc* desc;
    bool cross;
};

std::vector<PieceRef> AllPieces() {
    std::vector<PieceRef> out;
    for (const auto& p : Tables().linePieces) out.push_back({&p, false});
    for (const auto& p : Tables().crossPieces) out.push_back({&p, true});
    return out;
}

TEST(RoadMeshes, EveryPieceFillsExactlyItsSlot) {
    // A piece is centred on z = 0, so a length of 31.5 puts its ends at -15.75 and 15.75.
    const float half = Tables().pieceLength * 0.5f;
    for (const PieceRef& ref : AllPieces()) {
        SCOPED_TRACE(ref.desc->name);
        app::RoadPieceMeshes m = app::BuildRoadPieceMeshes(*ref.desc, Tables().pieceLength);
        ASSERT_TRUE(content_test::IsWellFormed(m.surface));
        ASSERT_TRUE(content_test::IsWellFormed(m.blocks));
        // The surface has to reach both ends, or a gap or overlap would show between neighbours.
        // Blocks only have to stay inside them.
        EXPECT_NEAR(m.surface.boundsMin.z, -half, 1e-4f);
        EXPECT_NEAR(m.surface.boundsMax.z, half, 1e-4f);
        EXPECT_GE(m.blocks.boundsMin.z, -half - 1e-4f);
        EXPECT_LE(m.blocks.boundsMax.z, half + 1e-4f);
        // The asphalt spans the four lanes.
        EXPECT_LE(m.surface.boundsMin.x, -10.5f);
        EXPECT_GE(m.surface.boundsMax.x, 10.5f);
    }
}

TEST(RoadMeshes, BlocksStandOffTheRoadInWhiteForTheSharedMaterial) {
    for (const PieceRef& ref : AllPieces()) {
        SCOPED_TRACE(ref.desc->name);
        app::RoadPieceMeshes m = app::BuildRoadPieceMeshes(*ref.desc, Tables().pieceLength);
        bool left = false, right = false;
        for (const engine::Vertex& v : m.blocks.vertices) {
            EXPECT_GT(std::abs(v.position.x), 10.5f);
            // A vertex colour of pure white leaves the tint to the material that the blocks share.
            EXPECT_EQ(v.color, glm::vec4(1.0f));
            left = left || v.position.x < 0.0f;
            right = right || v.position.x > 0.0f;
        }
        EXPECT_TRUE(left && right) << "blocks on both sides";
        if (ref.cross) {
            // The crossing road runs through the middle of a cross piece: no block may stand on it.
            for (const app::RoadBox& b : ref.desc->blocks) {
                // This is the block's edge nearest the middle. A block centred at z = 8 and 6 long
                // starts at 5 and passes, while one 8 long starts at 4 and fails.
                EXPECT_GT(std::abs(b.center.z) - b.size.z * 0.5f, 4.0f);
            }
            // Takes the longer of the two sides, so a crossing road that reaches out on one side
            // only is enough.
            EXPECT_GT(std::max(-m.surface.boundsMin.x, m.surface.boundsMax.x), 20.0f) << "crossing road reaches out";
        }
    }
}

// Pieces are laid either way round (a half turn about y); lane markings must join up whichever
// way a neighbour faces, so each marking has a twin at (-x, -z).
TEST(RoadMeshes, MarkingsLookTheSameAfterAHalfTurnAndSitAboveTheAsphalt) {
    for (const PieceRef& ref : AllPieces()) {
        SCOPED_TRACE(ref.desc->name);
        // With no markings the loop below would pass without checking anything.
        ASSERT_FALSE(ref.desc->markings.empty());
        for (const app::RoadBox& a : ref.desc->markings) {
            EXPECT_GE(a.center.y - a.size.y * 0.5f, 0.0099f);
            bool twin = false;
            for (const app::RoadBox& b : ref.desc->markings) {
                // A marking at x = 3, z = 5 needs one of equal size at x = -3, z = -5. One centred
                // on the origin is its own twin.
                twin = twin || (glm::length(b.center - glm::vec3(-a.center.x, a.center.y, -a.center.z)) < 1e-3f &&
                                glm::length(b.size - a.size) < 1e-3f);
            }
            EXPECT_TRUE(twin) << "marking at x=" << a.center.x << " z=" << a.center.z;
        }
    }
}

TEST(RoadMeshBuilder, SortsBoxesByMaterialAndCutsAtThePieceEnds) {
    app::RoadPieceDesc piece;
    piece.name = "probe";
    // The box is centred at z = 10 and is 20 long, so it covers 0 to 20 and must be cut at 15.75.
    piece.surface.push_back({{0, 0, 10}, {21, 0, 20}, {0.3f, 0.3f, 0.3f}, false});  // runs 4.25 past the end
    piece.blocks.push_back({{14, 1, 0}, {2, 2, 4}, {1, 1, 1}, true});
    piece.blocks.push_back({{-14, 1, 3}, {1, 3, 1}, {0.2f, 0.8f, 0.2f}, false});  // a coloured prop
    app::RoadPieceMeshes m = app::BuildRoadPieceMeshes(piece, 31.5f);
    // Only the box flagged true goes into the block mesh: six faces of four vertices each.
    EXPECT_EQ(m.blocks.vertices.size(), 24u);
    EXPECT_FLOAT_EQ(m.surface.boundsMax.z, 15.75f);
    EXPECT_FLOAT_EQ(m.surface.boundsMin.z, 0.0f);
    // The surface box has no height and gives a single face of 4 vertices. The prop flagged false
    // adds a full box of 24 and keeps its own colour, as the next check shows on the last vertex.
    EXPECT_EQ(m.surface.vertices.size(), 4u + 24u);
    EXPECT_EQ(m.surface.vertices.back().color, glm::vec4(0.2f, 0.8f, 0.2f, 1.0f));
}

}  // namespace
