#pragma once
// Why the preference store could not open or save: names the database file (or the
// file beside it that is wrong) and carries SQLite's own message, each outside value in
// it echoed, so the caller can report it as it stands on one short line.
#include "engine/core/EchoedValue.h"

#include <filesystem>
#include <stdexcept>
#include <string>

namespace engine {

class PreferenceError : public std::runtime_error {
public:
    PreferenceError(const std::filesystem::path& file, const std::string& what)
        : std::runtime_error(EchoedFile(file) + ": " + what), file_(file) {}

    const std::filesystem::path& file() const { return file_; }

private:
    std::filesystem::path file_;
};

}  // namespace engine
