// World drawing: cameras, viewports, the axis convention, layers, materials, particles.
#include "tests/render/RenderFixture.h"

#include "engine/core/MathUtil.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/render/RenderLayers.h"
#include "tests/support/ParamNames.h"

namespace render_test {
namespace {

using engine::Euler;

// As bytes this is (51, 102, 153), which can be mistaken neither for black nor, with its green and
// blue, for red.
const glm::vec4 kSky{0.2f, 0.4f, 0.6f, 1.0f};
const glm::vec4 kRed{1.0f, 0.0f, 0.0f, 1.0f};

// The red bound is low enough for shaded faces: a lit front face is near 196 and one on the dark
// layer is at least 105.
bool IsRed(Rgb p) { return p.r > 90 && p.g < 40 && p.b < 40; }

// Centre of the red pixels as fractions of the screen (y from the top), and their count.
struct RedSpot {
    int count = 0;
    float x = 0, y = 0;
};
// Averages the positions of all red pixels, so the result is the middle of the visible patch and
// not a corner of the box. With no red pixel the count and both fractions stay 0.
RedSpot FindRed(const engine::ImageData& img) {
    RedSpot s;
    // Doubles, because the sums over a 540x960 picture can pass 16.7 million, beyond which a float
    // no longer holds every whole number.
    double sx = 0, sy = 0;
    for (int y = 0; y < img.height; ++y)
        for (int x = 0; x < img.width; ++x)
            if (IsRed(PixelAt(img, x, y))) {
                ++s.count;
                sx += x;
                sy += y;
            }
    if (s.count) {
        s.x = static_cast<float>(sx / s.count / img.width);
        s.y = static_cast<float>(sy / s.count / img.height);
    }
    return s;
}

using SceneRenderTest = WindowTest;

TEST_F(SceneRenderTest, RedBoxAheadFillsTheCentreAndCornersKeepTheClearColour) {
    AddCamera({0, 0, 0}, Euler(0, 0, 0), kSky);
    AddBox({0, 0, 10}, {2, 2, 2}, Colour(kRed));
    const engine::ImageData img = Frame();
    ASSERT_EQ(img.width, kWidth);
    ASSERT_EQ(img.height, kHeight);
    // PixelAt reads three bytes per pixel, so the layout is settled before any pixel is judged.
    ASSERT_EQ(img.channels, 3);
    // The near face is 9 units away and reaches about 92 pixels from the centre each way, so this
    // grid of 25 points lies well inside it.
    for (int dy = -20; dy <= 20; dy += 10)
        for (int dx = -20; dx <= 20; dx += 10) EXPECT_TRUE(IsRed(PixelAt(img, kWidth / 2 + dx, kHeight / 2 + dy)));
    const Rgb sky = ToRgb(kSky);
    for (auto [x, y] : {std::pair{0, 0}, {kWidth - 1, 0}, {0, kHeight - 1}, {kWidth - 1, kHeight - 1}})
        EXPECT_TRUE(Near(PixelAt(img, x, y), sky)) << "corner " << x << "," << y;
}

// Where a box shows up for a camera pose: x right, y up, z forward, left-handed, the
// camera looking along its +z; positive yaw turns toward +x, positive pitch tips down.
struct ViewCase {
    const char* name;
    glm::vec3 cameraEuler;  // pitch, yaw, roll
    glm::vec3 box;
    // When false, the expected x and y are not looked at.
    bool visible;
    float x, y;  // expected screen fractions, y from the top
};

void PrintTo(const ViewCase& c, std::ostream* os) { *os << c.name; }

class ViewConventionTest : public WindowTest, public ::testing::WithParamInterface<ViewCase> {};

TEST_P(ViewConventionTest, BoxAppearsWhereTheConventionPutsIt) {
    const ViewCase& c = GetParam();
    AddCamera({0, 0, 0}, Euler(c.cameraEuler.x, c.cameraEuler.y, c.cameraEuler.z), kSky);
    AddBox(c.box, {1, 1, 1}, Colour(kRed));
    const RedSpot s = FindRed(Frame());
    // A hidden box must leave no red pixel at all, and there is then no position to compare.
    if (!c.visible) {
        EXPECT_EQ(s.count, 0);
        return;
    }
    // Fatal, because the middle of a few stray pixels would say nothing about the pose.
    ASSERT_GT(s.count, 100);
    // The tolerance covers the gap between the box's centre and the middle of its visible faces.
    // For "up", the centre at distance 10 lands at 0.240, while the near face at 9.5 lands at
    // about 0.227.
    EXPECT_NEAR(s.x, c.x, 0.04f);
    EXPECT_NEAR(s.y, c.y, 0.04f);
}

// With a 60 degree vertical field and a 540x960 screen, a point at (x, y, 10) lands at
// x fraction 0.5 + x / (2 * 10 * tan 30 * 0.5625), y fraction 0.5 - y / (2 * 10 * tan 30).
INSTANTIATE_TEST_SUITE_P(Poses, ViewConventionTest,
                         ::testing::Values(ViewCase{"ahead", {0, 0, 0}, {0, 0, 10}, true, 0.5f, 0.5f},
                                           ViewCase{"right", {0, 0, 0}, {1.5f, 0, 10}, true, 0.731f, 0.5f},
                                           ViewCase{"up", {0, 0, 0}, {0, 3, 10}, true, 0.5f, 0.24f},
                                           ViewCase{"behind", {0, 0, 0}, {0, 0, -10}, false, 0, 0},
                                           ViewCase{"yawRight", {0, 90, 0}, {10, 0, 0}, true, 0.5f, 0.5f},
                                           ViewCase{"yawLeftSeesLeft", {0, -90, 0}, {-10, 0, 0}, true, 0.5f, 0.5f},
                                           ViewCase{"pitchDown", {30, 0, 0}, {0, -5, 8.66f}, true, 0.5f, 0.5f},
                                           ViewCase{"beyondFar", {0, 0, 0}, {0, 0, 2000}, false, 0, 0}),
                         ParamNames());

TEST_F(SceneRenderTest, ViewportRectLeavesTheBottomStripBlack) {
    engine::Camera& cam = AddCamera({0, 0, 0}, Euler(0, 0, 0), kSky);
    // The rectangle is in screen fractions with y counted from the bottom, so 0.1 with a height of
    // 0.9 leaves out the lowest tenth.
    cam.rect = engine::ViewportRect{0.0f, 0.1f, 1.0f, 0.9f};
    AddBox({0, 0, 10}, {2, 2, 2}, Colour(kRed));
    const engine::ImageData img = Frame();
    // Image rows count from the top, so the strip is rows 864 to 959. The samples at 866 and 861
    // stay a few rows off the edge on either side.
    const int strip = kHeight / 10;  // 96 rows at the bottom
    const Rgb sky = ToRgb(kSky);
    for (int x : {0, kWidth / 2, kWidth - 1}) {
        EXPECT_TRUE(Near(PixelAt(img, x, kHeight - 1), Rgb{0, 0, 0}));
        EXPECT_TRUE(Near(PixelAt(img, x, kHeight - strip + 2), Rgb{0, 0, 0}));
        EXPECT_TRUE(Near(PixelAt(img, x, kHeight - strip - 3), sky) || IsRed(PixelAt(img, x, kHeight - strip - 3)));
        EXPECT_TRUE(Near(PixelAt(img, x, 0), sky));
    }
    // The picture is centred in the viewport, not on the screen.
    const RedSpot s = FindRed(img);
    // The viewport covers rows 0 to 863, so its middle is row 432, and 432 / 960 is 0.45. A
    // picture centred on the screen would give 0.5.
    EXPECT_NEAR(s.y, 0.45f, 0.02f);
}

// The camera that draws last is created first, so creation order alone cannot produce the expected
// picture; depth has to decide. A red centre shows that the front camera drew the box, and a
// sky-coloured corner shows that it did not wipe the picture with its own green.
TEST_F(SceneRenderTest, LaterCameraDrawsOverTheEarlierAndKeepsItsPictureWhenNotClearing) {
    engine::Camera& front = AddCamera({0, 0, 0}, Euler(0, 0, 0), glm::vec4(0, 1, 0, 1));
    front.depth = 1.0f;
    front.clears = false;
    front.cullingMask = 1u << engine::kLayerLit;
    engine::Camera& back = AddCamera({0, 0, 0}, Euler(0, 0, 0), kSky);
    back.depth = 0.0f;
    back.cullingMask = 1u << engine::kLayerDark;  // sees nothing of the box
    AddBox({0, 0, 10}, {2, 2, 2}, Colour(kRed), engine::kLayerLit);
    const engine::ImageData img = Frame();
    EXPECT_TRUE(IsRed(PixelAt(img, kWidth / 2, kHeight / 2)));
    EXPECT_TRUE(Near(PixelAt(img, 0, 0), ToRgb(kSky)));
}

// What a box looks like by layer, mask, material and activity.
struct ShadeCase {
    const char* name;
    int layer;
    // One bit per layer number; ~0u lets the camera see every layer.
    unsigned mask;
    bool unlit;
    glm::vec4 vertexColor;
    // Applied to the box's parent while the box itself stays active, so the inactive case tests
    // that hiding is inherited.
    bool active;
    int minRed, maxRed;  // -1: not drawn
};

void PrintTo(const ShadeCase& c, std::ostream* os) { *os << c.name; }

class ShadeTest : public WindowTest, public ::testing::WithParamInterface<ShadeCase> {};

TEST_P(ShadeTest, CentrePixel) {
    const ShadeCase& c = GetParam();
    engine::Camera& cam = AddCamera({0, 0, 0}, Euler(0, 0, 0), glm::vec4(0, 0, 0, 1));
    cam.cullingMask = c.mask;
    engine::GameObject& parent = engine_->CreateObject("Parent");
    engine::GameObject& box = AddBox({0, 0, 10}, {2, 2, 2}, Colour(kRed, c.unlit), c.layer);
    box.SetParent(&parent);
    // AddBox makes a mesh with white vertices, so it is replaced by one in the case's vertex
    // colour.
    box.GetComponent<engine::MeshRenderer>()->mesh = BoxMesh({2, 2, 2}, c.vertexColor);
    parent.SetActive(c.active);
    const Rgb p = PixelAt(Frame(), kWidth / 2, kHeight / 2);
    // These hold for every case: the clear colour is black and the material is pure red, so
    // neither a drawn nor a missing box brings in green or blue.
    EXPECT_LE(p.g, 2);
    EXPECT_LE(p.b, 2);
    if (c.minRed < 0) {
        EXPECT_LE(p.r, 2) << "drawn although it should not be";
    } else {
        // The lit case works out as 0.55 + 0.22 = 0.77 of 255, about 196, inside 180 to 210. A
        // vertex red of 0.5 on an unlit red material gives about 127, inside 125 to 130.
        EXPECT_GE(p.r, c.minRed);
        EXPECT_LE(p.r, c.maxRed);
    }
}

// The front face (normal -z) of a lit box gets ambient 0.55 plus 0.5 x 0.44 of diffuse.
INSTANTIATE_TEST_SUITE_P(
    Cases, ShadeTest,
    ::testing::Values(ShadeCase{"lit", engine::kLayerLit, ~0u, false, glm::vec4(1), true, 180, 210},
                      ShadeCase{"dark", engine::kLayerDark, ~0u, false, glm::vec4(1), true, 105, 125},
                      ShadeCase{"unlitMaterial", engine::kLayerLit, ~0u, true, glm::vec4(1), true, 253, 255},
                      ShadeCase{"vertexTimesMaterial", engine::kLayerLit, ~0u, true, glm::vec4(0.5f, 1, 1, 1), true,
                                125, 130},
                      ShadeCase{"maskedOut", engine::kLayerLit, 1u << engine::kLayerDark, false, glm::vec4(1), true,
                                -1, -1},
                      ShadeCase{"inactiveParent", engine::kLayerLit, ~0u, false, glm::vec4(1), false, -1, -1}),
    ParamNames());

TEST_F(SceneRenderTest, SharedMaterialColourChangeShowsOnEveryUserNextFrame) {
    AddCamera({0, 0, 0}, Euler(0, 0, 0), glm::vec4(0, 0, 0, 1));
    auto shared = Colour(kRed, true);
    AddBox({-1.2f, 0, 10}, {1, 1, 1}, shared);
    AddBox({1.2f, 0, 10}, {1, 1, 1}, shared);
    // The column of the left box's centre: 1.2 / 6.495 is about 0.185, and 0.5 less that times 540
    // gives column 170. The right box mirrors it at 370.
    const int lx = static_cast<int>(kWidth * (0.5f - 1.2f / (2 * 10 * 0.57735f * 0.5625f)));
    const int rx = kWidth - lx;
    engine::ImageData img = Frame();
    EXPECT_TRUE(Near(PixelAt(img, lx, kHeight / 2), Rgb{255, 0, 0}));
    EXPECT_TRUE(Near(PixelAt(img, rx, kHeight / 2), Rgb{255, 0, 0}));
    // Only the shared material is touched, not the boxes, so both must pick up the new colour from
    // it when they are next drawn.
    shared->color = glm::vec4(0, 1, 0, 1);
    img = Frame();
    EXPECT_TRUE(Near(PixelAt(img, lx, kHeight / 2), Rgb{0, 255, 0}));
    EXPECT_TRUE(Near(PixelAt(img, rx, kHeight / 2), Rgb{0, 255, 0}));
    // One upload per mesh, however many frames.
    EXPECT_EQ(backend_->renderer().gpuMeshCount(), 2u);
}

TEST_F(SceneRenderTest, ParticlesShowWhilePlayingAndVanishWhenStopped) {
    AddCamera({0, 0, 0}, Euler(0, 0, 0), glm::vec4(0, 0, 0, 1));
    engine::GameObject& o = engine_->CreateObject("Smoke");
    o.transform().SetPosition({0, 0, 10});
    auto& ps = o.AddComponent<engine::ParticleSystem>();
    ps.duration = 5.0f;
    ps.emissionRate = 50.0f;
    ps.startLifetime = 1.0f;
    ps.startSpeed = 1.0f;
    ps.startColor = glm::vec4(1, 1, 1, 1);
    // Equal start and end colours keep the particles from fading into the black background, which
    // would lower the pixel count.
    ps.endColor = glm::vec4(1, 1, 1, 1);
    ps.spread = 1.0f;

    EXPECT_EQ(CountDifferent(Frame(), 0, 0, kWidth, kHeight, Rgb{0, 0, 0}), 0) << "drawn before Play";
    ps.Play();
    // Ten steps of 0.02 s are 0.2 s, enough for about 10 particles at 50 a second, and none has
    // reached the end of its one-second life.
    for (int i = 0; i < 10; ++i) engine_->Step();
    EXPECT_GT(CountDifferent(Frame(), 0, 0, kWidth, kHeight, Rgb{0, 0, 0}), 500);
    ps.Stop();
    // The picture must be empty on the very next frame, so Stop has to remove live particles and
    // not just end the emission.
    EXPECT_EQ(CountDifferent(Frame(), 0, 0, kWidth, kHeight, Rgb{0, 0, 0}), 0) << "drawn after Stop";
}

TEST_F(SceneRenderTest, SameEffectDrawsTheSameParticlesEveryTime) {
    AddCamera({0, 0, 0}, Euler(0, 0, 0), glm::vec4(0, 0, 0, 1));
    engine::GameObject& o = engine_->CreateObject("Burst");
    o.transform().SetPosition({0, 0, 10});
    auto& ps = o.AddComponent<engine::ParticleSystem>();
    ps.duration = 2.0f;
    ps.spread = 0.8f;
    ps.seed = 42;
    // Play is called again without a Stop, so it has to restart the effect from its beginning.
    // Frame takes a step too, so playFor(8) shows the ninth step, 0.18 s in.
    auto playFor = [&](int frames) {
        ps.Play();
        for (int i = 0; i < frames; ++i) engine_->Step();
        return Frame();
    };
    const engine::ImageData first = playFor(8);
    const engine::ImageData second = playFor(8);
    EXPECT_GT(CountDifferent(first, 0, 0, kWidth, kHeight, Rgb{0, 0, 0}), 100);
    // Compared byte for byte, which works because the fixture fixes the frame time; steps of
    // varying length would move the particles.
    EXPECT_EQ(first.pixels, second.pixels);
    ps.seed = 43;
    // Another seed must change the picture, or the equality above would also pass for an effect
    // that ignores its seed.
    EXPECT_NE(playFor(8).pixels, first.pixels);
}

TEST_F(SceneRenderTest, MeshesSharedAcrossWindowsAndFreedMeshesAreHandledPerRenderer) {
    AddCamera({0, 0, 0}, Euler(0, 0, 0), glm::vec4(0, 0, 0, 1));
    engine::GameObject& red = AddBox({-1.2f, 0, 10}, {1, 1, 1}, Colour(kRed, true));
    // Held here so that the red mesh has an owner besides its renderer through the change of
    // window.
    const engine::MeshPtr redMesh = red.GetComponent<engine::MeshRenderer>()->mesh;
    Frame();

    // A new window (a new GL context) draws another mesh first; the red mesh's old handle
    // must not find that one.
    backend_.reset();
    engine::SdlWindowSettings settings;
    settings.width = kWidth;
    settings.height = kHeight;
    backend_ = std::make_unique<engine::SdlBackend>(*engine_, settings);
    engine_->SetBackend(backend_.get());
    // Red is hidden for one frame so that the green mesh is the first one uploaded in the new
    // context. Drawing both at once could hide a mix-up of handles.
    red.SetActive(false);
    engine::GameObject& green = AddBox({1.2f, 0, 10}, {1, 1, 1}, Colour(glm::vec4(0, 1, 0, 1), true));
    Frame();
    red.SetActive(true);
    const int lx = static_cast<int>(kWidth * (0.5f - 1.2f / (2 * 10 * 0.57735f * 0.5625f)));
    const engine::ImageData img = Frame();
    EXPECT_TRUE(Near(PixelAt(img, lx, kHeight / 2), Rgb{255, 0, 0}));
    EXPECT_TRUE(Near(PixelAt(img, kWidth - lx, kHeight / 2), Rgb{0, 255, 0}));
    // Red was uploaded again beside green, so the new renderer holds two meshes of its own.
    EXPECT_EQ(backend_->renderer().gpuMeshCount(), 2u);

    // A mesh nobody holds any more gives its GPU copy back within a few seconds of frames.
    engine_->Destroy(green);
    // The GPU copy need not go at once, so the test allows 130 frames. Green's mesh had no owner
    // but its renderer, while red's is still in use and must stay.
    for (int i = 0; i < 130; ++i) engine_->Step();
    EXPECT_EQ(backend_->renderer().gpuMeshCount(), 1u);
    EXPECT_TRUE(Near(PixelAt(Frame(), lx, kHeight / 2), Rgb{255, 0, 0}));
    (void)redMesh;
}

// The phone's API: the same shaders built as GLSL ES 3.00 draw the same picture.
class GlesSceneTest : public WindowTest {
protected:
    // Set in the constructor because WindowTest::SetUp reads the flag when it opens the window.
    GlesSceneTest() { gles_ = true; }
};

TEST_F(GlesSceneTest, SameSceneDrawsUnderOpenGlEs3) {
    AddCamera({0, 0, 0}, Euler(0, 0, 0), kSky);
    AddBox({0, 0, 10}, {2, 2, 2}, Colour(kRed));
    engine::GameObject& o = engine_->CreateObject("Smoke");
    o.transform().SetPosition({0, 3, 10});
    o.AddComponent<engine::ParticleSystem>().Play();
    // An extra step before the capture gives the particles time to appear, so their shader is
    // likely to be used in the picture as well.
    engine_->Step();
    const engine::ImageData img = Frame();
    EXPECT_TRUE(IsRed(PixelAt(img, kWidth / 2, kHeight / 2)));
    EXPECT_TRUE(Near(PixelAt(img, 0, kHeight - 1), ToRgb(kSky)));
    const Rgb lit = PixelAt(img, kWidth / 2, kHeight / 2);
    // IsRed would accept any red above 90; this range is the one the "lit" case uses, so the
    // lighting has to match too.
    EXPECT_GE(lit.r, 180);
    EXPECT_LE(lit.r, 210);
}

}  // namespace
}  // namespace render_test
