#pragma once
// The game's window: the SDL backend, its renderer and the sound device, set up
// for an engine. Headless runs have none.
#include "app/cli/Options.h"

#include <functional>
#include <memory>
#include <string>

namespace engine {
class Engine;
}

namespace app {

class Window {
public:
    virtual ~Window() = default;
    // Writes the next drawn frame to a PNG file.
    virtual std::function<void(const std::string&)> ScreenshotWriter() = 0;
    // A screenshot could not be written (the reason went to standard error).
    virtual bool screenshotFailed() const = 0;
};

// Opens the window and hooks it into the engine. Throws std::runtime_error with a clear
// message when there is no display, GL context or font.
std::unique_ptr<Window> OpenWindow(engine::Engine& engine, const Options& options);

}  // namespace app
