// A drawn frame allocates nothing in steady state, even with a counter label that
// changes every frame: no operator new of the drawing thread.
#include "tests/render/RenderFixture.h"
#include "tests/support/AllocationCounter.h"

#include "engine/core/MathUtil.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextMesh.h"

#include <cstdio>

namespace render_test {
namespace {

using FrameAllocationTest = WindowTest;

TEST_F(FrameAllocationTest, SteadyFramesAllocateNothing) {
    AddCamera({0, 2, -5}, engine::Euler(10, 0, 0), glm::vec4(0.2f, 0.4f, 0.6f, 1));
    for (int i = 0; i < 20; ++i) AddBox({(i % 4) * 2.0f - 3.0f, 0, 5.0f + i}, {1, 1, 2}, Colour(glm::vec4(1, 0, 0, 1)));
    engine::GameObject& smoke = engine_->CreateObject("Smoke");
    auto& ps = smoke.AddComponent<engine::ParticleSystem>();
    ps.loop = true;
    ps.Play();
    engine_->CreateObject("Sign").AddComponent<engine::TextMesh>().text = "100m";
    engine::GameObject& canvas = engine_->CreateObject("Canvas");
    canvas.AddComponent<engine::Canvas>();
    engine::GameObject& bar = engine_->CreateObject("Bar", &canvas);
    auto& image = bar.AddComponent<engine::Image>();
    image.Place({0, 0}, {540, 200}, {800, 60});
    image.fillMethod = engine::FillMethod::Radial360;
    engine::GameObject& label = engine_->CreateObject("Distance", &canvas);
    auto& counter = label.AddComponent<engine::Text>();
    counter.Place({0, 0}, {540, 400}, {800, 100});

    char digits[32];
    long frame = 0;
    auto drawFrame = [&] {
        std::snprintf(digits, sizeof digits, "%ld m", 1000 + frame);
        counter.SetText(digits);
        image.fillAmount = static_cast<float>(frame % 100) / 100.0f;
        backend_->renderer().Render(*engine_);
        ++frame;
    };
    // Warm up past the text cache's capacity, so new labels reuse old slots.
    for (size_t i = 0; i < engine::TextRenderer::kCacheCapacity + 40; ++i) drawFrame();
    const test_support::AllocationCount before = test_support::ThreadAllocations();
    for (int i = 0; i < 60; ++i) drawFrame();
    const test_support::AllocationCount made = test_support::ThreadAllocations() - before;
    // Our drawing code allocates nothing. Mesa's software GL driver takes C heap memory on this
    // thread for its own command streams each frame; that is shown, not held against us.
    EXPECT_EQ(made.cppNew, 0);
    RecordProperty("driver_c_allocations", static_cast<int>(made.total() - made.cppNew));
}

}  // namespace
}  // namespace render_test
