#pragma once
// A particle effect: plays for `duration` seconds (or forever when looping).
// The engine advances it once per frame; renderers draw its particles from the
// emitter settings and the play time, so the same effect looks the same every time.
#include "engine/core/Component.h"

#include <glm/glm.hpp>

#include <cstdint>

namespace engine {

class ParticleSystem : public Behaviour<ParticleSystem> {
    // What the frame reads of every effect, most of them not playing, first, beside the
    // component's own first bytes (and duration and loop just after).
    bool playing_ = false;
    float time_ = 0.0f;

public:
    // Emitter settings (scene content).
    float duration = 1.0f;
    bool loop = false;
    float emissionRate = 40.0f;   // particles per second while the emitter runs
    float emitTime = -1.0f;       // seconds the emitter runs; < 0: the whole duration
    float startLifetime = 0.6f;
    float startSpeed = 3.0f;
    float startSize = 0.6f;
    float endSize = 1.2f;
    float spread = 0.5f;          // 0: a straight jet along local +z, 1: a full sphere
    float gravity = 0.0f;         // units per second squared, downward
    glm::vec4 startColor{1.0f};
    glm::vec4 endColor{1.0f, 1.0f, 1.0f, 0.0f};
    std::uint32_t seed = 1;

    void Play();
    void Stop();
    bool isPlaying() const { return playing_; }
    float time() const { return time_; }

    // Engine side: advance the play clock. Inline, since most effects most frames are
    // not playing and the engine asks each of them.
    void Advance(float dt) {
        if (!playing_) return;
        time_ += dt;
        if (!loop && time_ >= duration) playing_ = false;
    }

protected:
    void OnAttached(Engine& engine) override;
    void OnDetached(Engine& engine) override;
};

}  // namespace engine
