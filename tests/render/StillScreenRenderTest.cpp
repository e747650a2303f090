// A screen that is all UI is drawn only when it changes: the world hidden under an opaque
// picture over the whole window is not drawn and does not wake it; a change, a touch or a
// capture draws at once; a world in sight is drawn every frame.
#include "engine/core/MathUtil.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "tests/render/RenderFixture.h"

#include <SDL.h>

namespace render_test {
namespace {

// Events the test pushes carry this window id; the display's own (focus moving between the
// windows of tests side by side, the pointer entering) are dropped.
constexpr Uint32 kPushed = 0x57111;

int OnlyPushedClicks(void*, SDL_Event* e) {
    return (e->type == SDL_MOUSEBUTTONDOWN || e->type == SDL_MOUSEBUTTONUP) && e->button.windowID == kPushed;
}

class StillScreenRenderTest : public WindowTest {
protected:
    void SetUp() override {
        WindowTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        SDL_SetEventFilter(OnlyPushedClicks, nullptr);
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
        // A red box filling the camera's view, under an opaque blue backdrop.
        AddCamera(glm::vec3(0), glm::quat(1, 0, 0, 0), glm::vec4(0, 0, 0, 1));
        box_ = &AddBox(glm::vec3(0, 0, 50), glm::vec3(60), Colour(glm::vec4(1, 0, 0, 1), true));
        engine::GameObject& canvas = engine_->CreateObject("Canvas");
        canvas.AddComponent<engine::Canvas>();
        backdrop_ = &engine_->CreateObject("Backdrop", &canvas).AddComponent<engine::Image>();
        backdrop_->Stretch();
        backdrop_->color = glm::vec4(0, 0, 1, 1);
        badge_ = &engine_->CreateObject("Badge", &canvas).AddComponent<engine::Image>();
        badge_->Place({0, 0}, {540, 400}, {200, 200});  // pixels 220..320 across, 150..250 down
        badge_->color = glm::vec4(1, 1, 1, 1);
    }
    void TearDown() override {
        SDL_SetEventFilter(nullptr, nullptr);
        WindowTest::TearDown();
    }
    // Frames drawn over `steps` steps of the engine.
    long DrawnOver(int steps) {
        const long before = backend_->framesShown();
        for (int i = 0; i < steps; ++i) engine_->Step();
        return backend_->framesShown() - before;
    }
    void PushClick(Uint32 type) {
        SDL_Event e{};
        e.type = type;
        e.button.windowID = kPushed;
        e.button.button = SDL_BUTTON_LEFT;
        e.button.x = 10;
        e.button.y = 10;
        SDL_PushEvent(&e);
    }
    engine::GameObject* box_ = nullptr;
    engine::Image* backdrop_ = nullptr;
    engine::Image* badge_ = nullptr;
};

TEST_F(StillScreenRenderTest, AStillMenuIsDrawnOnceAndAgainOnAChangeATouchOrACapture) {
    DrawnOver(2);
    // The world turning under the backdrop changes nothing that shows.
    for (int i = 0; i < 5; ++i) {
        box_->transform().SetLocalRotation(engine::Euler(0.0f, 20.0f * static_cast<float>(i), 0.0f));
        EXPECT_EQ(DrawnOver(1), 0) << "step " << i;
    }

    badge_->color = glm::vec4(0, 1, 0, 1);
    EXPECT_EQ(DrawnOver(1), 1) << "a changed widget";
    EXPECT_EQ(DrawnOver(3), 0);
    badge_->Place({0, 0}, {540, 800}, {200, 200});  // moved down: pixels 350..450
    EXPECT_EQ(DrawnOver(1), 1) << "a moved widget";

    PushClick(SDL_MOUSEBUTTONDOWN);
    EXPECT_EQ(DrawnOver(1), 1) << "a touch, though nothing changed";
    PushClick(SDL_MOUSEBUTTONUP);
    EXPECT_EQ(DrawnOver(1), 1);
    EXPECT_EQ(DrawnOver(2), 0);

    // A capture of the still screen reads a frame drawn for it, as it is.
    const long before = backend_->framesShown();
    const engine::ImageData img = Frame();
    EXPECT_EQ(backend_->framesShown() - before, 1);
    EXPECT_TRUE(Near(PixelAt(img, 270, 400), Rgb{0, 255, 0}));
    EXPECT_TRUE(Near(PixelAt(img, 270, 200), Rgb{0, 0, 255})) << "the badge's old place";
    EXPECT_TRUE(Near(PixelAt(img, 270, 700), Rgb{0, 0, 255})) << "the world under the backdrop";
}

// Where the world shows (through a backdrop not quite opaque, or with a hole at the edge),
// every frame is drawn, and it is drawn under the UI.
TEST_F(StillScreenRenderTest, AWorldInSightIsDrawnEveryFrame) {
    struct Case {
        const char* what;
        float alpha;
        float inset;  // canvas units the backdrop leaves free at each edge
    } cases[] = {{"translucent backdrop", 0.99f, 0.0f}, {"backdrop short of the edges", 1.0f, 4.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        backdrop_->color.w = c.alpha;
        backdrop_->Stretch(c.inset);
        EXPECT_EQ(DrawnOver(4), 4);
        const engine::ImageData img = Frame();
        EXPECT_GT(PixelAt(img, 1, 480).r, 0) << "the red box shows through or beside the backdrop";
    }
    backdrop_->color.w = 1.0f;
    backdrop_->Stretch();
    EXPECT_EQ(DrawnOver(1), 1) << "covered again: drawn once";
    EXPECT_EQ(DrawnOver(3), 0);
}

}  // namespace
}  // namespace render_test
