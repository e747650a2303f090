#pragma once
// The window module (libquillmere_window.so beside the executable), loaded only when the
// game opens a window: SDL, GL, OpenAL and the font libraries come with it.
#include "app/window/Window.h"

#include <memory>
#include <string>

namespace app {

class WindowModule {
public:
    // Loads the module; throws std::runtime_error with one line naming the file and the
    // reason when it is missing, broken or from another build. It stays loaded for the
    // rest of the process: windows and sound threads made by its code may outlive any
    // point where unloading it would be safe.
    static WindowModule Load();
    // Where the game looks for the module: beside its own executable.
    static std::string DefaultPath();

    std::unique_ptr<Window> Open(engine::Engine& engine, const Options& options) const {
        return entries_->open(engine, options);
    }
    std::string ReplaceableFile(const std::string& path, std::string* error) const {
        return entries_->replaceableFile(path, error);
    }

private:
    explicit WindowModule(const WindowModuleEntries* entries) : entries_(entries) {}
    const WindowModuleEntries* entries_;
};

}  // namespace app
