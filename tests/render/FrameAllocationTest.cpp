// A drawn frame allocates nothing in steady state, even with a counter label that
// changes every frame. Counts every operator new of this test program.
#include "tests/render/RenderFixture.h"

#include "engine/core/MathUtil.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextMesh.h"

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <new>

namespace {
std::atomic<long> g_allocations{0};
}

void* operator new(std::size_t n) {
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t n) {
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }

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
    const long before = g_allocations.load();
    for (int i = 0; i < 60; ++i) drawFrame();
    EXPECT_EQ(g_allocations.load() - before, 0);
}

}  // namespace
}  // namespace render_test
