// World-space quads: text meshes, sprite renderers and particle billboards.
#include "engine/core/Engine.h"
#include "engine/gl/GlRenderer.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/render/Camera.h"
#include "engine/ui/SpriteRenderer.h"
#include "engine/ui/TextMesh.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

constexpr int kWorldTextPixels = 64;  // raster size of one line of world text

// A uniform number in [0, 1) for particle `index`, draw `channel` of an effect's seed:
// the same effect draws the same particles every time it plays.
float Hash01(std::uint32_t seed, std::uint32_t index, std::uint32_t channel) {
    std::uint64_t z = (static_cast<std::uint64_t>(seed) << 32) ^ (static_cast<std::uint64_t>(index) * 0x9E3779B97F4A7C15ull) ^
                      (static_cast<std::uint64_t>(channel) * 0xBF58476D1CE4E5B9ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    z ^= z >> 31;
    return static_cast<float>(z >> 40) / static_cast<float>(1ull << 24);
}

}  // namespace

void GlRenderer::QueueWorldQuads(const Camera& camera, unsigned mask) {
    // A quad in its object's x-y plane, centred on it; seen from -z it reads left to right.
    auto queue = [&](const GameObject& o, unsigned texture, glm::vec2 size, const glm::vec4& color) {
        const glm::mat4 m = o.transform().localToWorld();
        const float hx = size.x * 0.5f, hy = size.y * 0.5f;
        const glm::vec3 p[4] = {glm::vec3(m * glm::vec4(-hx, hy, 0, 1)), glm::vec3(m * glm::vec4(hx, hy, 0, 1)),
                                glm::vec3(m * glm::vec4(hx, -hy, 0, 1)), glm::vec3(m * glm::vec4(-hx, -hy, 0, 1))};
        PushQuad(texture, false, p, glm::vec2(0, 0), glm::vec2(1, 1), color);
    };
    for (const SpriteRenderer* s : spriteRenderers_) {
        if (!InMask(mask, s->gameObject().layer)) continue;
        queue(s->gameObject(), TextureFor(s->sprite), s->size, s->color);
    }
    for (const TextMesh* t : textMeshes_) {
        if (!InMask(mask, t->gameObject().layer) || t->text.empty()) continue;
        const TextTexture& tex = text_->Texture(t->text, kWorldTextPixels, TextAlign::Center, false);
        if (!tex.texture) continue;
        const int lines = 1 + static_cast<int>(std::count(t->text.begin(), t->text.end(), '\n'));
        const float unitsPerPixel = t->characterSize * static_cast<float>(lines) / static_cast<float>(tex.height);
        queue(t->gameObject(), tex.texture, glm::vec2(tex.width, tex.height) * unitsPerPixel, t->color);
    }
}

void GlRenderer::QueueParticles(const ParticleSystem& ps, const glm::vec3& right, const glm::vec3& up) {
    const float rate = ps.emissionRate;
    const float life = ps.startLifetime;
    if (rate <= 0.0f || life <= 0.0f) return;
    const float t = ps.time();
    // Emission runs for emitTime (or the whole duration); looping effects never stop emitting.
    const float emitEnd = ps.loop ? t : std::min(ps.emitTime < 0.0f ? ps.duration : ps.emitTime, ps.duration);
    const Transform& tr = ps.transform();
    const glm::vec3 origin = tr.position();
    const glm::quat rotation = tr.rotation();
    const float spread = std::clamp(ps.spread, 0.0f, 1.0f);

    const long first = std::max(0L, static_cast<long>(std::ceil((t - life) * rate)));
    const long last = static_cast<long>(std::floor(std::min(t, emitEnd) * rate));
    for (long i = first; i <= last; ++i) {
        const float born = static_cast<float>(i) / rate;
        if (!ps.loop && born >= emitEnd) break;
        const float age = t - born;
        if (age < 0.0f || age >= life) continue;
        const auto idx = static_cast<std::uint32_t>(i);
        // A direction inside the cone around local +z: spread 0 a jet, 1 the whole sphere.
        const float cosTheta = 1.0f - 2.0f * spread * Hash01(ps.seed, idx, 0);
        const float sinTheta = std::sqrt(std::max(0.0f, 1.0f - cosTheta * cosTheta));
        const float phi = 6.2831853f * Hash01(ps.seed, idx, 1);
        const glm::vec3 dir = rotation * glm::vec3(sinTheta * std::cos(phi), sinTheta * std::sin(phi), cosTheta);
        const float speed = ps.startSpeed * (0.6f + 0.4f * Hash01(ps.seed, idx, 2));
        const glm::vec3 pos = origin + dir * (speed * age) + glm::vec3(0.0f, -0.5f * ps.gravity * age * age, 0.0f);
        const float k = age / life;
        const float size = ps.startSize + (ps.endSize - ps.startSize) * k;
        const glm::vec4 color = ps.startColor + (ps.endColor - ps.startColor) * k;
        const glm::vec3 rx = right * (size * 0.5f), uy = up * (size * 0.5f);
        const glm::vec3 p[4] = {pos - rx + uy, pos + rx + uy, pos + rx - uy, pos - rx - uy};
        PushQuad(white_, true, p, glm::vec2(0, 0), glm::vec2(1, 1), color);
    }
}

}  // namespace engine
