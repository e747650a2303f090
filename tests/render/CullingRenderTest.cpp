// What the world pass leaves out: meshes outside a camera's view cost no draw call, and
// everything that reaches into the view still shows.
#include "tests/render/RenderFixture.h"

#include "engine/core/MathUtil.h"

#include <glm/gtc/matrix_transform.hpp>

#include <cstdint>
#include <memory>
#include <vector>

namespace render_test {
namespace {

using engine::Euler;

const glm::vec4 kSky{0.2f, 0.4f, 0.6f, 1.0f};
const glm::vec4 kRed{1.0f, 0.0f, 0.0f, 1.0f};

bool IsRed(Rgb p) { return p.r > 90 && p.g < 40 && p.b < 40; }

using CullingRenderTest = WindowTest;

constexpr int kScreenW = 540, kScreenH = 960;  // the fixture's window

// Screen pixel (top-left origin) of a world point for a camera at the origin looking along +z.
glm::ivec2 Project(const engine::Camera& cam, glm::vec3 p) {
    const glm::mat4 proj = glm::perspectiveLH_NO(glm::radians(cam.fieldOfView), static_cast<float>(kScreenW) / kScreenH,
                                                 cam.nearClip, cam.farClip);
    const glm::vec4 c = proj * glm::vec4(p, 1.0f);
    const float x = (c.x / c.w * 0.5f + 0.5f) * kScreenW;
    const float y = (0.5f - c.y / c.w * 0.5f) * kScreenH;
    return {static_cast<int>(x), static_cast<int>(y)};
}

TEST_F(CullingRenderTest, ManyMeshesSeenForTheFirstTimeInOneFrameAllShow) {
    // Each box its own mesh, all uploaded while the frame gathers what to draw.
    const engine::Camera& cam = AddCamera({0, 0, 0}, Euler(0, 0, 0), kSky);
    std::vector<glm::vec3> centres;
    for (int row = 0; row < 8; ++row)
        for (int col = 0; col < 5; ++col) centres.emplace_back(-6.0f + 3.0f * col, -14.0f + 4.0f * row, 30.0f + row);
    for (const glm::vec3& c : centres) AddBox(c, {1.2f, 1.2f, 1.2f}, Colour(kRed));
    const engine::ImageData img = Frame();
    for (const glm::vec3& c : centres) {
        const glm::ivec2 px = Project(cam, c);
        EXPECT_TRUE(IsRed(PixelAt(img, px.x, px.y))) << "box at " << c.x << "," << c.y << "," << c.z;
    }
    EXPECT_EQ(backend_->renderer().drawCalls(), static_cast<int>(centres.size()));
}

TEST_F(CullingRenderTest, MeshesOutsideTheViewAreNotDrawn) {
    AddCamera({0, 0, 0}, Euler(0, 0, 0), kSky);
    AddBox({0, 0, 10}, {2, 2, 2}, Colour(kRed));  // ahead
    for (glm::vec3 p : {glm::vec3(0, 0, -10), glm::vec3(40, 0, 10), glm::vec3(-40, 0, 10), glm::vec3(0, 60, 10),
                        glm::vec3(0, -60, 10), glm::vec3(0, 0, 2000)})
        AddBox(p, {2, 2, 2}, Colour(kRed));
    const engine::ImageData img = Frame();
    EXPECT_TRUE(IsRed(PixelAt(img, kWidth / 2, kHeight / 2)));
    EXPECT_EQ(backend_->renderer().drawCalls(), 1);
}

TEST_F(CullingRenderTest, AMeshWhoseCentreIsOutOfViewStillShowsWhereItReachesIn) {
    // A unit box stretched 60 times along x by its transform: its centre lies far to the
    // right of the view, its left end crosses the middle of the screen.
    const engine::Camera& cam = AddCamera({0, 0, 0}, Euler(0, 0, 0), kSky);
    engine::GameObject& bar = AddBox({28, 0, 10}, {1, 1, 1}, Colour(kRed));
    bar.transform().SetLocalScale({60, 1, 1});
    // And a mesh whose own vertices sit far from its object's origin.
    engine::GameObject& offset = AddBox({0, 0, 0}, {1, 1, 1}, Colour(kRed));
    auto shifted = std::make_shared<engine::Mesh>();
    shifted->data = BoxMesh({1, 1, 1})->data;
    for (engine::Vertex& v : shifted->data.vertices) v.position += glm::vec3(0.0f, 3.0f, 10.0f);
    offset.GetComponent<engine::MeshRenderer>()->mesh = shifted;
    const engine::ImageData img = Frame();
    EXPECT_TRUE(IsRed(PixelAt(img, kWidth / 2, kHeight / 2)));
    EXPECT_TRUE(IsRed(PixelAt(img, kWidth / 2, Project(cam, {0, 3, 10}).y)));
    EXPECT_EQ(backend_->renderer().drawCalls(), 2);
}

// A square in the plane z = 0, its two triangles listed clockwise or not (as seen along +z), every
// normal along `normal`.
engine::MeshPtr Square(glm::vec3 normal, bool clockwiseListed) {
    auto mesh = std::make_shared<engine::Mesh>();
    for (glm::vec2 p : {glm::vec2(-1, -1), glm::vec2(1, -1), glm::vec2(1, 1), glm::vec2(-1, 1)})
        mesh->data.vertices.push_back(engine::Vertex{glm::vec3(p, 0.0f), normal, glm::vec4(1.0f)});
    mesh->data.indices = clockwiseListed ? std::vector<std::uint32_t>{0, 2, 1, 0, 3, 2}
                                         : std::vector<std::uint32_t>{0, 1, 2, 0, 2, 3};
    mesh->data.boundsMin = {-1, -1, 0};
    mesh->data.boundsMax = {1, 1, 0};
    return mesh;
}

TEST_F(CullingRenderTest, OnlyFacesTurnedTowardTheCameraShowWhateverTheCornerOrderOrMirroring) {
    struct Case {
        const char* what;
        glm::vec3 normal;
        bool clockwiseListed;
        glm::vec3 scale;
        bool shows;
    };
    const Case cases[] = {
        {"facing the camera", {0, 0, -1}, false, {1, 1, 1}, true},
        {"facing the camera, corners the other way round", {0, 0, -1}, true, {1, 1, 1}, true},
        {"facing the camera, mirrored in x", {0, 0, -1}, false, {-1, 1, 1}, true},
        {"facing the camera, mirrored in x and y", {0, 0, -1}, true, {-1, -1, 1}, true},
        {"facing away", {0, 0, 1}, false, {1, 1, 1}, false},
        {"facing away, corners the other way round", {0, 0, 1}, true, {1, 1, 1}, false},
        {"facing away, mirrored in x", {0, 0, 1}, false, {-1, 1, 1}, false},
    };
    AddCamera({0, 0, 0}, Euler(0, 0, 0), kSky);
    engine::GameObject& square = AddBox({0, 0, 10}, {1, 1, 1}, Colour(kRed, true));
    for (const Case& c : cases) {
        square.GetComponent<engine::MeshRenderer>()->mesh = Square(c.normal, c.clockwiseListed);
        square.transform().SetLocalScale(c.scale);
        const engine::ImageData img = Frame();
        EXPECT_EQ(IsRed(PixelAt(img, kWidth / 2, kHeight / 2)), c.shows) << c.what;
    }
}

}  // namespace
}  // namespace render_test
