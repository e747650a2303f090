// The whole game drawn in a real window. Every check starts from the world: a car, the
// road, the explosion is projected through the main camera exactly as the renderer does,
// and the pixels found there must show it.
#include "app/scene/GameScene.h"
#include "app/session/AutoplayBot.h"
#include "app/session/DesktopServices.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "pools/FishObject.h"
#include "run/GameCar.h"
#include "run/GameRules.h"
#include "run/MainCamera.h"
#include "tests/render/RenderFixture.h"
#include "tests/support/SceneFixture.h"
#include "ui/UI_Control.h"

#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace {

using render_test::PixelAt;
using render_test::Rgb;

constexpr int kWidth = 540;
constexpr int kHeight = 960;
constexpr int kBannerPixels = 50;  // at 160 dpi
constexpr float kFrame = 0.02f;

// ---- where the renderer puts a world point ---------------------------------------------------

// The main camera as the renderer sets it up: the viewport rounded to pixels, a left-handed
// perspective and the inverse of the camera's pose (it looks along its +z).
struct CameraView {
    int x = 0, y = 0, w = 0, h = 0;  // viewport, y from the bottom as GL counts
    int screenHeight = 0;
    glm::mat4 viewProjection{1.0f};
};

CameraView ViewOf(const engine::Engine& e, const engine::Camera& camera) {
    const float W = static_cast<float>(e.screenWidth()), H = static_cast<float>(e.screenHeight());
    CameraView v;
    v.x = static_cast<int>(std::lround(camera.rect.x * W));
    v.y = static_cast<int>(std::lround(camera.rect.y * H));
    v.w = static_cast<int>(std::lround((camera.rect.x + camera.rect.width) * W)) - v.x;
    v.h = static_cast<int>(std::lround((camera.rect.y + camera.rect.height) * H)) - v.y;
    v.screenHeight = e.screenHeight();
    const glm::mat4 projection = glm::perspectiveLH_NO(glm::radians(camera.fieldOfView),
                                                       static_cast<float>(v.w) / static_cast<float>(v.h),
                                                       camera.nearClip, camera.farClip);
    const engine::Transform& t = camera.transform();
    const glm::mat4 pose = glm::translate(glm::mat4(1.0f), t.position()) * glm::mat4_cast(t.rotation());
    v.viewProjection = projection * glm::inverse(pose);
    return v;
}

// Screen pixel (x right, y down from the top) of a world point; none behind the camera.
std::optional<glm::vec2> Project(const CameraView& v, glm::vec3 world) {
    const glm::vec4 clip = v.viewProjection * glm::vec4(world, 1.0f);
    if (clip.w <= 1e-4f) return std::nullopt;
    const glm::vec2 ndc(clip.x / clip.w, clip.y / clip.w);
    const float px = static_cast<float>(v.x) + (ndc.x * 0.5f + 0.5f) * static_cast<float>(v.w);
    const float glY = static_cast<float>(v.y) + (ndc.y * 0.5f + 0.5f) * static_cast<float>(v.h);
    return glm::vec2(px, static_cast<float>(v.screenHeight) - glY);
}

// A screen rectangle, top-left origin, end exclusive.
struct Box {
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    int area() const { return std::max(0, x1 - x0) * std::max(0, y1 - y0); }
    bool Overlaps(const Box& o) const { return x0 < o.x1 && o.x0 < x1 && y0 < o.y1 && o.y0 < y1; }
    bool Contains(glm::vec2 p) const { return p.x >= x0 && p.x < x1 && p.y >= y0 && p.y < y1; }
    bool Inside(int left, int top, int right, int bottom) const {
        return x0 >= left && y0 >= top && x1 <= right && y1 <= bottom;
    }
};

// The screen box around a world-space box given by its local bounds and pose.
std::optional<Box> ProjectBounds(const CameraView& v, const glm::mat4& localToWorld, glm::vec3 lo, glm::vec3 hi) {
    glm::vec2 mn(1e9f), mx(-1e9f);
    for (int k = 0; k < 8; ++k) {
        const glm::vec3 corner((k & 1) ? hi.x : lo.x, (k & 2) ? hi.y : lo.y, (k & 4) ? hi.z : lo.z);
        const auto p = Project(v, glm::vec3(localToWorld * glm::vec4(corner, 1.0f)));
        if (!p) return std::nullopt;
        mn = glm::min(mn, *p);
        mx = glm::max(mx, *p);
    }
    return Box{static_cast<int>(std::floor(mn.x)), static_cast<int>(std::floor(mn.y)),
               static_cast<int>(std::ceil(mx.x)), static_cast<int>(std::ceil(mx.y))};
}

// ---- what a pixel shows -------------------------------------------------------------------------

// A lit face of a surface of colour `base`: the colour scaled by one light level, from the
// face turned away from the light (ambient only) to the one facing it.
bool IsShadeOf(Rgb p, glm::vec3 base, float tolerance = 14.0f) {
    const glm::vec3 px(p.r, p.g, p.b);
    const glm::vec3 b = base * 255.0f;
    const float k = glm::dot(px, b) / std::max(1.0f, glm::dot(b, b));
    if (k < 0.5f || k > 1.06f) return false;
    const glm::vec3 d = glm::abs(px - b * k);
    return std::max({d.x, d.y, d.z}) <= tolerance;
}

int CountShade(const engine::ImageData& image, const Box& box, glm::vec3 base) {
    int n = 0;
    for (int y = std::max(0, box.y0); y < std::min(image.height, box.y1); ++y)
        for (int x = std::max(0, box.x0); x < std::min(image.width, box.x1); ++x)
            if (IsShadeOf(PixelAt(image, x, y), base)) ++n;
    return n;
}

std::optional<Rgb> PixelAtPoint(const engine::ImageData& image, std::optional<glm::vec2> p) {
    if (!p) return std::nullopt;
    const int x = static_cast<int>(p->x), y = static_cast<int>(p->y);
    if (x < 0 || y < 0 || x >= image.width || y >= image.height) return std::nullopt;
    return PixelAt(image, x, y);
}

std::string Describe(Rgb p) {
    return "(" + std::to_string(p.r) + ", " + std::to_string(p.g) + ", " + std::to_string(p.b) + ")";
}

// The colour of the flat surface box of a road piece that covers x (asphalt in the middle,
// the verge beyond the kerbs).
glm::vec3 SurfaceColourAt(const app::RoadPieceDesc& piece, float x) {
    for (const app::RoadBox& b : piece.surface)
        if (b.size.y == 0.0f && std::abs(x - b.center.x) <= b.size.x * 0.5f) return b.color;
    ADD_FAILURE() << "no flat surface at x = " << x << " in " << piece.name;
    return glm::vec3(0.0f);
}

// A colour that no part of the road or the sky can pass for: clearly coloured, not grey.
bool Distinct(glm::vec3 c) { return std::max({c.x, c.y, c.z}) - std::min({c.x, c.y, c.z}) > 0.25f; }

// ---- the HUD on screen --------------------------------------------------------------------------

Box ScreenBox(const engine::UiElement& w) {
    const engine::ScreenRect r = w.screenRect();
    return Box{static_cast<int>(std::lround(r.x)), static_cast<int>(std::lround(r.y)),
               static_cast<int>(std::lround(r.x + r.width)), static_cast<int>(std::lround(r.y + r.height))};
}

// Text is drawn white; nothing else on the HUD or in the world near it comes this close.
bool IsTextWhite(Rgb p) { return std::min({p.r, p.g, p.b}) >= 200; }

// The white pixels inside a box, and the box around them.
struct Ink {
    int count = 0;
    Box bounds{1 << 20, 1 << 20, -1, -1};
};
Ink InkIn(const engine::ImageData& image, const Box& box) {
    Ink ink;
    for (int y = std::max(0, box.y0); y < std::min(image.height, box.y1); ++y)
        for (int x = std::max(0, box.x0); x < std::min(image.width, box.x1); ++x)
            if (IsTextWhite(PixelAt(image, x, y))) {
                ++ink.count;
                ink.bounds = Box{std::min(ink.bounds.x0, x), std::min(ink.bounds.y0, y), std::max(ink.bounds.x1, x + 1),
                                 std::max(ink.bounds.y1, y + 1)};
            }
    return ink;
}

// Where a round sprite is opaque along its middle row, as fractions of its half width:
// the first opaque pixel outward from the centre (a ring's hole) and the last (its rim).
struct Radii {
    float inner = 0.0f, outer = 0.0f;
};
Radii OpaqueRadii(const engine::Sprite& sprite) {
    const engine::ImageData& im = sprite.image;
    const int y = im.height / 2, cx = im.width / 2;
    Radii r{-1.0f, 0.0f};
    for (int x = cx; x < im.width; ++x)
        if (im.at(x, y)[3] > 127) {
            const float f = static_cast<float>(x - cx) / static_cast<float>(cx);
            if (r.inner < 0.0f) r.inner = f;
            r.outer = f + 1.0f / static_cast<float>(cx);
        }
    return r;
}

// ---- the fixture ----------------------------------------------------------------------------------

struct ScreenSize {
    int width, height;
};

// "1080x1920", which also names the case.
void PrintTo(const ScreenSize& s, std::ostream* os) { *os << s.width << "x" << s.height; }

class GameRenderTest : public SceneFixture {
protected:
    virtual ScreenSize Screen() const { return {kWidth, kHeight}; }

    void SetUp() override {
        std::string why;
        if (!render_test::EnsureDisplay(&why)) GTEST_SKIP() << why;
        SceneFixture::SetUp();
        // No banner fills, so the strip the views leave for it stays black (its drawing
        // is checked with the adverts).
        app::DesktopAdvertsOf(engine()).SetMode(platform::ads::DesktopAdsMode::None);
        engine::SdlWindowSettings settings;
        settings.width = Screen().width;
        settings.height = Screen().height;
        settings.title = "game render test";
        settings.fixedFrameTime = kFrame;  // the same run draws the same pictures
        settings.pauseWhenAway = false;  // focus moves between the tests' windows
        settings.dpi = 160.0f;
        backend_ = std::make_unique<engine::SdlBackend>(engine(), settings);
        engine().SetBackend(backend_.get());
        ASSERT_EQ(engine().screenWidth(), Screen().width);
        ASSERT_EQ(engine().screenHeight(), Screen().height);
    }

    void TearDown() override {
        if (HasFailure() && !last_.pixels.empty()) {
            // The picture the failed checks looked at.
            const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
            const std::string path =
                (std::filesystem::temp_directory_path() / (std::string("quillmere_") + info->name() + ".png")).string();
            std::string error;
            if (engine::SavePng(last_, path, &error)) std::fprintf(stderr, "the frame checked: %s\n", path.c_str());
        }
        if (backend_) {
            engine().SetBackend(nullptr);
            backend_.reset();
        }
        SceneFixture::TearDown();
    }

    // The game's start-up. It asks for 50 frames per second; the frame time is fixed here,
    // so waiting for the real clock would only slow the test down.
    void StartUpUnpaced() {
        StartUp();
        engine().targetFrameRate = -1;
    }

    void DriveWithBot(float seconds) {
        app::AutoplayBot bot(engine(), main(), fish());
        for (int i = 0; i < static_cast<int>(seconds / kFrame + 0.5f); ++i) {
            bot.Decide();
            Frames(1);
        }
    }

    // The next frame as drawn.
    const engine::ImageData& Capture() {
        engine::CaptureAtEndOfFrame(engine(), {}, [&](engine::ImageData& image) { last_ = std::move(image); });
        Frames(1);
        return last_;
    }

    // The current state drawn once more, without stepping the game.
    engine::ImageData Redraw() {
        backend_->Render(engine());
        return engine::ReadScreen(engine());
    }

    CameraView View() { return ViewOf(engine(), *scene().camera); }

    // The body colour of a car, found by the model its mesh was built from.
    glm::vec3 BodyColour(const GameCar& car) {
        const auto* r = car.gameObject().GetComponent<engine::MeshRenderer>();
        const auto& meshes = scene().assets->carMeshes;
        const auto it = std::find(meshes.begin(), meshes.end(), r->mesh);
        EXPECT_NE(it, meshes.end()) << car.gameObject().name << " has no car model's mesh";
        if (it == meshes.end()) return glm::vec3(0.0f);
        return app::SharedContent().cars[static_cast<size_t>(it - meshes.begin())].bodyColor;
    }

    std::optional<Box> CarBox(const GameCar& car) {
        const auto* r = car.gameObject().GetComponent<engine::MeshRenderer>();
        return ProjectBounds(View(), car.transform().localToWorld(), r->mesh->data.boundsMin, r->mesh->data.boundsMax);
    }

    // A good share of the car's screen box shows its body colour, lit.
    void ExpectCarDrawn(const engine::ImageData& image, const GameCar& car, const char* what, float share = 0.12f) {
        const auto box = CarBox(car);
        ASSERT_TRUE(box) << what << " is behind the camera";
        ASSERT_GT(box->area(), 0) << what;
        const glm::vec3 body = BodyColour(car);
        const int found = CountShade(image, *box, body);
        EXPECT_GE(found, std::max(4, static_cast<int>(share * static_cast<float>(box->area()))))
            << what << " (body " << body.x << ", " << body.y << ", " << body.z << ") in the box [" << box->x0 << ", "
            << box->y0 << ") - [" << box->x1 << ", " << box->y1 << ") of area " << box->area();
    }

    // The road between the left car's lane and the centre line, along `metres` ahead of z:
    // nearly every point is asphalt (a few may fall on a crossing's stripes).
    void ExpectRoadAhead(const engine::ImageData& image, float z, float metres) {
        const glm::vec3 asphalt = SurfaceColourAt(app::SharedContent().linePieces.front(), 0.0f);
        const CameraView v = View();
        int points = 0, road = 0;
        std::string seen;
        for (float dz = 0.0f; dz < metres; dz += 2.0f) {
            const auto p = PixelAtPoint(image, Project(v, glm::vec3(-1.0f, 0.0f, z + dz)));
            if (!p) continue;
            ++points;
            if (IsShadeOf(*p, asphalt)) ++road;
            else seen += " " + Describe(*p);
        }
        ASSERT_GE(points, 5) << "the road ahead is off the screen";
        EXPECT_GE(road * 10, points * 7) << road << " of " << points << " road points show asphalt; others:" << seen;
    }

    // The verge beside the road, well ahead of z, shows the ground colour.
    void ExpectVerge(const engine::ImageData& image, float x, float z) {
        const glm::vec3 verge = SurfaceColourAt(app::SharedContent().linePieces.front(), x);
        const auto p = PixelAtPoint(image, Project(View(), glm::vec3(x, 0.0f, z)));
        ASSERT_TRUE(p) << "the verge at x " << x << " is off the screen";
        EXPECT_TRUE(IsShadeOf(*p, verge)) << "verge at x " << x << " shows " << Describe(*p);
    }

    // Nothing is drawn in the banner strip at the bottom; the world reaches down to it.
    void ExpectBannerStrip(const engine::ImageData& image) {
        EXPECT_EQ(render_test::CountDifferent(image, 0, kHeight - kBannerPixels, kWidth, kHeight, Rgb{0, 0, 0}, 0), 0)
            << "the banner strip is not black";
        EXPECT_GT(render_test::CountDifferent(image, 0, kHeight - kBannerPixels - 1, kWidth, kHeight - kBannerPixels,
                                              Rgb{0, 0, 0}, 8),
                  kWidth / 2)
            << "the row above the strip is black too";
    }

    std::unique_ptr<engine::SdlBackend> backend_;
    engine::ImageData last_;
};

TEST_F(GameRenderTest, DrivingViewShowsTheRoadBothCarsAndTheTrafficWhereTheCameraPutsThem) {
    StartUpUnpaced();
    StartLevel(0);
    DriveWithBot(4.0f);
    ASSERT_FALSE(main().GameCarCrash_Bool) << "the bot crashed; nothing left to look at";
    const engine::ImageData& image = Capture();
    ASSERT_EQ(image.width, kWidth);
    ASSERT_EQ(image.height, kHeight);
    const CameraView view = View();
    ASSERT_EQ(view.y, kBannerPixels) << "the world camera sits on the banner strip";
    ASSERT_EQ(view.h, kHeight - kBannerPixels);

    ExpectBannerStrip(image);

    // Both player cars, in their body colour where the camera puts them.
    GameCar& left = *main().GameCar_00;
    GameCar& right = *main().GameCar_01;
    ExpectCarDrawn(image, left, "the left car", 0.2f);
    ExpectCarDrawn(image, right, "the right car", 0.2f);
    const auto leftBox = CarBox(left), rightBox = CarBox(right);
    ASSERT_TRUE(leftBox && rightBox);
    EXPECT_LT(leftBox->x1, kWidth / 2 + 5) << "the left car is drawn left of the centre";
    EXPECT_GT(rightBox->x0, kWidth / 2 - 5);

    ExpectRoadAhead(image, left.transform().position().z, 24.0f);
    ExpectVerge(image, -30.0f, left.transform().position().z + 110.0f);
    ExpectVerge(image, 30.0f, left.transform().position().z + 110.0f);

    // Above the horizon, left of the centre (clear of the level title and the counters): sky.
    const glm::vec3 cam = scene().camera->transform().position();
    const float up = std::sin(glm::radians(4.0f)), side = std::sin(glm::radians(-10.0f));
    const auto sky = PixelAtPoint(image, Project(view, cam + glm::normalize(glm::vec3(side, up, 1.0f)) * 2000.0f));
    ASSERT_TRUE(sky);
    EXPECT_TRUE(render_test::Near(*sky, render_test::ToRgb(scene().camera->clearColor), 3)) << "sky shows " << Describe(*sky);

    // Traffic ahead, each car in its own colour. Cars half hidden behind others, under the
    // counters and gauges, or too small to judge are left out.
    std::vector<Box> taken{*leftBox, *rightBox};
    std::vector<const GameCar*> checked;
    const auto& cars = fish().RunningCar_Array;
    std::vector<std::pair<float, const GameCar*>> byDistance;
    for (size_t i = 0; i < cars.size(); ++i)
        if (fish().RunningCar_Active_Array[i] && cars[i]->ObjectActiveSelf())
            byDistance.emplace_back(cars[i]->transform().position().z, cars[i]);
    std::sort(byDistance.begin(), byDistance.end(),
              [](const auto& a, const auto& b) { return a.first < b.first; });  // nearest first
    for (const auto& [z, car] : byDistance) {
        const auto box = CarBox(*car);
        if (!box) continue;
        const bool clear = std::none_of(taken.begin(), taken.end(), [&](const Box& b) { return b.Overlaps(*box); });
        if (clear || box->area() >= 9) taken.push_back(*box);  // it hides what lies behind it
        if (!clear || box->area() < 60 || !box->Inside(0, 190, kWidth, 720) || !Distinct(BodyColour(*car))) continue;
        ExpectCarDrawn(image, *car, car->gameObject().name.c_str());
        checked.push_back(car);
        if (checked.size() == 4) break;
    }
    EXPECT_GE(checked.size(), 2u) << "too little traffic in clear view to check (" << byDistance.size() << " active)";
}

TEST_F(GameRenderTest, PreviewAtStartUpLooksDownOnTheChampionshipRoadFromHigh) {
    StartUpUnpaced();  // no level: the start-up lays out the championship behind the menus
    scene().ui->IntroPanel->SetActive(false);  // the world, without the splash over it
    scene().ui->MainMenuDisppearBtn_Onclick();  // nor the main menu's columns over the verges
    Seconds(3.0f);
    ASSERT_TRUE(MainCamera::GameStartWait_Bool);
    ASSERT_TRUE(main().championShip_Check);
    const engine::ImageData& image = Capture();

    // The overview pose, high above and behind the pair; easing after cars that move on,
    // the camera trails them further than its target.
    const glm::vec3 cam = scene().camera->transform().position();
    const glm::vec3 car = main().GameCarPosition_00;
    EXPECT_NEAR(cam.y - car.y, 34.6f, 0.5f);
    EXPECT_GT(car.z - cam.z, 22.0f);
    EXPECT_LT(car.z - cam.z, 40.0f);
    EXPECT_NEAR(engine::PitchDegrees(scene().camera->transform().rotation()), 35.0f, 0.5f);

    ExpectBannerStrip(image);
    ExpectCarDrawn(image, *main().GameCar_00, "the left car", 0.2f);
    ExpectCarDrawn(image, *main().GameCar_01, "the right car", 0.2f);
    ExpectRoadAhead(image, car.z, 30.0f);
    ExpectVerge(image, -24.0f, car.z + 60.0f);
    ExpectVerge(image, 24.0f, car.z + 60.0f);

    // Looking down this steeply, no sky at all.
    const Rgb sky = render_test::ToRgb(scene().camera->clearColor);
    EXPECT_EQ(render_test::CountDifferent(image, 0, 0, kWidth, kHeight - kBannerPixels, sky, 3),
              kWidth * (kHeight - kBannerPixels));
}

TEST_F(GameRenderTest, CrashShowsTheExplosionWhereTheCarsMetAndTurnsToTheCrashView) {
    StartUpUnpaced();
    StartLevel(13);  // a blue left car: its wreck stands out from the road
    Seconds(1.0f);
    ASSERT_FALSE(main().GameCarCrash_Bool);

    // A traffic car across the left car's nose.
    GameCar& left = *main().GameCar_00;
    const glm::vec3 at = left.transform().position();
    GameCar* blocker = fish().RunningCar_Get(8, true);  // a yellow cab
    ASSERT_NE(blocker, nullptr);
    blocker->transform().SetPosition(glm::vec3(at.x, 0.6f, at.z + 3.0f));
    Frames(1);
    ASSERT_TRUE(main().GameCarCrash_Bool);
    ASSERT_TRUE(main().GameCarCrash_Left_Check);
    engine::ParticleSystem& explosion = *main().Explosion_Particle_System;
    ASSERT_TRUE(explosion.isPlaying());
    const glm::vec3 blast = explosion.transform().position();

    // What the explosion adds to the picture: the same state drawn with and without it.
    auto particlePixels = [&](const char* when) {
        const engine::ImageData with = Redraw();
        explosion.enabled = false;
        const engine::ImageData without = Redraw();
        explosion.enabled = true;
        // Every changed pixel lies near the blast point; particles fly a few metres at most.
        const float reach = explosion.startSpeed * explosion.time() + 2.0f;
        const auto near = ProjectBounds(View(), glm::mat4(1.0f), blast - glm::vec3(reach), blast + glm::vec3(reach));
        EXPECT_TRUE(near) << when;
        int changed = 0, outside = 0;
        Box spread{kWidth, kHeight, 0, 0};
        for (int y = 0; y < with.height; ++y)
            for (int x = 0; x < with.width; ++x) {
                if (render_test::Near(PixelAt(with, x, y), PixelAt(without, x, y), 2)) continue;
                ++changed;
                spread = Box{std::min(spread.x0, x), std::min(spread.y0, y), std::max(spread.x1, x + 1),
                             std::max(spread.y1, y + 1)};
                if (near && !near->Contains(glm::vec2(x, y))) ++outside;
            }
        EXPECT_EQ(outside, 0) << when << ": particles drawn away from the blast";
        // The particles fly out all around the point where the cars met.
        const auto centre = Project(View(), blast);
        EXPECT_TRUE(centre && spread.Contains(*centre))
            << when << ": the particles do not surround the blast point";
        last_ = with;
        return changed;
    };

    Seconds(0.5f - kFrame);
    const int early = particlePixels("after 0.5 s");
    EXPECT_GT(early, 300) << "the explosion is hardly visible";

    Seconds(0.5f);
    ASSERT_TRUE(explosion.isPlaying());
    EXPECT_GT(particlePixels("after 1 s"), 2000) << "the explosion has faded out already";

    // The crash view: lower, behind and beside the wreck, turned toward it (within 3 degrees).
    const engine::Transform& camera = scene().camera->transform();
    EXPECT_GT(std::abs(glm::dot(camera.rotation(), main().Crash_Camera_Quaternion_00)), std::cos(glm::radians(3.0f) / 2))
        << "yaw " << engine::YawDegrees(camera.rotation()) << ", pitch " << engine::PitchDegrees(camera.rotation());
    const glm::vec3 wreck = left.transform().position();
    EXPECT_LT(camera.position().y - wreck.y, 13.0f);
    EXPECT_LT(camera.position().x, wreck.x);
    EXPECT_LT(camera.position().z, wreck.z - 20.0f);
    ExpectCarDrawn(last_, left, "the wreck of the left car");
    ExpectBannerStrip(last_);
}

TEST_F(GameRenderTest, GroundStaysUnderTheCameraInTheFrameTheCameraMoves) {
    StartUpUnpaced();
    StartLevel(0);
    const engine::GameObject* ground = engine().Find("Ground");
    ASSERT_NE(ground, nullptr);
    // The camera moves every frame in its late step; the ground must not lag a frame behind.
    float lastZ = scene().camera->transform().position().z;
    for (int i = 0; i < 50; ++i) {
        Frames(1);
        const float cameraZ = scene().camera->transform().position().z;
        ASSERT_NE(cameraZ, lastZ) << "the camera stood still in frame " << i;
        EXPECT_FLOAT_EQ(ground->transform().position().z, cameraZ + 150.0f) << "frame " << i;
        lastZ = cameraZ;
    }
}

// ---- the driving HUD at phone screen sizes --------------------------------------------------------

class DrivingHudRenderTest : public GameRenderTest, public ::testing::WithParamInterface<ScreenSize> {
protected:
    ScreenSize Screen() const override { return GetParam(); }

    // The last level: the longest goal, so the widest distance counter.
    void DriveLastLevel() {
        StartUpUnpaced();
        StartLevel(rules::kLastLevel);
        Seconds(1.0f);
        ASSERT_FALSE(main().GameCarCrash_Bool);
    }

    engine::Image& PanelOf(const engine::UiElement& w) {
        return *w.gameObject().parent()->GetComponent<engine::Image>();
    }

    // The "%" beside the percent value: a label of its own on the same panel.
    engine::Text* PercentSign() {
        for (engine::GameObject* child : main().DistancePersent_Image->gameObject().children())
            if (auto* t = child->GetComponent<engine::Text>(); t && t != fish().DistancePresent_Text && t->text == "%")
                return t;
        return nullptr;
    }
};

TEST_P(DrivingHudRenderTest, TopPanelsKeepTheirGapsAndTheirTextsInside) {
    DriveLastLevel();
    const int goal = MainCamera::goal_Target_Z_Distance;
    fish().GameCarCountTxt->SetText(std::to_string(goal) + " / " + std::to_string(goal));
    fish().DistancePresent_Text->SetText("100.0");
    last_ = Redraw();

    // Left to right: the run coins (hidden in a run, but shown by the scene's own layout),
    // the counter, the percent. Each keeps clear of the screen's edges and of the next one.
    const Box coins = ScreenBox(*main().GetCoinValue_Object->GetComponent<engine::Image>());
    const Box count = ScreenBox(PanelOf(*fish().GameCarCountTxt));
    const Box percent = ScreenBox(*main().DistancePersent_Image);
    const int W = Screen().width, margin = std::max(4, W / 100);
    const Box row[] = {coins, count, percent};
    for (const Box& b : row) {
        EXPECT_GE(b.y0, margin) << "a top panel touches the top edge";
        EXPECT_GT(b.x1 - b.x0, 0);
    }
    EXPECT_GE(coins.x0, margin) << "the coin panel touches the left edge";
    EXPECT_GE(count.x0 - coins.x1, margin) << "the counter runs into the coin panel";
    EXPECT_GE(percent.x0 - count.x1, margin) << "the counter runs into the percent panel";
    EXPECT_GE(W - percent.x1, margin) << "the percent panel touches the right edge";

    // The widest texts are drawn within their panels: no white beside them in the row.
    const Box band{0, count.y0, W, count.y1};
    EXPECT_GT(InkIn(last_, count).count, 20) << "no distance counter drawn";
    EXPECT_GT(InkIn(last_, percent).count, 20) << "no percent drawn";
    EXPECT_EQ(InkIn(last_, Box{band.x0, band.y0, count.x0, band.y1}).count, 0) << "the counter spills to the left";
    EXPECT_EQ(InkIn(last_, Box{count.x1, band.y0, percent.x0, band.y1}).count, 0) << "a text spills into the gap";
    EXPECT_EQ(InkIn(last_, Box{percent.x1, band.y0, band.x1, band.y1}).count, 0) << "the percent spills to the right";
}

TEST_P(DrivingHudRenderTest, GaugeFacesHideTheRoadAndHoldTheFastestSpeed) {
    DriveLastLevel();
    // The fastest rating reads "220.0", the widest speed a gauge shows.
    main().Speed_Text_00->SetText("220.0");
    main().Speed_Text_01->SetText("220.0");
    last_ = Redraw();

    const Radii ring = OpaqueRadii(*scene().assets->ring);
    const Radii disc = OpaqueRadii(*scene().assets->disc);
    for (const engine::Text* text : {main().Speed_Text_00, main().Speed_Text_01}) {
        const engine::Image& face = PanelOf(*text);
        const engine::Image* fill = text == main().Speed_Text_00 ? main().Speed_Progress_00 : main().Speed_Progress_01;
        const engine::ScreenRect f = face.screenRect(), r = fill->screenRect();
        const glm::vec2 c(f.x + f.width * 0.5f, f.y + f.height * 0.5f);
        const float hole = ring.inner * r.width * 0.5f, rim = disc.outer * f.width * 0.5f;
        ASSERT_GT(hole, 10.0f);
        const Rgb faceColour = render_test::ToRgb(face.color);
        ASSERT_GE(face.color.a, 1.0f) << text->gameObject().name << ": the face lets the road through";

        int inHole = 0, outside = 0, faceChecked = 0, faceWrong = 0;
        std::string wrong;
        for (int y = static_cast<int>(f.y); y < static_cast<int>(f.y + f.height); ++y)
            for (int x = static_cast<int>(f.x); x < static_cast<int>(f.x + f.width); ++x) {
                if (x < 0 || y < 0 || x >= last_.width || y >= last_.height) continue;
                const glm::vec2 d = glm::vec2(x + 0.5f, y + 0.5f) - c;
                const float dist = glm::length(d);
                const Rgb p = PixelAt(last_, x, y);
                if (dist < hole && IsTextWhite(p)) ++inHole;
                if (dist > hole + 0.5f && dist < rim - 1.0f && IsTextWhite(p)) ++outside;
                // Above and below the speed, inside the hole: the face alone, whatever lies behind.
                if (std::abs(d.x) < hole * 0.3f && std::abs(d.y) > hole * 0.6f && dist < hole * 0.9f) {
                    ++faceChecked;
                    if (!render_test::Near(p, faceColour, 3)) {
                        ++faceWrong;
                        if (wrong.size() < 80) wrong += " " + Describe(p);
                    }
                }
            }
        const std::string& name = text->gameObject().name;
        EXPECT_GT(inHole, 20) << name << ": no speed drawn";
        EXPECT_EQ(outside, 0) << name << ": \"220.0\" reaches the ring";
        EXPECT_GT(faceChecked, 10) << name;
        EXPECT_EQ(faceWrong, 0) << name << ": the face is not its own colour, expected " << Describe(faceColour)
                                << ", saw" << wrong;
    }
}

TEST_P(DrivingHudRenderTest, PercentSignStandsBesideTheValueTheGameWrites) {
    DriveLastLevel();
    engine::Text& value = *fish().DistancePresent_Text;
    // The game writes the bare number, one decimal place.
    ASSERT_FALSE(value.text.empty());
    EXPECT_EQ(value.text.find('%'), std::string::npos) << value.text;
    EXPECT_NE(value.text.find('.'), std::string::npos) << value.text;
    engine::Text* sign = PercentSign();
    ASSERT_NE(sign, nullptr) << "no \"%\" label on the percent panel";

    // The widest value and the sign, each drawn alone: side by side, the sign after the
    // value, neither touching the other, both on the panel.
    value.SetText("100.0");
    const Box panel = ScreenBox(*main().DistancePersent_Image);
    sign->enabled = false;
    const engine::ImageData valueOnly = Redraw();
    sign->enabled = true;
    value.enabled = false;
    const engine::ImageData signOnly = Redraw();
    value.enabled = true;
    last_ = Redraw();
    // From the counter's panel to the screen's right edge: only these two texts are white there.
    const Box counter = ScreenBox(PanelOf(*fish().GameCarCountTxt));
    const Box right{counter.x1, panel.y0, Screen().width, panel.y1};
    const Ink v = InkIn(valueOnly, right), p = InkIn(signOnly, right);
    ASSERT_GT(v.count, 20) << "no value drawn";
    ASSERT_GT(p.count, 5) << "no \"%\" drawn";
    EXPECT_LT(v.bounds.x1, p.bounds.x0) << "the value runs into the \"%\"";
    EXPECT_LT(p.bounds.y0, v.bounds.y1) << "the \"%\" is not beside the value";
    EXPECT_GT(p.bounds.y1, v.bounds.y0) << "the \"%\" is not beside the value";
    EXPECT_TRUE(v.bounds.Inside(panel.x0, panel.y0, panel.x1, panel.y1)) << "the value leaves its panel";
    EXPECT_TRUE(p.bounds.Inside(panel.x0, panel.y0, panel.x1, panel.y1)) << "the \"%\" leaves its panel";
}

INSTANTIATE_TEST_SUITE_P(PhoneScreens, DrivingHudRenderTest,
                         ::testing::Values(ScreenSize{540, 960}, ScreenSize{720, 1280}, ScreenSize{1080, 1920},
                                           ScreenSize{1080, 2400}, ScreenSize{1440, 2560}),
                         ::testing::PrintToStringParamName());

}  // namespace
