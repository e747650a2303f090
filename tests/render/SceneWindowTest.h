#pragma once
// The whole game scene drawn in a real window (under Xvfb): a fixed frame time, so the same
// run draws the same pictures, no pause when focus moves between the windows of tests
// running side by side, and captures of the frame, kept as PNG when QUILLMERE_KEEP_FRAMES
// names a folder.
#include "engine/core/Engine.h"
#include "engine/gl/ScreenCapture.h"
#include "engine/sdl/SdlBackend.h"
#include "tests/render/RenderFixture.h"
#include "tests/support/SceneFixture.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <utility>

class SceneWindowTest : public SceneFixture {
protected:
    // Builds the scene and opens its window; skips the test when there is no display. The
    // caller starts the scene up (StartUpDrawn) once its own set-up is in place.
    void OpenWindow(const char* title, int width = 540, int height = 960, float dpi = 160.0f) {
        std::string why;
        if (!render_test::EnsureDisplay(&why)) GTEST_SKIP() << why;
        SceneFixture::SetUp();
        engine::SdlWindowSettings settings;
        settings.width = width;
        settings.height = height;
        settings.title = title;
        settings.fixedFrameTime = 0.02f;
        settings.pauseWhenAway = false;
        settings.dpi = dpi;
        backend_ = std::make_unique<engine::SdlBackend>(engine(), settings);
        engine().SetBackend(backend_.get());
    }
    // The game's start-up, then frames as fast as they draw (the game asks for 50 a second).
    void StartUpDrawn() {
        StartUp();
        engine().targetFrameRate = -1;
    }
    void TearDown() override {
        if (backend_) {
            engine().SetBackend(nullptr);
            backend_.reset();
        }
        SceneFixture::TearDown();
    }

    // The next frame as drawn. Frozen, nothing moves while it is drawn (the menu coin turns).
    engine::ImageData Capture(const std::string& name, bool frozen = false) {
        engine::ImageData last;
        engine::CaptureAtEndOfFrame(engine(), {}, [&](engine::ImageData& image) { last = std::move(image); });
        if (frozen) engine().SetFrozen(true);
        Frames(1);
        if (frozen) engine().SetFrozen(false);
        Keep(last, name);
        return last;
    }
    static void Keep(const engine::ImageData& image, const std::string& name) {
        if (const char* dir = std::getenv("QUILLMERE_KEEP_FRAMES")) {
            std::string error;
            engine::SavePng(image, (std::filesystem::path(dir) / (name + ".png")).string(), &error);
        }
    }

    std::unique_ptr<engine::SdlBackend> backend_;
};
