// The warm-up: every pipeline a frame uses, drawn once before the first frame.
#include "engine/gl/GlRenderer.h"
#include "engine/gl/GlTexture.h"

#include <epoxy/gl.h>
#include <glm/gtc/matrix_transform.hpp>

#include <functional>
#include <memory>

namespace engine {

void GlRenderer::WarmUp(int W, int H, const std::atomic<bool>& stop) {
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, W, H);
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_CULL_FACE);
    const glm::mat4 pixels = glm::ortho(0.0f, static_cast<float>(W), static_cast<float>(H), 0.0f, -1.0f, 1.0f);

    // The kinds of texture a frame samples: sprites (mipmapped), world text (one level), the
    // glyph atlas and the white texture of flat quads and particles.
    ImageData image;
    image.width = image.height = 4;
    image.channels = 4;
    image.pixels.assign(4 * 4 * 4, 255);
    const unsigned sprite = UploadTexture(image, true);
    const unsigned picture = UploadTexture(image, false);
    const unsigned atlas = text_->AtlasPageTexture();

    // A corner of a few pixels: the building is the cost, not the pixels.
    const glm::vec3 corners[4] = {{0, 0, 0}, {4, 0, 0}, {4, 4, 0}, {0, 4, 0}};
    auto quad = [&](unsigned texture, bool roundDot, float alpha, bool world) {
        BlendedQuadState(world);
        PushQuad(texture, roundDot, corners, glm::vec2(0.0f), glm::vec2(1.0f), glm::vec4(1.0f, 1.0f, 1.0f, alpha));
        FlushQuads(pixels);
    };
    auto mesh = [&] {
        auto triangle = std::make_shared<Mesh>();
        const glm::vec3 n(0.0f, 0.0f, -1.0f);
        triangle->data.vertices = {{{0, 0, 0}, n, glm::vec4(1.0f)}, {{4, 0, 0}, n, glm::vec4(1.0f)}, {{0, 4, 0}, n, glm::vec4(1.0f)}};
        triangle->data.indices = {0, 1, 2};
        const GpuMesh* m = MeshFor(triangle);
        if (!m) return;
        DrawSingleMesh(*m, pixels, glm::mat3(1.0f), glm::vec4(1.0f), glm::vec2(1.0f, 0.0f));
    };
    // In the order a frame first needs them: the opaque strips and panels, the world's
    // meshes, the UI's blended quads, text and sprites, then the world's see-through quads.
    const std::function<void()> steps[] = {
        [&] { quad(white_, false, 1.0f, false); },
        mesh,
        [&] { quad(white_, false, 0.5f, false); },
        [&] { quad(atlas, false, 1.0f, false); },
        [&] { quad(sprite, false, 1.0f, false); },
        [&] { quad(white_, false, 0.5f, true); },
        [&] { quad(sprite, false, 1.0f, true); },
        [&] { quad(picture, false, 1.0f, true); },
        [&] { quad(white_, true, 1.0f, true); },
    };
    for (const auto& step : steps) {
        if (stop.load(std::memory_order_relaxed)) break;
        step();
    }

    glDeleteTextures(1, &sprite);
    glDeleteTextures(1, &picture);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glUseProgram(0);
    glBindTexture(GL_TEXTURE_2D, 0);
    drawCalls_ = 0;
}

}  // namespace engine
