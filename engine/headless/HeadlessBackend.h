#pragma once
// No window and nothing drawn. Frames last 0.02 s, or the times of a given list in turn
// (the last one repeating), so tests can play a slow or uneven device. Touches come from
// the engine's scripted input (Engine::script()).
#include "engine/core/Backend.h"

#include <cstddef>
#include <utility>
#include <vector>

namespace engine {

class HeadlessBackend : public Backend {
public:
    static constexpr float kFrameTime = 0.02f;

    HeadlessBackend() = default;
    explicit HeadlessBackend(std::vector<float> frameTimes) : frameTimes_(std::move(frameTimes)) {}

    void PollEvents(Engine&) override {}
    void Render(Engine&) override {}
    float EndFrame(Engine&) override {
        if (frameTimes_.empty()) return kFrameTime;
        const float t = frameTimes_[next_];
        if (next_ + 1 < frameTimes_.size()) ++next_;
        return t;
    }
    bool headless() const override { return true; }

private:
    std::vector<float> frameTimes_;
    std::size_t next_ = 0;
};

}  // namespace engine
