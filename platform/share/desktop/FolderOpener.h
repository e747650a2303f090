#pragma once
// Opens a folder in the desktop's file manager through xdg-open, without waiting for it:
// the program is started detached (its output to /dev/null) and reaped off the main thread.
#include <filesystem>
#include <string>

namespace platform::share {

class FolderOpener {
public:
    // `path` as PATH lists folders; the opener looked for is "xdg-open".
    explicit FolderOpener(std::string path);
    // The PATH of this process.
    static FolderOpener FromEnvironment();

    // The opener's full path, or empty when PATH has none.
    const std::string& program() const { return program_; }
    // Starts the opener on `folder`; false when there is none or it cannot be started.
    bool Open(const std::filesystem::path& folder) const;

private:
    std::string program_;
};

}  // namespace platform::share
