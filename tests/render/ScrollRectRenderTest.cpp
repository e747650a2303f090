// A scroll view shows its content only inside its own rectangle, and the widgets
// drawn around it are not cut.
#include "tests/render/RenderFixture.h"

#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/ScrollRect.h"

namespace render_test {
namespace {

const Rgb kBlack{0, 0, 0}, kGreen{0, 255, 0}, kBlue{0, 0, 255}, kWhite{255, 255, 255}, kRed{255, 0, 0};

using ScrollRectRenderTest = WindowTest;

TEST_F(ScrollRectRenderTest, ContentIsClippedToTheViewport) {
    engine::GameObject& canvas = engine_->CreateObject("Canvas");
    canvas.AddComponent<engine::Canvas>();
    auto image = [&](const char* name, engine::GameObject& parent, glm::vec4 color) -> engine::Image& {
        auto& i = engine_->CreateObject(name, &parent).AddComponent<engine::Image>();
        i.color = color;
        return i;
    };
    // Drawn before the view, below it.
    image("Before", canvas, glm::vec4(1, 0, 0, 1)).Place({0, 0}, {540, 1300}, {1000, 200});  // rows 600..700

    // The viewport covers pixels 120..420 across and 380..580 down.
    engine::GameObject& viewObject = engine_->CreateObject("ScrollView", &canvas);
    auto& view = viewObject.AddComponent<engine::ScrollRect>();
    view.Place({0, 0}, {540, 960}, {600, 400});
    engine::Image& content = image("Content", viewObject, glm::vec4(0, 1, 0, 1));
    content.anchorMin = {0, 0};
    content.anchorMax = {0, 1};
    content.offsetMax = {3000, 0};  // on screen it would reach past the right edge
    view.content = &content.gameObject();
    // A car slot taller than the list: 100 units above and below it.
    engine::Image& slot = image("Slot", content.gameObject(), glm::vec4(0, 0, 1, 1));
    slot.anchorMin = {0, 0};
    slot.anchorMax = {0, 1};
    slot.offsetMin = {100, -100};
    slot.offsetMax = {300, 100};  // pixels 170..270 across

    // Drawn after the view, outside it.
    image("After", canvas, glm::vec4(1, 1, 1, 1)).Place({0, 0}, {120, 300}, {160, 200});  // pixels 20..100, 100..200

    engine::ImageData img = Frame();
    EXPECT_TRUE(Near(PixelAt(img, 350, 480), kGreen));
    EXPECT_TRUE(Near(PixelAt(img, 220, 480), kBlue));
    EXPECT_TRUE(Near(PixelAt(img, 220, 385), kBlue)) << "the slot's top inside the view";
    EXPECT_EQ(CountDifferent(img, 421, 380, kWidth, 580, kBlack), 0) << "content right of the view";
    EXPECT_EQ(CountDifferent(img, 120, 330, 420, 379, kBlack), 0) << "the slot above the view";
    EXPECT_EQ(CountDifferent(img, 120, 581, 420, 599, kBlack), 0) << "the slot below the view";
    EXPECT_TRUE(Near(PixelAt(img, 60, 150), kWhite)) << "a later widget is not clipped";
    EXPECT_TRUE(Near(PixelAt(img, 40, 650), kRed)) << "an earlier widget is not clipped";

    // Scrolled 120 pixels, the slot straddles the left edge: only its part inside shows.
    view.SetHorizontalNormalizedPosition(240.0f / 2400.0f);
    img = Frame();
    EXPECT_TRUE(Near(PixelAt(img, 135, 480), kBlue));
    EXPECT_TRUE(Near(PixelAt(img, 200, 480), kGreen));
    EXPECT_EQ(CountDifferent(img, 0, 380, 119, 580, kBlack), 0) << "content left of the view";

    // A view scrolled off the screen draws none of its content.
    view.offsetMin.x -= 2000;
    view.offsetMax.x -= 2000;
    img = Frame();
    EXPECT_EQ(CountDifferent(img, 0, 300, kWidth, 599, kBlack), 0);
    EXPECT_TRUE(Near(PixelAt(img, 60, 150), kWhite));
}

}  // namespace
}  // namespace render_test
