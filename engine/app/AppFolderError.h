#pragma once
// The app's folders cannot be found or made: names the folder and the reason.
#include <stdexcept>
#include <string>

namespace engine {

class AppFolderError : public std::runtime_error {
public:
    explicit AppFolderError(const std::string& what) : std::runtime_error("app folder: " + what) {}
};

}  // namespace engine
