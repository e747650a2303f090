#pragma once
// The desktop stand-in's "cloud": saved-game slots and posted scores in one SQLite file of
// its own, apart from the preference store. Every value goes in as a bound parameter.
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct sqlite3;

namespace platform {

class CloudStore {
public:
    struct Slot {
        std::string name;
        std::string description;
        std::chrono::milliseconds playedTime{0};
        std::vector<std::uint8_t> data;
        // Set by Find when the stored data is over kMaxDataBytes; `data` is then left empty.
        bool dataTooLarge = false;
    };
    // The file is outside input: a slot's data is read only up to this size (the real
    // services' own cap on a slot), and a description only up to kMaxDescriptionChars.
    static constexpr std::int64_t kMaxDataBytes = 3 * 1024 * 1024;
    static constexpr std::int64_t kMaxDescriptionChars = 256;

    // Opens or creates the file; throws std::runtime_error naming it when it cannot, when
    // it is read-only or holds a table of another program (left unchanged), or when it or
    // its -wal, -shm or -journal file is a link or anything but a regular file.
    explicit CloudStore(std::filesystem::path file);
    ~CloudStore();
    CloudStore(const CloudStore&) = delete;
    CloudStore& operator=(const CloudStore&) = delete;

    // Slots by most recent save first, at most `limit`, without their data.
    std::vector<Slot> Slots(int limit) const;
    // One slot with its data, unless that is over kMaxDataBytes.
    std::optional<Slot> Find(std::string_view name) const;
    // Creates an empty slot when there is none of that name; false on a database error.
    bool Ensure(std::string_view name);
    bool Write(const Slot& slot);
    bool Remove(std::string_view name);

    bool PostScore(std::string_view leaderboard, std::int64_t score);
    // The best posted scores of a leaderboard, highest first.
    std::vector<std::int64_t> BestScores(std::string_view leaderboard, int limit) const;

    const std::filesystem::path& file() const { return file_; }

private:
    bool Exec(const char* sql) const;
    std::filesystem::path file_;
    sqlite3* db_ = nullptr;
};

}  // namespace platform
