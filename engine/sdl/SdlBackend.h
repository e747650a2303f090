#pragma once
// The window backend: an SDL2 window with an OpenGL 3.3 core context, input from the
// mouse (pointer -1), touch fingers (0, 1, ...) and keys (Escape is the back key),
// pause and quit events from the window, frames paced to the engine's target rate.
#include "engine/core/Backend.h"
#include "engine/core/Input.h"
#include "engine/gl/GlRenderer.h"

#include <array>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <thread>

struct SDL_Window;
union SDL_Event;

namespace engine {

struct SdlWindowSettings {
    int width = 540;  // portrait, as the phone
    int height = 960;
    std::string title = "Quillmere";
    bool resizable = true;
    // > 0: every frame counts as this long whatever it took (reproducible recorded runs);
    // 0: real frame times.
    float fixedFrameTime = 0.0f;
    // Losing focus or being minimised pauses the game. A recorded run sharing a display
    // with other windows (tests side by side) turns this off, so focus moving between
    // them changes nothing.
    bool pauseWhenAway = true;
    // An OpenGL ES 3.0 context instead of desktop GL 3.3 core: the phone's API, for checks.
    bool gles = false;
    // Drawable pixels at the screen's density (a browser's device pixel ratio), with the
    // window's size in the screen's own units.
    bool highDpi = false;
    // > 0: the screen density the game is told (the phone's); 0: the display's own.
    float dpi = 0.0f;
};

class SdlBackend : public Backend {
public:
    // Opens the window and its GL context and reports the screen to the engine. Throws
    // std::runtime_error with the reason (no display, no GL 3.3, no font).
    SdlBackend(Engine& engine, const SdlWindowSettings& settings = {});
    // Whether a window can be shown: an X or Wayland display, or a video driver chosen in
    // SDL_VIDEODRIVER (offscreen draws without a display). Without one SDL would fall back
    // to its invisible offscreen driver, and a window nobody sees would run on.
    static bool DisplayAvailable();
    ~SdlBackend() override;
    SdlBackend(const SdlBackend&) = delete;
    SdlBackend& operator=(const SdlBackend&) = delete;

    void PollEvents(Engine& engine) override;
    // Draws the frame when it shows something new. A screen that is all UI (a menu over
    // the whole window) is drawn only when it changed, and then at most
    // kMovingMenuFrameRate times a second while the game is paced; input, a capture, a
    // window shown again or resized draw at once. The world is drawn every frame.
    void Render(Engine& engine) override;
    // Shows the frame (if drawn), waits to hold engine.targetFrameRate, returns the real frame time.
    float EndFrame(Engine& engine) override;
    bool headless() const override { return false; }
    // The first of SDL's preferred locales, "language-COUNTRY" or "language".
    std::string PreferredLanguageCode() const override;
    // The back buffer's pixels (engine/gl ReadScreen) and PNG files through SDL2_image.
    ImageData ReadScreen(Engine& engine, CaptureRect rect) override;
    bool SaveOwnPng(const ImageData& image, const std::string& path, std::string* error) override;

    // Hands the GL context to a thread that warms the renderer's pipelines up
    // (GlRenderer::WarmUp) while this one gets on with building the game. Every call of
    // this backend that needs the context or the display takes it back first, stopping the
    // warm-up where it has got to; nothing else may call GL or SDL's video meanwhile.
    void WarmUpInBackground();

    GlRenderer& renderer() {
        FinishWarmUp();
        return *renderer_;
    }
    SDL_Window* window() const { return window_; }
    // Frames drawn and shown so far: a still menu adds none.
    long framesShown() const { return framesShown_; }
    // A menu's turning coin and preview and its gliding list look smooth at this rate, and
    // the game still steps at its own.
    static constexpr int kMovingMenuFrameRate = 20;
    // A frame longer than this (a stall, a dragged window) counts as this long.
    static constexpr float kMaxFrameTime = 1.0f / 3.0f;

private:
    // Takes the context back from the warm-up, if one runs (or ran).
    void FinishWarmUp();
    void HandleEvent(Engine& engine, const SDL_Event& e);
    bool DrawNow(const Engine& engine, const GlRenderer::FramePlan& plan);
    void UpdateScreen(Engine& engine);
    void SetPaused(Engine& engine, bool paused);
    int FingerSlot(std::int64_t sdlFinger, bool allocate);

    SDL_Window* window_ = nullptr;
    float fixedDpi_ = 0.0f;
    void* context_ = nullptr;  // SDL_GLContext
    std::unique_ptr<GlRenderer> renderer_;
    std::thread warmUp_;
    std::atomic<bool> stopWarmUp_{false};
    // SDL finger ids by small finger id (the lowest free one, as a phone numbers them).
    std::array<std::int64_t, Input::kMaxTouches> fingers_{};
    std::array<bool, Input::kMaxTouches> fingerUsed_{};
    bool focusLost_ = false;
    bool minimised_ = false;
    bool hidden_ = false;
    bool paused_ = false;
    bool pauseWhenAway_ = true;
    bool textInput_ = false;  // SDL's text input is on
    float fixedFrameTime_ = 0.0f;
    using Clock = std::chrono::steady_clock;
    Clock::time_point lastFrameEnd_;
    Clock::time_point nextDeadline_;
    // What is on screen: the last frame drawn, when it was, and whether something since
    // (input, the window uncovered) wants the next one drawn whatever it shows.
    bool drawn_ = false;
    bool redrawWanted_ = true;
    GlRenderer::FramePlan shown_;
    Clock::time_point shownAt_;
    long framesShown_ = 0;
};

}  // namespace engine
