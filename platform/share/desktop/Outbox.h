#pragma once
// The desktop's record of what was shared: one numbered folder per started intent,
// <folder>/<n>/intent.json with its action, type and extras, beside a copy of the
// attached file. The newest entries are kept, older ones removed. The folder and all in it
// are the game's own: a link there is refused, never followed, and several games may add
// to one folder at once, each entry under a number of its own.
#include "engine/app/OwnFolder.h"
#include "platform/share/Intent.h"

#include <cstddef>
#include <filesystem>
#include <string>

namespace platform::share {

class Outbox {
public:
    static constexpr std::size_t kKept = 20;

    // Counts the entries already there; the folder is made with the first entry.
    explicit Outbox(std::filesystem::path folder, std::size_t kept = kKept);

    // Writes an entry for `intent` (whole, or not at all) under the next free number and
    // drops the oldest beyond the kept number; the entry's folder, or empty with the
    // reason in *error (one line).
    std::filesystem::path Add(const Intent& intent, std::string* error = nullptr);
    // Entries in the outbox now (kept up to date by Add, read each frame by the trace).
    std::size_t count() const { return count_; }
    const std::filesystem::path& folder() const { return folder_; }

private:
    // The outbox's folder, made when `make` and missing; a link there is refused.
    engine::OwnFolder Open(bool make, std::string* why) const;

    std::filesystem::path folder_;
    std::size_t kept_;
    std::size_t count_ = 0;
    unsigned long long last_ = 0;  // the entry this outbox placed last
};

}  // namespace platform::share
