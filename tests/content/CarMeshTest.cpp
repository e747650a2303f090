/*
 * Builds a mesh for each car of the content tables and checks it against the measurements it was
 * built from. The fixture loads the tables and builds the meshes once, and its tests then only
 * read them, matching mesh to car by index. The later tests need no content: they fill in a car by
 * hand and look at cabin placement and at the differences between styles. Throughout, the road
 * lies at y = -0.6, so a height above the road becomes a model coordinate by subtracting 0.6.
 */
#include "app/content/ContentTables.h"
#include "app/procedural/CarMeshBuilder.h"
#include "MeshChecks.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

class CarMeshes : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        // Loaded before the meshes, which are built in table order so that meshes_[i] belongs to
        // cars[i].
        tables_ = new app::ContentTables(app::LoadContent(app::DefaultContentDir()));
        meshes_ = new std::vector<engine::MeshData>();
        for (const app::CarModel& car : tables_->cars) meshes_->push_back(app::BuildCarMesh(car));
    }
    static void TearDownTestSuite() {
        delete meshes_;
        delete tables_;
    }
    static app::ContentTables* tables_;
    static std::vector<engine::MeshData>* meshes_;
};

app::ContentTables* CarMeshes::tables_ = nullptr;
std::vector<engine::MeshData>* CarMeshes::meshes_ = nullptr;

TEST_F(CarMeshes, EveryCarStandsOnTheRoadInsideItsLane) {
    for (size_t i = 0; i < meshes_->size(); ++i) {
        const engine::MeshData& m = (*meshes_)[i];
        const app::CarModel& car = tables_->cars[i];
        SCOPED_TRACE("level " + std::to_string(i) + " " + car.name);
        ASSERT_TRUE(content_test::IsWellFormed(m));
        // Lane half-width is 2.55; the origin sits 0.6 above the road.
        EXPECT_LT(std::max(-m.boundsMin.x, m.boundsMax.x), 2.55f);
        EXPECT_NEAR(m.boundsMin.y, -0.6f, 1e-4f);
        // Length runs along z and width along x, roughly centred on the origin.
        float len = m.boundsMax.z - m.boundsMin.z;
        EXPECT_GE(len, car.length);
        // Parts may reach past the body by up to 0.6 in all: a car of length 4.6 may measure 4.6
        // to 5.2.
        EXPECT_LE(len, car.length + 0.6f);
        float wid = m.boundsMax.x - m.boundsMin.x;
        EXPECT_GE(wid, car.width);
        EXPECT_LE(wid, car.width + 0.35f);
        // Equal reach on both sides means that the mesh is centred across its lane.
        EXPECT_NEAR(m.boundsMax.x, -m.boundsMin.x, 1e-4f);
        float top = m.boundsMax.y + 0.6f;
        EXPECT_GE(top, car.overallHeight() - 1e-3f);
        EXPECT_LE(top, car.overallHeight() + 0.45f);
    }
}

// Exact comparison: the same vertices in another order count as different. The sizes are compared
// first, so memcmp never reads past the shorter array.
bool SameMesh(const engine::MeshData& a, const engine::MeshData& b) {
    if (a.vertices.size() != b.vertices.size() || a.indices != b.indices) return false;
    return std::memcmp(a.vertices.data(), b.vertices.data(), a.vertices.size() * sizeof(engine::Vertex)) == 0;
}

TEST_F(CarMeshes, NoTwoModelsLookTheSame) {
    for (size_t i = 0; i < meshes_->size(); ++i) {
        for (size_t j = i + 1; j < meshes_->size(); ++j) {
            EXPECT_FALSE(SameMesh((*meshes_)[i], (*meshes_)[j])) << "levels " << i << " and " << j;
        }
    }
}

TEST_F(CarMeshes, BuildingIsRepeatable) {
    // Needs at least 41 cars in the tables.
    EXPECT_TRUE(SameMesh(app::BuildCarMesh(tables_->cars[40]), (*meshes_)[40]));
}

// The cabin follows its offset: toward +z (the front) when positive.
TEST(CarMeshBuilder, CabinSitsWhereItsOffsetSays) {
    app::CarModel car;
    car.style = app::CarStyle::Sedan;
    car.length = 4.6f;
    car.width = 2.0f;
    car.height = 0.6f;
    car.cabin = {1.8f, 0.6f, 1.2f};
    car.wheelRadius = 0.35f;
    for (float offset : {1.2f, -1.2f}) {
        car.cabin.offset = offset;
        engine::MeshData m = app::BuildCarMesh(car);
        float roofY = -0.6f + car.overallHeight();
        float sum = 0.0f;
        int count = 0;
        for (const engine::Vertex& v : m.vertices) {
            // Picks out the vertices at roof height; their mean z stands for the cabin's centre.
            // Roof vertices at 0.7 and 1.7, for example, average 1.2, matching the first offset.
            if (std::abs(v.position.y - roofY) < 1e-4f) {
                sum += v.position.z;
                ++count;
            }
        }
        // Stops before the division when no vertex lies at the expected roof height.
        ASSERT_GT(count, 0);
        EXPECT_NEAR(sum / static_cast<float>(count), offset, 0.05f);
    }
}

// Every style builds a sound mesh for the same base measurements, and no two styles coincide.
TEST(CarMeshBuilder, EveryStyleBuildsItsOwnShape) {
    std::vector<engine::MeshData> built;
    // Relies on the styles being numbered from 0 without gaps and on Limo being the last; a style
    // added after it would go untested.
    for (int s = 0; s <= static_cast<int>(app::CarStyle::Limo); ++s) {
        app::CarModel car;
        car.style = static_cast<app::CarStyle>(s);
        car.length = 5.0f;
        car.width = 2.2f;
        car.height = 0.7f;
        car.cabin = {2.2f, 0.8f, -0.2f};
        car.wheelRadius = 0.4f;
        SCOPED_TRACE(app::CarStyleName(car.style));
        built.push_back(app::BuildCarMesh(car));
        EXPECT_TRUE(content_test::IsWellFormed(built.back()));
        EXPECT_NEAR(built.back().boundsMin.y, -0.6f, 1e-4f);
    }
    for (size_t i = 0; i < built.size(); ++i) {
        // Starting at i + 1 compares each pair once and never a mesh with itself.
        for (size_t j = i + 1; j < built.size(); ++j) EXPECT_FALSE(SameMesh(built[i], built[j])) << i << " vs " << j;
    }
}

}  // namespace
