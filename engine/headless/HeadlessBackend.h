#pragma once
// No window and nothing drawn. Frames last 0.02 s, or the times of a given list in turn
// (the last one repeating), so tests can play a slow or uneven device. Touches come from
// the engine's scripted input (Engine::script()).
#include "engine/core/Backend.h"
#include "engine/core/Engine.h"

#include <cstddef>
#include <string>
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
    // Nothing is drawn, so a capture is a blank (black) image of the asked size: the code
    // around a capture runs the same without a window.
    ImageData ReadScreen(Engine& engine, CaptureRect rect) override;
    // No image encoder without the window libraries: nothing is written, which is no fault
    // to report.
    bool SaveOwnPng(const ImageData&, const std::string&, std::string* error) override {
        if (error) error->clear();
        return false;
    }

private:
    std::vector<float> frameTimes_;
    std::size_t next_ = 0;
};

inline ImageData HeadlessBackend::ReadScreen(Engine& engine, CaptureRect rect) {
    rect = ClipToScreen(rect, engine.screenWidth(), engine.screenHeight());
    ImageData image;
    image.channels = 3;
    image.width = rect.width;
    image.height = rect.height;
    image.pixels.assign(static_cast<std::size_t>(rect.width) * rect.height * 3, 0);
    return image;
}

}  // namespace engine
