#pragma once
// Why the preference store could not open or save: names the database file and
// carries SQLite's own message, so the caller can report it as it stands.
#include <filesystem>
#include <stdexcept>
#include <string>

namespace engine {

class PreferenceError : public std::runtime_error {
public:
    PreferenceError(const std::filesystem::path& file, const std::string& what)
        : std::runtime_error("preferences " + file.string() + ": " + what), file_(file) {}

    const std::filesystem::path& file() const { return file_; }

private:
    std::filesystem::path file_;
};

}  // namespace engine
