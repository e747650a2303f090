// The UI pass: image fills, sprites, text placement, hierarchy order and activity.
#include "tests/render/RenderFixture.h"

#include "engine/core/MathUtil.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "tests/support/ParamNames.h"

namespace render_test {
namespace {

using engine::FillMethod;

// On the 540x960 screen the 1080x1920 canvas scales by one half: a 600-unit square
// centred at (540, 960) covers pixels 120..420 across and 330..630 down.
constexpr int kLeft = 120, kTop = 330, kSize = 300;
// The centre works out to pixel (270, 480), the origin that the sample points of the tests below
// are measured from.
constexpr int kCx = kLeft + kSize / 2, kCy = kTop + kSize / 2;
const Rgb kGreen{0, 255, 0};

class UiTest : public WindowTest {
protected:
    // Created on the first call, so a test that builds its own canvases never gets this one as
    // well. The engine makes the object; canvas_ only remembers it for the later calls of the same
    // test.
    engine::GameObject& canvasObject() {
        if (!canvas_) {
            canvas_ = &engine_->CreateObject("Canvas");
            canvas_->AddComponent<engine::Canvas>();
        }
        return *canvas_;
    }
    // Centre and size are in canvas units, twice the pixel figures, with y running down from the
    // parent's top-left corner. Without a parent the image goes straight under the shared canvas.
    // Siblings draw in the order they are added, so the order of calls in a test decides what
    // covers what.
    engine::Image& AddImage(glm::vec2 center, glm::vec2 size, glm::vec4 color, engine::GameObject* parent = nullptr) {
        engine::GameObject& o = engine_->CreateObject("Image", parent ? parent : &canvasObject());
        auto& image = o.AddComponent<engine::Image>();
        image.Place({0, 0}, center, size);
        image.color = color;
        return image;
    }
    engine::Text& AddText(const std::string& s, glm::vec2 center, glm::vec2 size, engine::TextAlign align) {
        engine::GameObject& o = engine_->CreateObject("Text", &canvasObject());
        auto& t = o.AddComponent<engine::Text>();
        t.Place({0, 0}, center, size);
        t.text = s;
        t.alignment = align;
        // 60 units come out as 30-pixel type on the half-scale screen.
        t.fontSize = 60;
        return t;
    }
    engine::GameObject* canvas_ = nullptr;
};

struct FillCase {
    const char* name;
    FillMethod method;
    float amount;
    // Positive y is down the screen, so {60, -60} is the top-right quarter. Points near a fill's
    // edge keep 5 pixels off it, so rounding on the edge itself cannot change the outcome.
    std::vector<glm::ivec2> covered;    // offsets from the square's centre, pixels
    std::vector<glm::ivec2> uncovered;
};

// GoogleTest finds this by argument-dependent lookup and prints the case's name instead of the raw
// bytes of the struct.
void PrintTo(const FillCase& c, std::ostream* os) { *os << c.name; }

class FillTest : public UiTest, public ::testing::WithParamInterface<FillCase> {};

TEST_P(FillTest, CoversThePartTheFillNames) {
    const FillCase& c = GetParam();
    engine::Image& image = AddImage({540, 960}, {600, 600}, glm::vec4(0, 1, 0, 1));
    image.fillMethod = c.method;
    image.fillAmount = c.amount;
    const engine::ImageData img = Frame();
    // For the radial quarter, {60, -60} reads pixel (330, 420) and must be green, while {60, 60}
    // reads (330, 540) and must stay black.
    for (glm::ivec2 d : c.covered)
        EXPECT_TRUE(Near(PixelAt(img, kCx + d.x, kCy + d.y), kGreen)) << "not covered at " << d.x << "," << d.y;
    for (glm::ivec2 d : c.uncovered)
        EXPECT_TRUE(Near(PixelAt(img, kCx + d.x, kCy + d.y), Rgb{0, 0, 0})) << "covered at " << d.x << "," << d.y;
    // Nothing outside the image's rectangle.
    EXPECT_EQ(CountDifferent(img, 0, 0, kWidth, kTop - 1, Rgb{0, 0, 0}), 0);
    // The square ends at row 630; starting at 631 leaves a row of slack for rounding at the edge.
    EXPECT_EQ(CountDifferent(img, 0, kTop + kSize + 1, kWidth, kHeight, Rgb{0, 0, 0}), 0);
}

// "whole" passes 0.3 with FillMethod::None to show that the amount is ignored without a method.
// The two radial cases together fix the sweep: a quarter covers the top right and three quarters
// leave only the top left, so it starts at the top and runs clockwise.
INSTANTIATE_TEST_SUITE_P(
    Fills, FillTest,
    ::testing::Values(
        FillCase{"whole", FillMethod::None, 0.3f, {{-140, -140}, {140, 140}, {0, 0}}, {}},
        FillCase{"horizontalHalf", FillMethod::Horizontal, 0.5f, {{-140, 0}, {-5, -140}, {-5, 140}}, {{5, 0}, {140, 0}}},
        FillCase{"verticalHalfFromBottom", FillMethod::Vertical, 0.5f, {{0, 140}, {-140, 5}}, {{0, -5}, {0, -140}}},
        FillCase{"radialQuarterIsTopRight", FillMethod::Radial360, 0.25f, {{60, -60}, {140, -5}, {5, -140}},
                 {{60, 60}, {-60, 60}, {-60, -60}}},
        FillCase{"radialThreeQuartersLeavesTopLeft", FillMethod::Radial360, 0.75f, {{60, -60}, {60, 60}, {-60, 60}},
                 {{-60, -60}, {-140, -5}}},
        FillCase{"empty", FillMethod::Horizontal, 0.0f, {}, {{0, 0}, {-140, 0}}}),
    ParamNames());

TEST_F(UiTest, SpriteIsDrawnTintedAndPreservesItsAspect) {
    engine::ImageData picture;
    picture.width = 4;
    picture.height = 2;  // twice as wide as tall
    picture.channels = 3;
    picture.pixels.assign(4 * 2 * 3, 255);
    // Clearing blue in row 0 alone makes the two rows differ, so a picture drawn upside down fails
    // the colour checks.
    for (int x = 0; x < 4; ++x) picture.at(x, 0)[2] = 0;  // top row yellow, bottom row white
    engine::Image& image = AddImage({540, 960}, {600, 600}, glm::vec4(1, 1, 1, 1));
    image.sprite = engine::MakeSprite(picture, "card");
    image.preserveAspect = true;
    const engine::ImageData img = Frame();
    // 300 wide, 150 high in the middle of the square.
    EXPECT_TRUE(Near(PixelAt(img, kCx, kCy - 60), Rgb{255, 255, 0}, 8));
    // The fitted picture covers rows 405 to 555 and its two colours meet at 480. Rows 420 and 540
    // are well away from that seam, where texture filtering could mix them; rows 350 and 610 are
    // inside the widget but outside the picture.
    EXPECT_TRUE(Near(PixelAt(img, kCx, kCy + 60), Rgb{255, 255, 255}, 8));
    EXPECT_TRUE(Near(PixelAt(img, kCx, kTop + 20), Rgb{0, 0, 0}));
    EXPECT_TRUE(Near(PixelAt(img, kCx, kTop + kSize - 20), Rgb{0, 0, 0}));

    image.color = glm::vec4(0, 1, 1, 1);  // the tint multiplies the picture
    const engine::ImageData tinted = Frame();
    // Yellow (1, 1, 0) times cyan (0, 1, 1) leaves green, and white times cyan leaves cyan.
    EXPECT_TRUE(Near(PixelAt(tinted, kCx, kCy - 60), Rgb{0, 255, 0}, 8));
    EXPECT_TRUE(Near(PixelAt(tinted, kCx, kCy + 60), Rgb{0, 255, 255}, 8));
}

// A button's face is drawn darker in the frames its pointer is down on it: its own
// picture, or the background a clear button names as its target.
TEST_F(UiTest, AHeldButtonsFaceIsDrawnDarkerUntilReleased) {
    for (const bool ownFace : {true, false}) {
        SCOPED_TRACE(ownFace ? "own face" : "target graphic");
        engine::Image& back = AddImage({540, 960}, {600, 600}, glm::vec4(1.0f, 0.8f, 0.4f, 1.0f));
        engine::Image& face = AddImage({540, 960}, {600, 600}, ownFace ? back.color : glm::vec4(0.0f));
        auto& button = face.gameObject().AddComponent<engine::Button>();
        button.Place({0, 0}, {540, 960}, {600, 600});
        if (!ownFace) button.targetGraphic = &back;
        const Rgb lit = PixelAt(Frame(), kCx, kCy);
        EXPECT_TRUE(Near(lit, Rgb{255, 204, 102}, 4));
        engine_->script().ScheduleTap(engine_->frameCount(), {kCx, kCy});
        EXPECT_TRUE(Near(PixelAt(Frame(), kCx, kCy), Rgb{199, 159, 80}, 4)) << "the frame the finger is down";
        EXPECT_TRUE(Near(PixelAt(Frame(), kCx, kCy), lit, 4)) << "lifted";
        engine_->Destroy(back.gameObject());
        engine_->Destroy(face.gameObject());
        Frame();
    }
}

TEST_F(UiTest, ChildrenDrawOverParentsAndInactiveBranchesAreSkipped) {
    engine::Image& panel = AddImage({540, 960}, {600, 600}, glm::vec4(1, 0, 0, 1));
    engine::Image& child = AddImage({300, 300}, {200, 200}, glm::vec4(0, 0, 1, 1), &panel.gameObject());
    // The child sits at the panel's top-left corner plus (300, 300) units: pixel (270, 480).
    EXPECT_TRUE(Near(PixelAt(Frame(), kCx, kCy), Rgb{0, 0, 255}));
    // Each step changes the same scene and draws a new frame: with the child off, the same pixel
    // shows the panel that was beneath it.
    child.gameObject().SetActive(false);
    EXPECT_TRUE(Near(PixelAt(Frame(), kCx, kCy), Rgb{255, 0, 0}));
    panel.gameObject().SetActive(false);
    EXPECT_EQ(CountDifferent(Frame(), 0, 0, kWidth, kHeight, Rgb{0, 0, 0}), 0);
}

TEST_F(UiTest, SeeThroughPanelsBlendWithWhatLiesUnderThemBetweenOpaqueOnes) {
    // In hierarchy order: opaque red, half-clear blue over it, opaque green (a plain
    // panel again after a see-through one), half-clear white over the green, then a
    // textured picture and a plain panel after it.
    AddImage({540, 960}, {600, 600}, glm::vec4(1, 0, 0, 1));
    AddImage({540, 760}, {600, 200}, glm::vec4(0, 0, 1, 0.5f));
    AddImage({540, 1160}, {600, 200}, glm::vec4(0, 1, 0, 1));
    AddImage({540, 1210}, {600, 100}, glm::vec4(1, 1, 1, 0.5f));
    engine::ImageData white;
    white.width = white.height = 2;
    white.channels = 4;
    white.pixels.assign(2 * 2 * 4, 255);
    // The picture is white and its tint blue, so it draws as plain blue. It covers rows 175 to
    // 225, and the smaller yellow panel about 188 to 212.
    AddImage({240, 400}, {100, 100}, glm::vec4(0, 0, 1, 1)).sprite = engine::MakeSprite(white, "white");
    AddImage({240, 400}, {50, 50}, glm::vec4(1, 1, 0, 0.5f));
    const engine::ImageData img = Frame();
    EXPECT_TRUE(Near(PixelAt(img, kCx, kCy), Rgb{255, 0, 0}));
    // Row 380 is in the blue band: half blue over red gives (128, 0, 128).
    EXPECT_TRUE(Near(PixelAt(img, kCx, kCy - 100), Rgb{128, 0, 128}, 4));
    EXPECT_TRUE(Near(PixelAt(img, kCx, kCy + 90), Rgb{0, 255, 0}));
    // Row 605 has half white over green, (128, 255, 128); row 570 above it is still green alone,
    // as the white band starts at 580.
    EXPECT_TRUE(Near(PixelAt(img, kCx, kCy + 125), Rgb{128, 255, 128}, 4));
    // Half yellow over blue gives an even grey; row 180 misses the yellow panel and keeps the
    // picture's blue.
    EXPECT_TRUE(Near(PixelAt(img, 120, 200), Rgb{128, 128, 128}, 4));
    EXPECT_TRUE(Near(PixelAt(img, 120, 180), Rgb{0, 0, 255}));
}

TEST_F(UiTest, CanvasesDrawInSortOrderInsideTheirCameraViewport) {
    engine::Camera& cam = AddCamera({0, 0, 0}, engine::Euler(0, 0, 0), glm::vec4(0, 0, 0, 1));
    // The viewport's y counts from the bottom of the screen, so the lowest tenth, 96 pixel rows
    // from 864 down, is left out. The check at row 950 falls there.
    cam.rect = engine::ViewportRect{0.0f, 0.1f, 1.0f, 0.9f};
    engine::GameObject& top = engine_->CreateObject("Top");
    auto& topCanvas = top.AddComponent<engine::Canvas>();
    // Top is created before Bottom, so creation order alone would leave red in front. Blue at the
    // centre shows that the higher sort order draws later.
    topCanvas.sortOrder = 5;
    topCanvas.camera = &cam;
    engine::GameObject& bottom = engine_->CreateObject("Bottom");
    auto& bottomCanvas = bottom.AddComponent<engine::Canvas>();
    bottomCanvas.camera = &cam;
    for (auto [parent, color] : {std::pair{&top, glm::vec4(0, 0, 1, 1)}, {&bottom, glm::vec4(1, 0, 0, 1)}}) {
        engine::GameObject& o = engine_->CreateObject("Full", parent);
        auto& image = o.AddComponent<engine::Image>();
        image.Stretch(-200.0f);  // reaches past the canvas: the viewport clips it
        image.color = color;
    }
    const engine::ImageData img = Frame();
    EXPECT_TRUE(Near(PixelAt(img, kWidth / 2, kHeight / 2), Rgb{0, 0, 255}));
    EXPECT_TRUE(Near(PixelAt(img, kWidth / 2, kHeight - 10), Rgb{0, 0, 0}));
}

// Ink of a text is white on black; where it sits across a wide rectangle.
struct AlignCase {
    const char* name;
    engine::TextAlign align;
    float minX, maxX;  // fractions of the screen width holding all the ink
};

void PrintTo(const AlignCase& c, std::ostream* os) { *os << c.name; }

class TextAlignTest : public UiTest, public ::testing::WithParamInterface<AlignCase> {};

// Finds the bounding box of the bright pixels and compares it with the case's limits. For
// "center", 0.43 and 0.57 of 540 allow columns 233 to 307, around ink of some 25 pixels centred on
// 270.
TEST_P(TextAlignTest, InkSitsOnTheAlignedSide) {
    const AlignCase& c = GetParam();
    AddText("Hi", {540, 960}, {1000, 200}, c.align);
    const engine::ImageData img = Frame();
    // The bounds start inside out, so the first ink pixel sets all four. If there is none, maxX
    // stays at -1 and the assertion below stops the test before the bounds are used.
    int minX = kWidth, maxX = -1, minY = kHeight, maxY = -1;
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x)
            if (PixelAt(img, x, y).r > 128) {
                minX = std::min(minX, x);
                maxX = std::max(maxX, x);
                minY = std::min(minY, y);
                maxY = std::max(maxY, y);
            }
    ASSERT_GE(maxX, 0) << "no ink";
    EXPECT_GE(minX, c.minX * kWidth);
    EXPECT_LE(maxX, c.maxX * kWidth);
    // Vertically centred on the rectangle's middle row.
    EXPECT_NEAR((minY + maxY) * 0.5, kHeight / 2.0, 8.0);
}

// The rectangle spans pixels 20..520; a 30-pixel "Hi" is about 25 pixels wide.
INSTANTIATE_TEST_SUITE_P(Alignments, TextAlignTest,
                         ::testing::Values(AlignCase{"left", engine::TextAlign::Left, 20.0f / 540, 0.15f},
                                           AlignCase{"center", engine::TextAlign::Center, 0.43f, 0.57f},
                                           AlignCase{"right", engine::TextAlign::Right, 0.85f, 520.0f / 540}),
                         ParamNames());

TEST_F(UiTest, LineBreaksStackLinesAndColourTintsTheInk) {
    engine::Text& text = AddText("A\nB\nC", {540, 960}, {1000, 800}, engine::TextAlign::Center);
    text.color = glm::vec4(1, 0, 0, 1);
    const engine::ImageData img = Frame();
    int rows = 0, minY = kHeight, maxY = 0;
    for (int y = 0; y < kHeight; ++y) {
        bool ink = false;
        for (int x = 0; x < kWidth; ++x) {
            const Rgb p = PixelAt(img, x, y);
            // Checked on every pixel, faint glyph edges included: a red tint must remove the green
            // of white ink, with 2 allowed for rounding.
            EXPECT_LE(p.g, 2);
            if (p.r > 128) ink = true;
        }
        if (ink) {
            ++rows;
            minY = std::min(minY, y);
            maxY = std::max(maxY, y);
        }
    }
    // Three lines of 30-pixel type: taller than two lines, with gaps between them.
    EXPECT_GT(maxY - minY, 60);
    // Without gaps, rows would be maxY - minY + 1, so passing takes at least two blank rows
    // between the first and last ink.
    EXPECT_LT(rows, maxY - minY);
}

}  // namespace
}  // namespace render_test
