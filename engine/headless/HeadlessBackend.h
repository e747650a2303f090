#pragma once
// No window: a fixed frame time of 0.02 s and nothing drawn. Touches come from the
// engine's scripted input (Engine::ScheduleTap).
#include "engine/core/Backend.h"

namespace engine {

class HeadlessBackend : public Backend {
public:
    static constexpr float kFrameTime = 0.02f;

    void PollEvents(Engine&) override {}
    void Render(Engine&) override {}
    float EndFrame(Engine&) override { return kFrameTime; }
    bool headless() const override { return true; }
};

}  // namespace engine
