#pragma once
// The game's window: the SDL backend, its renderer and the sound device, set up
// for an engine. Headless runs have none. The game loads it from a module of its own
// (WindowModule), so a headless run never loads the window's libraries; tests link it in.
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

// What the window module offers, found by name (quillmere_window_module) once it is loaded.
// The screenshot target is checked before the game starts, with the same rule the
// screenshot writer applies.
struct WindowModuleEntries {
    int abi;  // kWindowModuleAbi of the build that made the module
    std::unique_ptr<Window> (*open)(engine::Engine& engine, const Options& options);
    std::string (*replaceableFile)(const std::string& path, std::string* error);
};
// Raised whenever Window, Options or the entries change shape, so a module left over
// from another build is refused instead of called.
inline constexpr int kWindowModuleAbi = 1;

}  // namespace app

extern "C" const app::WindowModuleEntries* quillmere_window_module();
