// Meshes under widgets are drawn in the UI pass: at their widget, moving and clipped with
// a scroll view's content, lit on the lit layer and dark on the dark one, and never by a
// world camera.
#include "tests/render/RenderFixture.h"

#include "engine/render/RenderLayers.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/ScrollRect.h"

#include <glm/gtc/quaternion.hpp>

namespace render_test {
namespace {

const Rgb kBlack{0, 0, 0};

using UiMeshRenderTest = WindowTest;

engine::Image& ClearImage(engine::Engine& e, const char* name, engine::GameObject& parent) {
    auto& i = e.CreateObject(name, &parent).AddComponent<engine::Image>();
    i.color = glm::vec4(0.0f);
    return i;
}

TEST_F(UiMeshRenderTest, ModelInAScrolledListMovesWithItAndStaysInsideTheView) {
    engine::GameObject& canvas = engine_->CreateObject("Canvas");
    canvas.AddComponent<engine::Canvas>();  // the whole screen, half a pixel per unit
    engine::GameObject& viewObject = engine_->CreateObject("ScrollView", &canvas);
    auto& view = viewObject.AddComponent<engine::ScrollRect>();
    view.Place({0, 0}, {540, 960}, {600, 400});  // pixels 120..420 across, 380..580 down
    engine::Image& content = ClearImage(*engine_, "Content", viewObject);
    content.anchorMin = {0, 0};
    content.anchorMax = {0, 1};
    content.offsetMax = {3000, 0};
    view.content = &content.gameObject();
    engine::Image& slot = ClearImage(*engine_, "Slot", content.gameObject());
    slot.anchorMin = {0, 0};
    slot.anchorMax = {0, 1};
    slot.offsetMin = {100, 0};
    slot.offsetMax = {300, 0};  // centred on pixel 220 across, 480 down
    // Taller than the list: 300 units (150 pixels) against the list's 200 pixels... and 500 deep.
    engine::GameObject& box = AddBox({0, 0, 0}, {120, 600, 500}, Colour({1, 0.2f, 0.2f, 1}));
    box.SetParent(&slot.gameObject());
    box.transform().SetLocalPosition({0, 0, -100});

    engine::ImageData img = Frame();
    EXPECT_GT(PixelAt(img, 220, 480).r, 100) << "the model at its slot";
    EXPECT_EQ(CountDifferent(img, 0, 0, kWidth, 379, kBlack), 0) << "above the view";
    EXPECT_EQ(CountDifferent(img, 0, 581, kWidth, kHeight, kBlack), 0) << "below the view";
    EXPECT_GT(CountDifferent(img, 120, 380, 420, 580, kBlack), 60 * 190);

    // Scrolled 120 pixels: the model straddles the view's left edge.
    view.SetHorizontalNormalizedPosition(240.0f / 2400.0f);
    img = Frame();
    EXPECT_TRUE(Near(PixelAt(img, 220, 480), kBlack)) << "it left its old place";
    EXPECT_GT(PixelAt(img, 125, 480).r, 100) << "its part inside the view";
    EXPECT_EQ(CountDifferent(img, 0, 0, 119, kHeight, kBlack), 0) << "left of the view";
}

TEST_F(UiMeshRenderTest, DarkLayerModelIsDarkerThanTheLitOneAndNoWorldCameraDrawsThem) {
    // A world camera looking at the origin, where the models' transforms put them in the world.
    AddCamera({0, 0, -400}, glm::quat(1, 0, 0, 0), glm::vec4(0, 0, 0, 1));
    engine::GameObject& canvas = engine_->CreateObject("Canvas");
    canvas.AddComponent<engine::Canvas>();
    auto area = [&](const char* name, float x) -> engine::GameObject& {
        engine::Image& a = ClearImage(*engine_, name, canvas);
        a.Place({0, 0}, {x, 400}, {300, 300});
        return a.gameObject();
    };
    const auto white = Colour({1, 1, 1, 1});
    engine::GameObject& lit = AddBox({0, 0, 0}, {200, 200, 200}, white, engine::kLayerLit);
    engine::GameObject& dark = AddBox({0, 0, 0}, {200, 200, 200}, white, engine::kLayerDark);
    lit.SetParent(&area("LitArea", 270));
    dark.SetParent(&area("DarkArea", 810));

    const engine::ImageData img = Frame();
    const Rgb a = PixelAt(img, 135, 200), b = PixelAt(img, 405, 200);
    EXPECT_GT(a.r, 60);
    EXPECT_GT(b.r, 20) << "dark, but drawn";
    EXPECT_GT(a.r + a.g + a.b, (b.r + b.g + b.b) * 5 / 4);
    EXPECT_EQ(CountDifferent(img, 0, 400, kWidth, kHeight, kBlack), 0) << "the world camera drew a UI model";
}

// A flat plate seen level-on is a thin line; the widget it stands on, tilted back, shows
// its top, as the start menu's preview shows its car from above.
TEST_F(UiMeshRenderTest, TiltedWidgetShowsTheTopOfTheModelUnderIt) {
    AddCamera({0, 0, -400}, glm::quat(1, 0, 0, 0), glm::vec4(0, 0, 0, 1));
    engine::GameObject& canvas = engine_->CreateObject("Canvas");
    canvas.AddComponent<engine::Canvas>();
    engine::Image& area = ClearImage(*engine_, "Area", canvas);
    area.Place({0, 0}, {540, 960}, {600, 600});  // pixels 120..420 across, 330..630 down
    engine::GameObject& plate = AddBox({0, 0, 0}, {400, 4, 400}, Colour({1, 1, 1, 1}), engine::kLayerLit);
    plate.SetParent(&area.gameObject());

    const int levelOn = CountDifferent(Frame(), 120, 330, 420, 630, kBlack);
    area.gameObject().transform().SetLocalRotation(glm::angleAxis(glm::radians(-30.0f), glm::vec3(1, 0, 0)));
    const int tilted = CountDifferent(Frame(), 120, 330, 420, 630, kBlack);
    EXPECT_LT(levelOn, 200 * 6) << "edge-on: a line a few pixels tall";
    EXPECT_GT(tilted, 200 * 60) << "tilted back: the plate's top, about half its depth tall";
}

}  // namespace
}  // namespace render_test
