/*
 * Finds the window library beside the executable, loads it and checks it before handing out its
 * entry points. Load runs the steps in order, and each one that fails throws an error built by
 * Failure, which adds the headless hint.
 */
#include "app/window/WindowModule.h"

#include <dlfcn.h>

#include <filesystem>
#include <stdexcept>
#include <system_error>

namespace app {

namespace {

constexpr const char* kModuleFile = "libquillmere_window.so";
constexpr const char* kHint = "; --headless runs without it";

std::runtime_error Failure(const std::string& what) {
    return std::runtime_error("cannot load the window module " + what + kHint);
}

}  // namespace

std::string WindowModule::DefaultPath() {
    std::error_code error;
    const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error) throw Failure("(where the executable is is unknown: " + error.message() + ")");
    // For an executable /opt/game/play this gives /opt/game/libquillmere_window.so, whatever the
    // working directory is.
    return (exe.parent_path() / kModuleFile).string();
}

WindowModule WindowModule::Load() {
    const std::string path = DefaultPath();
    // RTLD_NOW: a symbol the executable lacks shows here, not in the middle of a frame.
    void* handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
        const char* reason = dlerror();
        throw Failure(std::string("(") + (reason ? reason : path.c_str()) + ")");
    }
    using EntriesFn = const WindowModuleEntries* (*)();
    auto find = reinterpret_cast<EntriesFn>(dlsym(handle, "quillmere_window_module"));
    const WindowModuleEntries* entries = find ? find() : nullptr;
    if (!entries) throw Failure(path + " (it has no quillmere_window_module)");
    // Checked before either function pointer is used, since another build may lay out the entries
    // differently; abi has to stay the first field for this.
    if (entries->abi != kWindowModuleAbi)
        throw Failure(path + " (it is from another build of the game)");
    return WindowModule(entries);
}

}  // namespace app
