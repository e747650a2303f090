#pragma once
// A file by path, as the phone's file class names one.
#include <filesystem>
#include <string>
#include <system_error>

namespace platform::share {

class File {
public:
    explicit File(std::string path) : path_(std::move(path)) {}
    const std::string& getPath() const { return path_; }
    // Whether something is there under the path (a link to nothing is not).
    bool exists() const {
        std::error_code ec;
        return std::filesystem::exists(path_, ec);
    }

private:
    std::string path_;
};

}  // namespace platform::share
