// The pipelines' warm-up before the first frame: wherever it runs and however far it gets,
// the first frame comes out as the frames after it.
#include "tests/render/RenderFixture.h"

#include "engine/core/MathUtil.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

#include <atomic>

namespace render_test {
namespace {

class WarmUpRenderTest : public WindowTest {
protected:
    // Boxes under a camera, a translucent panel and a line of text over them: meshes, flat
    // and textured quads, and the glyph atlas, all in the first frame.
    void BuildScene() {
        AddCamera({0, 0, 0}, engine::Euler(0, 0, 0), {0.2f, 0.4f, 0.6f, 1.0f});
        AddBox({-1.5f, 0.0f, 10.0f}, {2.0f, 2.0f, 2.0f}, Colour({0.9f, 0.3f, 0.1f, 1.0f}));
        AddBox({1.0f, 0.5f, 12.0f}, {2.0f, 3.0f, 2.0f}, Colour({0.1f, 0.8f, 0.3f, 1.0f}));
        engine::GameObject& canvas = engine_->CreateObject("Canvas");
        canvas.AddComponent<engine::Canvas>();
        auto& panel = engine_->CreateObject("Panel", &canvas).AddComponent<engine::Image>();
        panel.Place({0, 0}, {540, 1500}, {900, 300});
        panel.color = {1.0f, 1.0f, 1.0f, 0.5f};
        auto& text = engine_->CreateObject("Text", &canvas).AddComponent<engine::Text>();
        text.Place({0, 0}, {540, 1500}, {900, 200});
        text.text = "Warm 123";
        text.fontSize = 80;
    }
};

TEST_F(WarmUpRenderTest, TheFirstFrameAfterAWarmUpIsDrawnAsTheNext) {
    enum class Where { HereToTheEnd, InBackgroundTakenBackAtOnce };
    for (Where where : {Where::HereToTheEnd, Where::InBackgroundTakenBackAtOnce}) {
        SCOPED_TRACE(where == Where::HereToTheEnd ? "here" : "background");
        TearDown();
        SetUp();
        if (!backend_) GTEST_SKIP() << "no window";
        BuildScene();
        if (where == Where::HereToTheEnd) {
            const std::atomic<bool> never{false};
            backend_->renderer().WarmUp(kWidth, kHeight, never);
        } else {
            backend_->WarmUpInBackground();
        }
        const engine::ImageData first = Frame();
        const int firstDraws = backend_->renderer().drawCalls();
        const engine::ImageData second = Frame();
        ASSERT_EQ(first.pixels.size(), second.pixels.size());
        EXPECT_TRUE(first.pixels == second.pixels);
        EXPECT_EQ(firstDraws, backend_->renderer().drawCalls());
        // The frame holds the scene, not a blank left by the warm-up's clear.
        EXPECT_GT(CountDifferent(first, 0, 0, kWidth, kHeight, ToRgb({0.2f, 0.4f, 0.6f, 1.0f})), 5000);
    }
}

TEST_F(WarmUpRenderTest, TheContextComesBackForEveryCallThatNeedsIt) {
    // Destroying the backend, or asking for its renderer, while the warm-up runs.
    backend_->WarmUpInBackground();
    engine::TextStyle style;
    style.pixelSize = 40;
    EXPECT_EQ(backend_->renderer().text().Layout("Abc", style, 0, 0, 300, 100).size(), 3u);
    backend_->WarmUpInBackground();
    backend_.reset();
}

}  // namespace
}  // namespace render_test
