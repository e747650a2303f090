#include "app/window/Window.h"

#include "engine/core/EchoedValue.h"
#include "engine/core/Engine.h"
#include "engine/gl/ScreenCapture.h"
#include "engine/openal/OpenAlDevice.h"
#include "engine/sdl/SdlBackend.h"

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <stdexcept>
#include <string>

namespace app {

namespace {

// QUILLMERE_UNCAPPED=1 (benchmarks): the rate the game asks for at start-up is lifted
// before every frame is paced, so frames run as fast as the machine draws them.
class UncappedBackend : public engine::SdlBackend {
public:
    using SdlBackend::SdlBackend;
    float EndFrame(engine::Engine& engine) override {
        engine.targetFrameRate = -1;
        return SdlBackend::EndFrame(engine);
    }
};

bool Uncapped() {
    const char* v = std::getenv("QUILLMERE_UNCAPPED");
    return v && std::string(v) == "1";
}

// QUILLMERE_FRAME_TIME=SECONDS: every frame advances the game by that much (0 < SECONDS <= 1);
// anything else is reported and the clock is used.
float FixedFrameTime(const char* text) {
    char* end = nullptr;
    const float v = std::strtof(text, &end);
    if (end == text || *end != '\0' || !(v > 0.0f && v <= 1.0f)) {
        std::fprintf(stderr, "quillmere: QUILLMERE_FRAME_TIME=%s is not a frame time in seconds (0 to 1); ignored\n",
                     engine::EchoedValue(text).c_str());
        return 0.0f;
    }
    return v;
}

class SdlWindow : public Window {
public:
    SdlWindow(engine::Engine& engine, const Options& options) : engine_(engine) {
        engine::SdlWindowSettings settings;
        settings.width = options.width;
        settings.height = options.height;
        settings.dpi = options.dpi;
        settings.gles = options.browser;
        settings.highDpi = options.browser;
        // A fixed step makes a windowed run repeat frame for frame, for comparing pictures.
        if (const char* step = std::getenv("QUILLMERE_FRAME_TIME")) settings.fixedFrameTime = FixedFrameTime(step);
        // A browser calls each frame when it draws; no frame of ours may wait for the next.
        backend_ = Uncapped() || options.browser ? std::make_unique<UncappedBackend>(engine, settings)
                              : std::make_unique<engine::SdlBackend>(engine, settings);
        engine.SetBackend(backend_.get());
        if (!options.mute) {
            try {
                engine.SetAudioDevice(std::make_unique<engine::OpenAlDevice>());
            } catch (const std::exception& e) {
                // Play on in silence rather than refuse to start.
                std::fprintf(stderr, "quillmere: %s; playing without sound\n", e.what());
            }
        }
        // The first frame's pipelines are built while the game builds its scene, where there
        // are threads.
        if (!options.browser) backend_->WarmUpInBackground();
    }

    ~SdlWindow() override {
        engine_.SetAudioDevice(std::make_unique<engine::SilentAudioDevice>());
        engine_.SetBackend(nullptr);
    }

    std::function<void(const std::string&)> ScreenshotWriter() override {
        engine::Engine* engine = &engine_;
        bool* failed = &screenshotFailed_;
        return [engine, failed](const std::string& path) {
            engine::CaptureAtEndOfFrame(*engine, {}, [path, failed](engine::ImageData& image) {
                std::string error;
                if (!engine::SavePng(image, path, &error)) {
                    std::fprintf(stderr, "quillmere: cannot write the screenshot: %s\n", error.c_str());
                    *failed = true;
                }
            });
        };
    }
    bool screenshotFailed() const override { return screenshotFailed_; }

private:
    engine::Engine& engine_;
    std::unique_ptr<engine::SdlBackend> backend_;
    bool screenshotFailed_ = false;
};

}  // namespace

std::unique_ptr<Window> OpenWindow(engine::Engine& engine, const Options& options) {
    if (!engine::SdlBackend::DisplayAvailable())
        throw std::runtime_error("a window needs a display (DISPLAY or WAYLAND_DISPLAY); --headless runs without one");
    return std::make_unique<SdlWindow>(engine, options);
}

}  // namespace app

extern "C" const app::WindowModuleEntries* quillmere_window_module() {
    static const app::WindowModuleEntries entries{app::kWindowModuleAbi, &app::OpenWindow, &engine::ReplaceableFile};
    return &entries;
}
