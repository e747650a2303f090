// Handing queued draws to the rasteriser every few draws: which GLs get it, and that the
// picture comes out the same as drawing the frame in one go.
#include "tests/render/RenderFixture.h"

#include "engine/core/MathUtil.h"

#include <epoxy/gl.h>

namespace render_test {
namespace {

using FlushRenderTest = WindowTest;

TEST(SoftwareRasterizerTest, KnownByTheRendererName) {
    struct Case {
        const char* name;
        bool software;
    };
    const Case cases[] = {
        {"llvmpipe (LLVM 15.0.7, 256 bits)", true},
        {"softpipe", true},
        {"Google SwiftShader", true},
        {"Mali-G78", false},
        {"Adreno (TM) 640", false},
        {"Mesa Intel(R) UHD Graphics 620 (KBL GT2)", false},
        {"", false},
        {nullptr, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(engine::GlRenderer::IsSoftwareRasterizer(c.name), c.software) << (c.name ? c.name : "(null)");
}

TEST_F(FlushRenderTest, MesaHereIsTakenForSoftwareAndFlushesEveryFewDraws) {
    EXPECT_EQ(backend_->renderer().flushEvery, engine::GlRenderer::kSoftwareFlushEvery)
        << reinterpret_cast<const char*>(glGetString(GL_RENDERER));
}

TEST_F(FlushRenderTest, FlushingAfterEveryDrawLeavesThePictureAsDrawnInOneGo) {
    // Boxes behind and in front of each other, so depth written before a flush must still
    // hide what is drawn after it.
    AddCamera({0, 0, 0}, engine::Euler(0, 0, 0), {0.2f, 0.4f, 0.6f, 1.0f});
    for (int i = 0; i < 12; ++i) {
        const float t = static_cast<float>(i);
        AddBox({-3.0f + 0.5f * t, -2.0f + 0.35f * t, 12.0f + ((i * 7) % 5)}, {2.5f, 2.5f, 2.5f},
               Colour({0.1f + 0.07f * t, 0.9f - 0.06f * t, 0.3f, 1.0f}));
    }
    engine::GlRenderer& renderer = backend_->renderer();
    renderer.flushEvery = 0;
    const engine::ImageData whole = Frame();
    renderer.flushEvery = 1;
    const engine::ImageData flushed = Frame();
    EXPECT_EQ(renderer.drawCalls(), 12);
    ASSERT_EQ(whole.pixels.size(), flushed.pixels.size());
    EXPECT_TRUE(whole.pixels == flushed.pixels);
    EXPECT_GT(CountDifferent(flushed, 0, 0, kWidth, kHeight, ToRgb({0.2f, 0.4f, 0.6f, 1.0f})), 10000);
}

}  // namespace
}  // namespace render_test
